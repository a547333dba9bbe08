#include "run/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace vorpelt {
namespace {

// The file a name stands for: a symbolic link is followed so that its target is replaced
// rather than the link itself.
std::string resolve_target(const std::string& name) {
    struct stat link_info {};
    if (lstat(name.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
        std::vector<char> resolved(PATH_MAX + 1);
        if (realpath(name.c_str(), resolved.data()) != nullptr) return resolved.data();
    }
    return name;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t creation_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

void OutputFile::fail(const char* format) {
    discard();
    ctx_.console.print(format, name_.c_str());
    ctx_.bus.bus_abort();
}

std::FILE* OutputFile::stream() {
    if (file_ != nullptr) return file_;
    target_ = resolve_target(name_);
    struct stat info {};
    const bool exists = stat(target_.c_str(), &info) == 0;
    // A file the user may not write stays as it is, as it would if it were opened for
    // writing: replacing it by rename would get round its protection.
    if (exists && (S_ISDIR(info.st_mode) || access(target_.c_str(), W_OK) != 0)) {
        fail("Error opening file %s\n");
    }
    if (exists && !S_ISREG(info.st_mode)) {
        file_ = std::fopen(target_.c_str(), "wb");
        if (file_ == nullptr) fail("Error opening file %s\n");
        return file_;
    }
    std::string pattern = folder_of(target_) + "/.vorpelt-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        fail(errno == ENOENT || errno == ENOTDIR ? "Error opening file %s\n"
                                                 : "Error writing file %s\n");
    }
    temp_ = pattern;
    // The finished file gets the permissions the old one had, or those a new file would.
    if (fchmod(fd, exists ? (info.st_mode & 07777) : creation_mode()) != 0 ||
        (file_ = fdopen(fd, "wb")) == nullptr) {
        close(fd);
        fail("Error writing file %s\n");
    }
    return file_;
}

void OutputFile::commit() {
    if (file_ == nullptr) return;
    std::FILE* file = file_;
    file_ = nullptr;
    bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
    if (ok && !temp_.empty()) ok = fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (ok && !temp_.empty()) {
        ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
        if (ok) temp_.clear();
    }
    if (!ok) fail("Error writing file %s\n");
}

}  // namespace vorpelt
