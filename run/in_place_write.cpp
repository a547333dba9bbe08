// SPDX-License-Identifier: MIT
#include "run/in_place_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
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

// A copy is named after the file it keeps, so that a later run knows it: the file's own
// name (where a link leads), cut to leave room within a name's 255 bytes, and its inode
// number, which a file written in place keeps, so that a file of the same name elsewhere
// (in /tmp, where copies of many folders may go) is not taken for it.
constexpr const char* COPY_PREFIX = ".vorpelt-old-";
constexpr std::size_t COPY_RANDOM = 7;  // "-XXXXXX"

std::string copy_prefix(const std::string& name, ino_t inode) {
    std::string file = name;
    if (char* real = realpath(name.c_str(), nullptr)) {
        file = real;
        std::free(real);
    }
    const auto slash = file.rfind('/');
    const std::string number = "-" + std::to_string(inode);
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    return COPY_PREFIX +
           base.substr(0, 255 - std::strlen(COPY_PREFIX) - number.size() - COPY_RANDOM) + number;
}

// The copy belongs to whoever owns the file (root saving over a user's file), and carries
// the file's time: a later run can then tell which of the two is older. Neither is
// needed for the copy to do its work, so a file system that refuses them is no failure.
void take_after(int copy, const struct stat& target) {
    if (target.st_uid != geteuid() || target.st_gid != getegid()) {
        [[maybe_unused]] const int owned = fchown(copy, target.st_uid, target.st_gid);
    }
    const timespec times[2] = {target.st_atim, target.st_mtim};
    [[maybe_unused]] const int timed = futimens(copy, times);
}

bool make_aside(int target, const struct stat& info, const std::string& name, Aside& aside) {
    const std::string prefix = copy_prefix(name, info.st_ino);
    for (const std::string& folder : aside_folders(name)) {
        std::string pattern = folder;
        pattern.append("/").append(prefix).append("-XXXXXX");
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) continue;
        const bool copied = copy_start(target, fd, info.st_size);
        if (copied) take_after(fd, info);
        if (copied && fsync(fd) == 0 && sync_folder(folder)) {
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

bool same_bytes(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    if (!first || !second) return false;
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

bool earlier(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

OldCopy::Age age_of(const std::string& copy, const struct stat& copy_info, const std::string& name,
                    const struct stat& file) {
    if (same_bytes(copy, name)) return OldCopy::Age::SAME;
    if (earlier(copy_info.st_mtim, file.st_mtim)) return OldCopy::Age::OLDER;
    if (earlier(file.st_mtim, copy_info.st_mtim)) return OldCopy::Age::NEWER;
    return OldCopy::Age::OTHER;
}

// The copies of the file (file is what name leads to) in one folder.
void copies_in(const std::string& folder, const std::string& prefix, const std::string& name,
               const struct stat& file, std::vector<OldCopy>& copies) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string base = entry->d_name;
        if (base.size() != prefix.size() + COPY_RANDOM - 1 || base.rfind(prefix, 0) != 0) continue;
        // Only a plain file of the file's owner or of this user: in /tmp anyone may plant
        // a name.
        std::string path = folder;
        path.append("/").append(base);
        struct stat copy {};
        if (lstat(path.c_str(), &copy) == 0 && S_ISREG(copy.st_mode) &&
            (copy.st_uid == file.st_uid || copy.st_uid == geteuid()))
            copies.push_back({path, age_of(path, copy, name, file)});
    }
    closedir(dir);
}

}  // namespace

std::vector<OldCopy> old_copies_of(const std::string& name) {
    std::vector<OldCopy> copies;
    struct stat file {};
    if (stat(name.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return copies;
    const std::string prefix = copy_prefix(name, file.st_ino) + "-";
    std::vector<std::pair<dev_t, ino_t>> seen;  // a folder by two of its names is one
    for (const std::string& folder : aside_folders(name)) {
        struct stat place {};
        if (stat(folder.c_str(), &place) != 0) continue;
        const std::pair<dev_t, ino_t> identity{place.st_dev, place.st_ino};
        if (std::find(seen.begin(), seen.end(), identity) != seen.end()) continue;
        seen.push_back(identity);
        copies_in(folder, prefix, name, file, copies);
    }
    return copies;
}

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
    if (!make_aside(fd, info, name, aside)) {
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
