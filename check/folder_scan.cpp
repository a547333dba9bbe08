// SPDX-License-Identifier: MIT
#include "check/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "check/case_aside.h"

namespace vorpelt::check {
namespace {

struct FolderClose {
    void operator()(DIR* folder) const { closedir(folder); }
};

using Identity = std::pair<dev_t, ino_t>;

class Scan {
  public:
    Scan(bool recursive, const std::function<void(const FoundFile&)>& each,
         const std::function<void(const std::string&)>& trouble)
        : recursive_(recursive), each_(each), trouble_(trouble) {}

    // fd is the folder, open; it is the scan's to close.
    void folder(int fd, const std::string& path) {
        struct stat info {};
        // A folder mounted inside itself would be walked without end.
        if (fstat(fd, &info) != 0 || !seen_.insert({info.st_dev, info.st_ino}).second) {
            close(fd);
            return;
        }
        const std::unique_ptr<DIR, FolderClose> listing(fdopendir(fd));
        if (!listing) {
            close(fd);
            trouble_("cannot read the folder " + path + ": " + std::strerror(errno));
            return;
        }
        std::vector<std::string> names;
        errno = 0;
        while (const dirent* entry = readdir(listing.get())) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        if (errno != 0) trouble_("cannot read the folder " + path + ": " + std::strerror(errno));
        std::sort(names.begin(), names.end());
        const int at = dirfd(listing.get());
        for (const std::string& name : names) {
            std::string inside = path;
            inside += '/';
            inside += name;
            entry(at, name, inside);
        }
    }

  private:
    void entry(int at, const std::string& name, const std::string& path) {
        struct stat info {};
        // Not followed: a link may lead anywhere, and what it leads to inside the folder
        // is found by its own name.
        if (fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            trouble_("cannot open " + path + ": " + std::strerror(errno));
            return;
        }
        if (S_ISDIR(info.st_mode) && recursive_) {
            const int fd =
                openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                trouble_("cannot open the folder " + path + ": " + std::strerror(errno));
                return;
            }
            folder(fd, path);
        } else if (S_ISREG(info.st_mode) && is_scanned_name(name)) {
            each_({at, name, path});
        }
    }

    bool recursive_;
    const std::function<void(const FoundFile&)>& each_;
    const std::function<void(const std::string&)>& trouble_;
    std::set<Identity> seen_;
};

}  // namespace

bool is_scanned_name(const std::string& name) {
    return has_suffix(name, {".gb", ".gbc", ".cgb", ".sgb", ".zip", ".7z", ".gz"});
}

void scan_folder(const std::string& folder, bool recursive,
                 const std::function<void(const FoundFile&)>& each,
                 const std::function<void(const std::string&)>& trouble) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        trouble("cannot open the folder " + folder + ": " + std::strerror(errno));
        return;
    }
    // "games/" is shown as games/x.gb, not games//x.gb.
    std::string shown = folder;
    while (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    Scan(recursive, each, trouble).folder(fd, shown == "/" ? "" : shown);
}

}  // namespace vorpelt::check
