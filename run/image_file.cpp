// SPDX-License-Identifier: MIT
#include "run/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vorpelt {
namespace {

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The group a new file gets from its folder, as an ordinary create would give it.
constexpr auto NEW_FILE_GROUP = static_cast<gid_t>(-1);

mode_t creation_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Renaming over a file replaces it with another: only where the user could have written
// it anyway, and where nothing else (another name, another owner) shares it.
bool replaceable(const struct stat& entry) {
    return S_ISREG(entry.st_mode) && entry.st_nlink == 1 && entry.st_uid == geteuid();
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

ImageFile::~ImageFile() {
    discard();
}

void ImageFile::discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    std::free(gathered_);
    gathered_ = nullptr;
    if (target_ >= 0) close(target_);
    target_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

std::FILE* ImageFile::open(const std::string& name) {
    discard();
    name_ = name;
    struct stat entry {};
    if (lstat(name_.c_str(), &entry) != 0) {
        if (errno == ENOENT && open_temporary(creation_mode(), NEW_FILE_GROUP)) return file_;
        return nullptr;
    }
    if (replaceable(entry)) {
        // A plain open would have refused a file the user may not write: so does this.
        const int probe = ::open(name_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return nullptr;
        close(probe);
        // In a folder the user may not write, the file is still written, in place.
        if (open_temporary(entry.st_mode & 07777, entry.st_gid)) return file_;
    }
    return open_in_place();
}

bool ImageFile::open_temporary(mode_t mode, gid_t group) {
    std::string pattern = folder_of(name_) + "/.vorpelt-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    temp_ = pattern;
    // The finished file gets the permissions and group the old one had, or those a new
    // file would; where the group cannot be kept, the old file is written in place.
    struct stat made {};
    const bool kept = fstat(fd, &made) == 0 &&
                      (group == NEW_FILE_GROUP || made.st_gid == group ||
                       fchown(fd, static_cast<uid_t>(-1), group) == 0) &&
                      fchmod(fd, mode) == 0;
    if (kept) file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        close(fd);
        unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    way_ = Way::REPLACE;
    return true;
}

std::FILE* ImageFile::open_in_place() {
    // No O_CREAT: a dangling link or a link loop is refused, never followed to create.
    const int fd = ::open(name_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        if (fd >= 0) close(fd);
        return nullptr;
    }
    if (S_ISREG(info.st_mode)) {
        // The old contents stay until the whole image is there to take their place.
        way_ = Way::GATHER;
        target_ = fd;
        file_ = open_memstream(&gathered_, &gathered_size_);
    } else {
        way_ = Way::DIRECT;
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) close(fd);
    }
    if (file_ == nullptr) discard();
    return file_;
}

bool ImageFile::write_gathered() {
    struct stat info {};
    if (fstat(target_, &info) != 0) return false;
    const auto size = static_cast<off_t>(gathered_size_);
    // The space (and any file-size limit) is claimed before a byte of the old file is
    // overwritten; where it cannot be, the old file is left at its length and contents.
    if (size > info.st_size) {
        const int claimed = posix_fallocate(target_, 0, size);
        if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) {
            // Whatever the claim added goes again; the failure is reported either way.
            [[maybe_unused]] const int shrunk = ftruncate(target_, info.st_size);
            return false;
        }
    }
    return lseek(target_, 0, SEEK_SET) == 0 && write_all(target_, gathered_, gathered_size_) &&
           ftruncate(target_, size) == 0 && fsync(target_) == 0;
}

bool ImageFile::commit() {
    if (file_ == nullptr) return false;
    std::FILE* file = file_;
    file_ = nullptr;
    bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
    if (ok && way_ == Way::REPLACE) ok = fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (way_ == Way::GATHER) {
        ok = ok && write_gathered();
        ok = close(target_) == 0 && ok;
        target_ = -1;
    }
    if (ok && way_ == Way::REPLACE) {
        ok = std::rename(temp_.c_str(), name_.c_str()) == 0;
        if (ok) temp_.clear();
    }
    if (!ok) discard();
    return ok;
}

}  // namespace vorpelt
