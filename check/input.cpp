// SPDX-License-Identifier: MIT
#include "check/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "check/archive.h"

namespace vorpelt::check {
namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~Descriptor() {
        if (owned_ && fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
    bool owned_;
};

std::string reason(const char* doing, const std::string& path) {
    return std::string(doing) + " " + path + ": " + std::strerror(errno);
}

std::string too_large(const std::string& path, std::size_t limit) {
    return "cannot read " + path + ": it holds more than " + megabytes(limit);
}

}  // namespace

std::string megabytes(std::size_t limit) {
    return std::to_string(limit >> 20) + " MB";
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool read_bounded(const std::string& path, std::size_t limit, std::size_t archive_limit,
                  std::string& bytes, std::string& error) {
    const bool standard = path == STANDARD_INPUT;
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come.
    const Descriptor file(standard ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NONBLOCK),
                          !standard);
    if (file.get() < 0) {
        error = reason("cannot open", path);
        return false;
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        error = reason("cannot open", path);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "cannot open " + path + ": it is a folder";
        return false;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (S_ISREG(info.st_mode) && size > std::max(limit, archive_limit)) {
        error = too_large(path, std::max(limit, archive_limit));
        return false;
    }
    // Opened, the reads may wait: a FIFO's writer, once there, is read to its end.
    if (!standard && fcntl(file.get(), F_SETFL, O_RDONLY) != 0) {
        error = reason("cannot read", path);
        return false;
    }
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = read(file.get(), buffer.data(), buffer.size());
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = reason("cannot read", path);
            return false;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        const std::size_t bound = is_archive(bytes) ? archive_limit : limit;
        if (bytes.size() > bound) {
            error = too_large(path, bound);
            return false;
        }
    }
}

}  // namespace vorpelt::check
