// SPDX-License-Identifier: MIT
#include "check/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (regular_) {
        // Looked at in place: the file is read from its start afterwards either way.
        std::array<char, HEAD_SIZE> head{};
        const ssize_t got = pread(fd_, head.data(), head.size(), 0);
        if (got < 0) {
            error = reason("cannot read", path);
            return false;
        }
        head_.assign(head.data(), static_cast<std::size_t>(got));
        archive_file_ = is_archive(head_);
    }
    return true;
}

ssize_t Input::read_some(char* buffer, std::size_t size, std::string& error) const {
    for (;;) {
        const ssize_t got = read(fd_, buffer, size);
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        error = reason("cannot read", path_);
        return -1;
    }
}

bool Input::read_all(std::size_t limit, std::size_t archive_limit, std::string& bytes,
                     std::string& error) const {
    const std::size_t regular_limit = archive_file_ ? archive_limit : limit;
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
