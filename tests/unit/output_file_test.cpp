// SPDX-License-Identifier: MIT
// Where saved images go: a complete image replaces its target in one step where a rename
// would not get round the kernel's checks, is written through in place where it would,
// a failure leaves the target as it was, devices and pipes are written as the bytes come.
#include "run/output_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_bus.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace vorpelt::testing {
namespace {

const std::vector<uint8_t> OLD{'o', 'l', 'd'};

// Writes bytes through an OutputFile and commits it; the status of the end if the run
// ended, -1 if it went on.
int save(BusRig& bench, const std::string& name, std::size_t bytes) {
    Context ctx = bench.ctx;
    return end_status([&] {
        OutputFile file(ctx, name);
        std::FILE* stream = file.stream();
        for (std::size_t i = 0; i < bytes; ++i)
            std::fputc(static_cast<int>(i & 0xFF), stream);
        file.commit();
    });
}

std::vector<std::string> folder_entries(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputFile, NewAndExistingFilesGetTheWholeImageAndNoTemporaryIsLeft) {
    TempDir dir;
    write_bytes(dir.file("old.gb"), OLD);
    chmod(dir.file("old.gb").c_str(), 0640);
    for (const char* name : {"new.gb", "old.gb"}) {
        BusRig bench;
        EXPECT_EQ(save(bench, dir.file(name), 5000), -1);
        EXPECT_EQ(bench.out(), "");
        const std::vector<uint8_t> saved = read_bytes(dir.file(name));
        ASSERT_EQ(saved.size(), 5000u) << name;
        EXPECT_EQ(saved[4999], 4999 & 0xFF);
    }
    struct stat info {};
    stat(dir.file("old.gb").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"new.gb", "old.gb"}));
}

TEST(OutputFile, NothingIsCreatedOrTruncatedUnlessAStreamIsTaken) {
    TempDir dir;
    write_bytes(dir.file("kept.sav"), OLD);
    BusRig bench;
    Context ctx = bench.ctx;
    for (const char* name : {"kept.sav", "absent.sav"}) {
        OutputFile file(ctx, dir.file(name));
        file.commit();
    }
    EXPECT_EQ(read_bytes(dir.file("kept.sav")), OLD);
    EXPECT_FALSE(file_exists(dir.file("absent.sav")));
}

TEST(OutputFile, AWriteErrorOnADeviceEndsTheRunWithTheName) {
    BusRig bench;
    EXPECT_EQ(save(bench, "/dev/./full", 10), 1);
    EXPECT_EQ(bench.out(), "Error writing file /dev/./full\n");
}

TEST(OutputFile, AWriteErrorLeavesTheExistingFileAsItWas) {
    // A file-size limit makes the image's writes fail as a full disk would: for a file
    // that is replaced and for one written in place (it has a second name).
    TempDir dir;
    write_bytes(dir.file("keep.gb"), OLD);
    write_bytes(dir.file("shared.gb"), OLD);
    ASSERT_EQ(link(dir.file("shared.gb").c_str(), dir.file("shared-too.gb").c_str()), 0);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    // This process has not the programs' own setting; a child test checks that one.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    for (const char* name : {"keep.gb", "shared.gb"}) {
        setrlimit(RLIMIT_FSIZE, &limit);
        BusRig bench;
        const int status = save(bench, dir.file(name), 20000);
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(bench.out(), "Error writing file " + dir.file(name) + "\n" + dir.file(name) +
                                   " is as it was before the save\n");
        EXPECT_EQ(read_bytes(dir.file(name)), OLD);
    }
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(folder_entries(dir.path()),
              (std::vector<std::string>{"keep.gb", "shared-too.gb", "shared.gb"}));
}

struct Saved {
    int status;
    std::string out;
};

// A save run as an unprivileged user: its status (-1 if the run went on) and its text.
Saved save_unprivileged(const std::string& name, std::size_t bytes) {
    const ChildResult child = as_unprivileged([&](std::string& text) {
        BusRig bench;
        const int status = save(bench, name, bytes);
        text = bench.out();
        return status;
    });
    return {child.status == 255 ? -1 : child.status, child.text};
}

ino_t inode_of(const std::string& name) {
    struct stat info {};
    stat(name.c_str(), &info);
    return info.st_ino;
}

