// SPDX-License-Identifier: MIT
#include "check/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "check/archive.h"

namespace vorpelt::check {
namespace {

// Enough for every archive's signature.
constexpr std::size_t HEAD_SIZE = 8;

std::string reason(const char* doing, const std::string& path) {
    return std::string(doing) + " " + path + ": " + std::strerror(errno);
}

std::string too_large(const std::string& path, std::size_t limit) {
    return "cannot read " + path + ": it holds more than " + megabytes(limit);
}

}  // namespace

Input::~Input() {
    if (owned_ && fd_ >= 0) close(fd_);
}

bool Input::open(const std::string& path, std::string& error) {
    path_ = path;
    owned_ = path != STANDARD_INPUT;
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come.
    fd_ = owned_ ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : STDIN_FILENO;
    return opened(error);
}

bool Input::open_at(int folder, const std::string& name, const std::string& path,
                    std::string& error) {
    path_ = path;
    owned_ = true;
    fd_ = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    return opened(error);
}

bool Input::opened(std::string& error) {
    const std::string& path = path_;
    if (fd_ < 0) {
        error = reason("cannot open", path);
        return false;
    }
    struct stat info {};
    if (fstat(fd_, &info) != 0) {
        error = reason("cannot open", path);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        folder_ = true;
        error = "cannot open " + path + ": it is a folder";
        return false;
    }
    // Opened, the reads may wait: a FIFO's writer, once there, is read to its end.
    if (owned_ && fcntl(fd_, F_SETFL, O_RDONLY) != 0) {
        error = reason("cannot read", path);
        return false;
    }
    regular_ = S_ISREG(info.st_mode);
    size_ = static_cast<uint64_t>(info.st_size);
    device_ = info.st_dev;
    inode_ = info.st_ino;
    if (!read_head(error)) return false;
    archive_ = is_archive(head_);
    return true;
}

bool Input::read_head(std::string& error) {
    std::array<char, HEAD_SIZE> head{};
    std::size_t got = 0;
    if (regular_) {
        // Looked at in place: the file is read from its start afterwards either way.
        const ssize_t read = pread(fd_, head.data(), head.size(), 0);
        if (read < 0) {
            error = reason("cannot read", path_);
            return false;
        }
        got = static_cast<std::size_t>(read);
    } else {
        // A pipe hands its bytes once: these are handed again before the rest.
        while (got < head.size()) {
            const ssize_t read = read_descriptor(head.data() + got, head.size() - got, error);
            if (read < 0) return false;
            if (read == 0) break;
            got += static_cast<std::size_t>(read);
        }
        head_left_ = got;
    }
    head_.assign(head.data(), got);
    return true;
}

ssize_t Input::read_descriptor(char* buffer, std::size_t size, std::string& error) {
    // A terminal's end is a line typed: read again, it would wait for the next one.
    if (ended_) return 0;
    for (;;) {
        const ssize_t got = read(fd_, buffer, size);
        if (got == 0) ended_ = true;
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        error = reason("cannot read", path_);
        return -1;
    }
}

ssize_t Input::read_some(char* buffer, std::size_t size, std::string& error) {
    ssize_t got = 0;
    if (head_left_ > 0) {
        const std::size_t given = std::min(size, head_left_);
        std::copy_n(head_.end() - static_cast<std::ptrdiff_t>(head_left_), given, buffer);
        head_left_ -= given;
        got = static_cast<ssize_t>(given);
    } else {
        got = read_descriptor(buffer, size, error);
    }
    if (got > 0) taken_ += static_cast<std::size_t>(got);
    return got;
}

bool Input::read_all(std::size_t limit, std::size_t archive_limit, std::string& bytes,
                     std::string& error) {
    const std::size_t regular_limit = archive_ ? archive_limit : limit;
    if (regular_ && size_ > regular_limit) {
        error = too_large(path_, regular_limit);
        return false;
    }
    // Room for all of it at once: a text grown as it comes would need twice its size.
    if (regular_) bytes.reserve(static_cast<std::size_t>(size_));
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = read_some(buffer.data(), buffer.size(), error);
        if (got == 0) return true;
        if (got < 0) return false;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        const std::size_t bound = is_archive(bytes) ? archive_limit : limit;
        if (bytes.size() > bound) {
            error = too_large(path_, bound);
            return false;
        }
    }
}

bool read_bounded(const std::string& path, std::size_t limit, std::size_t archive_limit,
                  std::string& bytes, std::string& error) {
    Input input;
    return input.open(path, error) && input.read_all(limit, archive_limit, bytes, error);
}

std::string megabytes(std::size_t limit) {
    return std::to_string(limit >> 20) + " MB";
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace vorpelt::check
