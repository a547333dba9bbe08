// SPDX-License-Identifier: MIT
#include "check/renames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "check/shown_text.h"

namespace vorpelt::check {
namespace {

// Plans and makes the renames of files to their database names. plan writes a reason into refused
// for each rename it rules out, apply tries the rest and sets done or refused, and print shows the
// state reached so far. A path is tied to the file that was checked by device and inode, which
// plan and apply both compare. plan has to run before apply, since it alone tests that a name is
// plain and is taken only once.
constexpr std::size_t NAME_MAX_BYTES = 255;

// A name that stays in the file's folder and shows as it is: a database is outside
// input, and its names could lead anywhere ("../../.profile") or steer a terminal.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.size() <= NAME_MAX_BYTES &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
           shown(name) == name;
}

// Replaces what follows the last slash: roms/a.gb renamed to b.gb gives roms/b.gb, and a.gb alone
// gives b.gb.
std::string target_of(const Rename& rename) {
    const std::size_t slash = rename.path.rfind('/');
    return slash == std::string::npos ? rename.to : rename.path.substr(0, slash + 1) + rename.to;
}

bool same_file(const struct stat& info, const Rename& rename) {
    return info.st_dev == rename.device && info.st_ino == rename.inode;
}

// Renames from to to only where to names nothing.
int rename_no_replace(const std::string& from, const std::string& to) {
    // The kernel tests and renames in one step, so a file that appears at the last moment is not
    // overwritten.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system that cannot rename so: a second name, then the old one goes.
    if (link(from.c_str(), to.c_str()) != 0) return -1;
    // link refuses an existing name too, so this way replaces nothing either. If only this last
    // step fails, the file keeps both names.
    return unlink(from.c_str());
}

// A file system that ignores case finds the new name taken by the file itself: it goes
// through a temporary name, which only this run uses.
int rename_case(const std::string& from, const std::string& to) {
    const std::size_t slash = from.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? std::string() : from.substr(0, slash + 1)) +
        ".vorpelt-XXXXXX";
    // mkstemp creates the file and so reserves the name; the rename below then replaces that empty
    // file.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return -1;
    close(fd);
    if (std::rename(from.c_str(), temporary.c_str()) != 0) {
        // unlink may change errno, from which apply takes the reason it reports.
        const int saved = errno;
        unlink(temporary.c_str());
        errno = saved;
        return -1;
    }
    if (rename_no_replace(temporary, to) == 0) return 0;
    const int saved = errno;
    // Puts the file back under its old name; the errno kept is that of the rename that failed
    // first.
    std::rename(temporary.c_str(), from.c_str());
    errno = saved;
    return -1;
}

}  // namespace

void Renames::plan() {
    std::set<std::string> taken;
    for (Rename& rename : renames_) {
        const std::string target = target_of(rename);
        struct stat there {};
        if (rename.member) {
            rename.refused = "it is inside an archive";
        } else if (!plain_name(rename.to)) {
            rename.refused = "the database's name is no plain file name";
        } else if (!taken.insert(target).second) {
            // The earlier rename in the list holds the name, even if the test below then refuses
            // it.
            rename.refused = "another file takes that name first";
        } else if (lstat(target.c_str(), &there) == 0 && !same_file(there, rename)) {
            rename.refused = "a file of that name is there";
        }
    }
}

bool Renames::apply(const std::function<void(const std::string&)>& trouble) {
    applied_ = true;
    bool all = true;
    for (Rename& rename : renames_) {
        if (!rename.refused.empty()) continue;
        const std::string target = target_of(rename);
        struct stat info {};
        // The file may have changed since it was read, so its path is looked up again. lstat does
        // not follow a symbolic link, which S_ISREG then turns away.
        if (lstat(rename.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            !same_file(info, rename)) {
            rename.refused = "it is not the file that was checked any more";
            continue;
        }
        int done = rename_no_replace(rename.path, target);
        struct stat there {};
        // errno is tested before lstat can change it.
        if (done != 0 && errno == EEXIST && lstat(target.c_str(), &there) == 0 &&
            same_file(there, rename)) {
            done = rename_case(rename.path, target);
        }
        if (done == 0) {
            rename.done = true;
        } else if (errno == EEXIST) {
            // Not a failure of the system: trouble is not told, and the result stays true.
            rename.refused = "a file of that name is there";
        } else {
            rename.refused = std::strerror(errno);
            trouble("cannot rename " + rename.path + " to " + rename.to + ": " + rename.refused);
            all = false;
        }
    }
    return all;
}

void Renames::print(Console& console) const {
    if (renames_.empty()) return;
    console.print("\n");
    for (const Rename& rename : renames_) {
        const std::string from = shown(rename.path);
        const std::string to = shown(rename.to);
        if (!rename.refused.empty()) {
            console.print("Not renamed   : %s -> %s: %s\n", from.c_str(), to.c_str(),
                          rename.refused.c_str());
        } else {
            console.print("%s: %s -> %s\n", applied_ ? "Renamed       " : "Rename        ",
                          from.c_str(), to.c_str());
        }
    }
}

}  // namespace vorpelt::check