TEST(OutputFile, PermissionsAreTheKernelsAsForAPlainOpen) {
    TempDir dir;
    open_to_unprivileged(dir.path(), false);
    const std::string locked = dir.file("locked");
    mkdir(locked.c_str(), 0755);
    write_bytes(dir.file("locked/own.gb"), OLD);
    write_bytes(dir.file("protected.gb"), OLD);
    write_bytes(dir.file("write-only.gb"), OLD);
    ASSERT_EQ(link(dir.file("write-only.gb").c_str(), dir.file("its-other-name.gb").c_str()), 0);
    for (const char* name : {"locked/own.gb", "protected.gb", "write-only.gb"}) {
        ASSERT_EQ(chown(dir.file(name).c_str(), unprivileged_uid(), unprivileged_gid()), 0);
    }
    chmod(dir.file("protected.gb").c_str(), 0444);
    chmod(dir.file("write-only.gb").c_str(), 0222);
    chmod(locked.c_str(), 0555);
    const ino_t own_inode = inode_of(dir.file("locked/own.gb"));

    // A new file in a folder the user may not write: refused before anything is read.
    const Saved fresh = save_unprivileged(dir.file("locked/new.gb"), 100);
    EXPECT_EQ(fresh.status, 1);
    EXPECT_EQ(fresh.out, "Error opening file " + dir.file("locked/new.gb") + "\n");
    EXPECT_FALSE(file_exists(dir.file("locked/new.gb")));
    // A file the user may not write: refused and kept.
    const Saved kept = save_unprivileged(dir.file("protected.gb"), 100);
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.out, "Error opening file " + dir.file("protected.gb") + "\n");
    EXPECT_EQ(read_bytes(dir.file("protected.gb")), OLD);
    // One to be written in place whose old contents the user may not read, so that they
    // could not be kept safe: refused and kept too.
    const Saved unread = save_unprivileged(dir.file("write-only.gb"), 100);
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.out, "Error opening file " + dir.file("write-only.gb") + "\n");
    EXPECT_EQ(read_bytes(dir.file("write-only.gb")), OLD);
    // The user's own writable file in that folder: written, as a plain open would.
    const Saved own = save_unprivileged(dir.file("locked/own.gb"), 3000);
    EXPECT_EQ(own.status, -1) << own.out;
    EXPECT_EQ(read_bytes(dir.file("locked/own.gb")).size(), 3000u);
    EXPECT_EQ(inode_of(dir.file("locked/own.gb")), own_inode);
    EXPECT_EQ(folder_entries(locked), std::vector<std::string>{"own.gb"});
}

