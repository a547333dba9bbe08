// SPDX-License-Identifier: MIT
#include "run/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "run/extended_attributes.h"
#include "run/in_place_write.h"
#include "run/system_folder.h"

namespace vorpelt {
namespace {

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

// The program's own standard output as the target would mix the image with its text.
// /dev/null is the one such file where nothing would be mixed.
bool is_standard_output(const std::string& name) {
    struct stat target {};
    struct stat out {};
    return stat(name.c_str(), &target) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           target.st_dev == out.st_dev && target.st_ino == out.st_ino && !S_ISCHR(target.st_mode);
}

// The same file opened again, for reading too: the old contents are copied aside before
// they are overwritten. -1 where the user may not read it or the name now leads elsewhere.
int reopen_for_reading(const std::string& name, const struct stat& opened) {
    const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_dev == opened.st_dev &&
        info.st_ino == opened.st_ino)
        return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// The finished image of a temporary file, for a target that could not be renamed over.
bool read_whole(const std::string& name, std::vector<char>& bytes) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    bool ok = fd >= 0 && fstat(fd, &info) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t got =
                pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            ok = got > 0;
            if (ok) done += static_cast<std::size_t>(got);
        }
    }
    if (fd >= 0) close(fd);
    return ok;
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
    if (is_standard_output(name_)) return nullptr;
    struct stat entry {};
    if (lstat(name_.c_str(), &entry) != 0) {
        if (errno == ENOENT && !in_system_folder(name_) &&
            open_temporary(creation_mode(), NEW_FILE_GROUP, -1))
            return file_;
        return nullptr;
    }
    if (replaceable(entry)) {
        // A plain open would have refused a file the user may not write: so does this.
        const int probe = ::open(name_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return nullptr;
        // In a folder the user may not write, or where the file's extended attributes
        // cannot all be carried over, the file is still written, in place.
        const bool replacing = open_temporary(entry.st_mode & 07777, entry.st_gid, probe);
        close(probe);
        if (replacing) return file_;
    }
    return open_in_place();
}

bool ImageFile::open_temporary(mode_t mode, gid_t group, int replaced) {
    std::string pattern = folder_of(name_) + "/.vorpelt-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    temp_ = pattern;
    // The finished file gets the permissions, group and extended attributes (its access
    // control list among them) the old one had, or those a new file would; where one of
    // them cannot be kept, the old file is written in place.
    struct stat made {};
    const bool kept = fstat(fd, &made) == 0 &&
                      (group == NEW_FILE_GROUP || made.st_gid == group ||
                       fchown(fd, static_cast<uid_t>(-1), group) == 0) &&
                      fchmod(fd, mode) == 0 &&
                      (replaced < 0 || copy_extended_attributes(replaced, fd));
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
        target_ = reopen_for_reading(name_, info);
        close(fd);
        if (target_ < 0) return nullptr;
        file_ = open_memstream(&gathered_, &gathered_size_);
    } else {
        way_ = Way::DIRECT;
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) close(fd);
    }
    if (file_ == nullptr) discard();
    return file_;
}

// A target that is a mount point (a file bound over its name) cannot be renamed over; a
// plain open would have written it, so it is written in place from the finished image.
SaveOutcome ImageFile::replace_in_place() {
    std::vector<char> image;
    if (!read_whole(temp_, image)) return {};
    target_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (target_ < 0 || fstat(target_, &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return write_in_place(target_, name_, image.data(), image.size());
}

SaveOutcome ImageFile::commit() {
    using State = SaveOutcome::State;
    if (file_ == nullptr) return {};
    std::FILE* file = file_;
    file_ = nullptr;
    bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    if (flushed && way_ == Way::REPLACE) flushed = fsync(fileno(file)) == 0;
    flushed = std::fclose(file) == 0 && flushed;
    SaveOutcome outcome{way_ == Way::DIRECT ? State::FAILED : State::UNCHANGED, {}};
    if (flushed && way_ == Way::DIRECT) outcome.state = State::SAVED;
    if (flushed && way_ == Way::GATHER)
        outcome = write_in_place(target_, name_, gathered_, gathered_size_);
    if (flushed && way_ == Way::REPLACE) {
        if (std::rename(temp_.c_str(), name_.c_str()) == 0) {
            temp_.clear();
            outcome.state = State::SAVED;
        } else if (errno == EBUSY) {
            outcome = replace_in_place();
        }
    }
    // The target was synced: closing it cannot lose what was written.
    discard();
    return outcome;
}

}  // namespace vorpelt
