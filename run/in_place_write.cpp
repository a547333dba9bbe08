// SPDX-License-Identifier: MIT
#include "run/in_place_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vorpelt {
namespace {

constexpr off_t CHUNK = 64 * 1024;

bool write_all_at(int fd, const char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t written = pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

// The first size bytes of from, over the start of to.
bool copy_start(int from, int to, off_t size) {
    std::vector<char> chunk(static_cast<std::size_t>(std::min(size, CHUNK)));
    for (off_t at = 0; at < size;) {
        const auto want = static_cast<std::size_t>(std::min(size - at, CHUNK));
        const ssize_t got = pread(from, chunk.data(), want, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || !write_all_at(to, chunk.data(), static_cast<std::size_t>(got), at))
            return false;
        at += got;
    }
    return true;
}

// A copy's name must outlast a crash as its contents do.
bool sync_folder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

struct Aside {
    int fd = -1;
    std::string path;
};

// Beside the file itself first (the same file system, where the user looks), then beside
// its name, then in /tmp: a full disk or a folder the user may not write still gets a copy
// where one can be made. mkstemp gives it to the user alone.
std::vector<std::string> aside_folders(const std::string& name) {
    std::vector<std::string> folders;
    if (char* real = realpath(name.c_str(), nullptr)) {
        folders.push_back(folder_of(real));
        std::free(real);
    }
    for (const std::string& folder : {folder_of(name), std::string("/tmp")}) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

bool make_aside(int target, off_t size, const std::string& name, Aside& aside) {
    for (const std::string& folder : aside_folders(name)) {
        std::string pattern = folder + "/.vorpelt-old-XXXXXX";
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) continue;
        if (copy_start(target, fd, size) && fsync(fd) == 0 && sync_folder(folder)) {
            aside = {fd, pattern};
            return true;
        }
        close(fd);
        unlink(pattern.c_str());
    }
    return false;
}

// A file system that cannot claim space ahead (ext2, many FUSE ones) is simply written:
// a failure then is caught by the copy like any other.
bool claim_refused(int error) {
    return error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

}  // namespace

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

SaveOutcome write_in_place(int fd, const std::string& name, const char* data, std::size_t size) {
    using State = SaveOutcome::State;
    struct stat info {};
    if (fstat(fd, &info) != 0) return {};
    const off_t old_size = info.st_size;
    const auto new_size = static_cast<off_t>(size);
    // The space (and any file-size limit) is claimed first, so a full disk usually costs
    // no copy. fallocate itself, not posix_fallocate: glibc's stand-in for file systems
    // without it writes a byte into every block, which is the slow way to fail.
    if (new_size > old_size && fallocate(fd, 0, 0, new_size) != 0 && !claim_refused(errno)) {
        // Whatever the claim added goes again; the failure is reported either way.
        [[maybe_unused]] const int shrunk = ftruncate(fd, old_size);
        return {};
    }
    Aside aside;
    if (!make_aside(fd, old_size, name, aside)) {
        [[maybe_unused]] const int shrunk = ftruncate(fd, old_size);
        return {};
    }
    SaveOutcome outcome{State::SAVED, {}};
    const bool written =
        write_all_at(fd, data, size, 0) && ftruncate(fd, new_size) == 0 && fsync(fd) == 0;
    if (!written) {
        const bool restored =
            copy_start(aside.fd, fd, old_size) && ftruncate(fd, old_size) == 0 && fsync(fd) == 0;
        outcome = restored ? SaveOutcome{State::UNCHANGED, {}}
                           : SaveOutcome{State::KEPT_ASIDE, aside.path};
    }
    close(aside.fd);
    if (outcome.state != State::KEPT_ASIDE) unlink(aside.path.c_str());
    return outcome;
}

}  // namespace vorpelt