// Files a rename would replace by another: each is written through in place, so it stays
// the same file with its owner, group, mode and other names.
TEST(OutputFile, SharedFilesAreWrittenInPlaceAndKeepWhatTheyAre) {
    TempDir dir;
    write_bytes(dir.file("linked.gb"), OLD);
    ASSERT_EQ(link(dir.file("linked.gb").c_str(), dir.file("other-name.gb").c_str()), 0);
    mkdir(dir.file("real").c_str(), 0755);
    write_bytes(dir.file("real/target.gb"), OLD);
    ASSERT_EQ(symlink("real/target.gb", dir.file("link.gb").c_str()), 0);
    write_bytes(dir.file("theirs.gb"), std::vector<uint8_t>(9000, 7));
    chmod(dir.file("theirs.gb").c_str(), 0664);
    const bool root = geteuid() == 0;
    // Another user's file, where the tests may make one.
    if (root) {
        ASSERT_EQ(chown(dir.file("theirs.gb").c_str(), 65534, 65534), 0);
    }

    struct Case {
        const char* name;
        const char* seen_as;  // the file whose contents and identity are checked
    };
    for (const Case& c : {Case{"linked.gb", "other-name.gb"}, Case{"link.gb", "real/target.gb"},
                          Case{"theirs.gb", "theirs.gb"}}) {
        SCOPED_TRACE(c.name);
        struct stat before {};
        stat(dir.file(c.seen_as).c_str(), &before);
        BusRig bench;
        EXPECT_EQ(save(bench, dir.file(c.name), 300), -1);
        EXPECT_EQ(bench.out(), "");
        struct stat after {};
        stat(dir.file(c.seen_as).c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        const std::vector<uint8_t> saved = read_bytes(dir.file(c.seen_as));
        ASSERT_EQ(saved.size(), 300u);  // a longer old file is cut to the image
        EXPECT_EQ(saved[299], 299 & 0xFF);
    }
    struct stat link_info {};
    lstat(dir.file("link.gb").c_str(), &link_info);
    EXPECT_TRUE(S_ISLNK(link_info.st_mode));
    EXPECT_EQ(folder_entries(dir.file("real")), std::vector<std::string>{"target.gb"});
}

// A link planted by another user in a world-writable sticky folder: the run opens it as
// a plain open would, so where the kernel protects such links the save is refused, and
// in no case is the file it points to replaced by another.
TEST(OutputFile, ALinkPlantedInAStickyFolderIsNeverRenamedOver) {
    TempDir dir;
    open_to_unprivileged(dir.path(), false);
    const std::string sticky = dir.file("shared");
    mkdir(sticky.c_str(), 0755);
    chmod(sticky.c_str(), 01777);
    write_bytes(dir.file("victim.gb"), OLD);
    chmod(dir.file("victim.gb").c_str(), 0600);
    const std::string planted = sticky + "/save.gb";
    const ChildResult plant = as_unprivileged([&](std::string&) {
        return symlink(dir.file("victim.gb").c_str(), planted.c_str()) == 0 ? 0 : 1;
    });
    ASSERT_EQ(plant.status, 0);
    const ino_t victim_inode = inode_of(dir.file("victim.gb"));

    BusRig bench;
    const int status = save(bench, planted, 300);
    std::vector<char> protection(2, '0');
    if (std::FILE* sysctl = std::fopen("/proc/sys/fs/protected_symlinks", "r")) {
        protection[0] = static_cast<char>(std::fgetc(sysctl));
        std::fclose(sysctl);
    }
    if (geteuid() == 0 && protection[0] == '1') {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(bench.out(), "Error opening file " + planted + "\n");
        EXPECT_EQ(read_bytes(dir.file("victim.gb")), OLD);
    } else {
        EXPECT_EQ(status, -1);
        EXPECT_EQ(read_bytes(dir.file("victim.gb")).size(), 300u);
    }
    struct stat victim {};
    stat(dir.file("victim.gb").c_str(), &victim);
    EXPECT_EQ(victim.st_ino, victim_inode);
    EXPECT_EQ(victim.st_mode & 07777, 0600u);
    struct stat link_info {};
    lstat(planted.c_str(), &link_info);
    EXPECT_TRUE(S_ISLNK(link_info.st_mode));
    EXPECT_EQ(folder_entries(sticky), std::vector<std::string>{"save.gb"});
}

TEST(OutputFile, DanglingLinksAndLinkLoopsAreRefused) {
    TempDir dir;
    ASSERT_EQ(symlink("nowhere.gb", dir.file("dangling.gb").c_str()), 0);
    ASSERT_EQ(symlink("loop-b.gb", dir.file("loop-a.gb").c_str()), 0);
    ASSERT_EQ(symlink("loop-a.gb", dir.file("loop-b.gb").c_str()), 0);
    for (const char* name : {"dangling.gb", "loop-a.gb"}) {
        BusRig bench;
        EXPECT_EQ(save(bench, dir.file(name), 10), 1);
        EXPECT_EQ(bench.out(), "Error opening file " + dir.file(name) + "\n");
    }
    EXPECT_EQ(folder_entries(dir.path()),
              (std::vector<std::string>{"dangling.gb", "loop-a.gb", "loop-b.gb"}));
}

TEST(OutputFile, ANameTooLongIsAnOpeningError) {
    TempDir dir;
    const std::string name = dir.file(std::string(300, 'n') + ".gb");
    BusRig bench;
    EXPECT_EQ(save(bench, name, 10), 1);
    EXPECT_EQ(bench.out(), "Error opening file " + name + "\n");
}

TEST(OutputFile, FolderOrMissingFolderAsTargetCannotBeOpened) {
    TempDir dir;
    for (const std::string& name : {dir.path(), dir.file("no/such.gb")}) {
        BusRig bench;
        EXPECT_EQ(save(bench, name, 10), 1);
        EXPECT_EQ(bench.out(), "Error opening file " + name + "\n");
    }
}

TEST(OutputFile, DevicesAndPipesAreWrittenInPlace) {
    BusRig null_device;
    EXPECT_EQ(save(null_device, "/dev/./null", 1000), -1);
    EXPECT_EQ(null_device.out(), "");

    TempDir dir;
    const std::string pipe = dir.file("pipe.gb");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::vector<uint8_t> received;
    std::thread reader([&] { received = read_bytes(pipe); });
    BusRig fifo;
    EXPECT_EQ(save(fifo, pipe, 70000), -1);
    reader.join();
    EXPECT_EQ(received.size(), 70000u);
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"pipe.gb"});
}

}  // namespace
}  // namespace vorpelt::testing
