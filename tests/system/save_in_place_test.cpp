// SPDX-License-Identifier: MIT
// Saves written in place (through a link, over a file with other names, over a file
// mounted on its name) on real file systems: ext2 on a loop device, which claims no space
// ahead and fills up, and a FUSE file system made to fail writes. Whatever fails, the
// file holds all of its old bytes or all of the new ones, and the message says which.
// Mounting needs root, as CI has; the saves themselves run as an unprivileged user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/build_paths.h"
#include "tests/support/eventually.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace vorpelt::testing {
namespace {

const std::string SIM = binary_dir() + "/vorpelt-sim";
const std::string FAULTY_FS = binary_dir() + "/vorpelt-faulty-fs";

// 32 KB of old save, and a 256 KB cartridge to save over it.
const std::vector<uint8_t> OLD(32 * 1024, 0x4F);
const std::vector<uint8_t> CART =
    sim::make_rom({.title = "IN PLACE", .cart_type = 0x19, .rom_code = 3, .seed = 24});

bool is_mount_point(const std::string& path) {
    struct stat inside {};
    struct stat above {};
    return stat(path.c_str(), &inside) == 0 && stat((path + "/..").c_str(), &above) == 0 &&
           inside.st_dev != above.st_dev;
}

std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".vorpelt-", 0) == 0) found.push_back(name);
    }
    return found;
}

// A file of the unprivileged user's, as the save's target.
void write_owned(const std::string& name, const std::vector<uint8_t>& bytes) {
    write_bytes(name, bytes);
    ASSERT_EQ(chown(name.c_str(), unprivileged_uid(), unprivileged_gid()), 0);
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
}

// The save of cart to name, run as the unprivileged user in folder.
CommandResult save_as_unprivileged(const std::string& cart, const std::string& folder,
                                   const std::string& name) {
    return run_command("cd " + shell_quote(folder) + " && " + unprivileged_prefix() +
                       shell_quote(unprivileged_program("vorpelt-sim")) + " --rom " +
                       shell_quote(cart) + " -- -s " + shell_quote(name));
}

std::string tail_of(const std::string& text, std::size_t lines) {
    std::size_t at = text.size();
    for (std::size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

// A small ext2 (or ext4) file system on a loop device, unmounted however the test ends.
class Ext2Mount {
  public:
    Ext2Mount(const TempDir& dir, int kilobytes, const std::string& type = "ext2",
              const std::string& options = "loop")
        : point_(dir.file(type)) {
        const std::string image = dir.file(type + ".img");
        std::filesystem::create_directory(point_);
        const CommandResult made =
            run_command("truncate -s " + std::to_string(kilobytes) + "K " + shell_quote(image) +
                        " && mkfs." + type + " -q -F " + shell_quote(image) + " && mount -o " +
                        options + " " + shell_quote(image) + " " + shell_quote(point_) +
                        " && chmod 0777 " + shell_quote(point_));
        mounted_ = is_mount_point(point_);
        EXPECT_TRUE(mounted_) << made.err;
    }
    ~Ext2Mount() {
        if (mounted_) run_command("umount " + shell_quote(point_));
    }
    Ext2Mount(const Ext2Mount&) = delete;
    Ext2Mount& operator=(const Ext2Mount&) = delete;

    const std::string& point() const { return point_; }
    bool mounted() const { return mounted_; }

  private:
    std::string point_;
    bool mounted_ = false;
};

// The faulty FUSE file system, with its fault options, unmounted however the test ends.
class FaultyMount {
  public:
    FaultyMount(const TempDir& dir, const std::vector<std::string>& faults)
        : point_(dir.file("fuse")) {
        std::filesystem::create_directory(point_);
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<const char*> argv{FAULTY_FS.c_str()};
            for (const std::string& fault : faults)
                argv.push_back(fault.c_str());
            argv.push_back(point_.c_str());
            argv.push_back(nullptr);
            execv(FAULTY_FS.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        mounted_ = eventually([this] { return is_mount_point(point_); });
        EXPECT_TRUE(mounted_);
    }
    ~FaultyMount() {
        run_command("fusermount3 -u " + shell_quote(point_));
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    FaultyMount(const FaultyMount&) = delete;
    FaultyMount& operator=(const FaultyMount&) = delete;

    std::string file(const std::string& name) const { return point_ + "/" + name; }
    const std::string& point() const { return point_; }
    bool mounted() const { return mounted_; }

  private:
    std::string point_;
    pid_t pid_ = -1;
    bool mounted_ = false;
};

// A scratch folder the unprivileged user may write, with the cartridge in it.
class SaveFolder {
  public:
    SaveFolder() {
        open_to_unprivileged(dir.path(), true);
        write_bytes(cart(), CART);
    }
    std::string cart() const { return dir.file("cart.gb"); }
    TempDir dir;
};

// The old save on the share, and link.gb beside the cartridge leading to it: a save to
// the link goes in place.
void link_old_save(const FaultyMount& fuse, const SaveFolder& folder) {
    write_owned(fuse.file("game.gb"), OLD);
    ASSERT_EQ(symlink(fuse.file("game.gb").c_str(), folder.dir.file("link.gb").c_str()), 0);
}

// The faulty file system's option that holds each of the run's writes once it has begun,
// with the FIFO that lets them go, in folder.
std::string holding_writes(const SaveFolder& folder) {
    const std::string hold = folder.dir.file("hold");
    EXPECT_EQ(mkfifo(hold.c_str(), 0600), 0);
    return "--hold-writes=" + hold;
}

// The save of the cartridge to link.gb (as the user running the tests) on a share that
// holds its writes, sent signal while the image's first write to the file itself (after
// the copy's) is held; its raw wait status.
int signal_mid_write(const SaveFolder& folder, const std::string& log, int signal) {
    if (truncate(log.c_str(), 0) != 0) return -1;  // the old contents' own writes
    const int go = open(folder.dir.file("hold").c_str(), O_WRONLY | O_CLOEXEC);
    if (go < 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.dir.path().c_str()) != 0) _exit(120);
        execl(SIM.c_str(), SIM.c_str(), "--rom", "cart.gb", "--", "-s", "link.gb",
              static_cast<char*>(nullptr));
        _exit(121);
    }
    // The run's writes are let go one by one until that one is the one held.
    for (std::size_t held = 1;; ++held) {
        std::string writes;
        const bool begun = eventually([&] {
            writes = read_text(log);
            return static_cast<std::size_t>(std::count(writes.begin(), writes.end(), '\n')) >= held;
        });
        EXPECT_TRUE(begun) << writes;
        if (!begun || writes.ends_with("/game.gb 0\n")) break;
        EXPECT_EQ(write(go, "w", 1), 1);
    }
    kill(child, signal);
    // The rest of the run's writes go on.
    const std::string all(4096, 'w');
    EXPECT_EQ(write(go, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    close(go);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

#define REQUIRE_ROOT() \
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root"
// A build without libfuse3 (the 32-bit one) has no faulty file system.
#define REQUIRE_FUSE() \
    REQUIRE_ROOT();    \
    if (access(FAULTY_FS.c_str(), X_OK) != 0) GTEST_SKIP() << "built without libfuse3"

TEST(SaveInPlace, Ext2GrowsAFileThroughALinkAndAFullDiskLeavesTheOldBytes) {
    REQUIRE_ROOT();
    SaveFolder folder;
    Ext2Mount ext2(folder.dir, 2048);
    ASSERT_TRUE(ext2.mounted());
    const std::string game = ext2.point() + "/game.gb";
    write_owned(game, OLD);
    ASSERT_EQ(link(game.c_str(), (ext2.point() + "/other-name.gb").c_str()), 0);

    // ext2 claims no space ahead: the file grows as it is written.
    CommandResult run = save_as_unprivileged(folder.cart(), ext2.point(), "game.gb");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(read_bytes(game) == CART);

    // The disk filled up to leave room for the old contents' copy, not for the image.
    write_owned(game, OLD);
    run_command("dd if=/dev/zero of=" + shell_quote(ext2.point() + "/fill") +
                " bs=64k 2>/dev/null; sync; truncate -s -96K " +
                shell_quote(ext2.point() + "/fill"));
    run = save_as_unprivileged(folder.cart(), ext2.point(), "game.gb");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(tail_of(run.out, 2),
              "Error writing file game.gb\ngame.gb is as it was before the save\n");
    EXPECT_TRUE(read_bytes(game) == OLD);
    EXPECT_TRUE(leftovers(ext2.point()).empty());
}

TEST(SaveInPlace, AFailingFuseShareLeavesTheOldBytesOrNamesWhereTheyAre) {
    REQUIRE_FUSE();
    struct Case {
        const char* fault;
        bool restored;
    };
    // A disk that is full past 64 KB lets the old bytes go back; a share that fails every
    // write once the copy and 64 KB of the image are written does not.
    for (const Case& c : {Case{"--fail-beyond=65536", true}, Case{"--fail-after=98304", false}}) {
        SCOPED_TRACE(c.fault);
        SaveFolder folder;
        FaultyMount fuse(folder.dir, {c.fault});
        ASSERT_TRUE(fuse.mounted());
        link_old_save(fuse, folder);
        const CommandResult run = save_as_unprivileged(folder.cart(), folder.dir.path(), "link.gb");
        EXPECT_EQ(run.status, 1);
        if (c.restored) {
            EXPECT_EQ(tail_of(run.out, 2),
                      "Error writing file link.gb\nlink.gb is as it was before the save\n");
            EXPECT_TRUE(read_bytes(fuse.file("game.gb")) == OLD);
            EXPECT_TRUE(leftovers(fuse.point()).empty());
        } else {
            const std::string told =
                "Error writing file link.gb\nlink.gb may be damaged: its old contents are in ";
            const std::string end = tail_of(run.out, 2);
            ASSERT_EQ(end.substr(0, told.size()), told);
            ASSERT_EQ(end.back(), '\n');
            const std::string kept = end.substr(told.size(), end.size() - told.size() - 1);
            EXPECT_EQ(std::filesystem::path(kept).filename().string().substr(0, 13),
                      ".vorpelt-old-");
            EXPECT_TRUE(read_bytes(kept) == OLD);
        }
        EXPECT_TRUE(leftovers(folder.dir.path()).empty());
    }
}

TEST(SaveInPlace, AFuseShareWithoutFallocateTakesAGrowingSave) {
    REQUIRE_FUSE();
    SaveFolder folder;
    FaultyMount fuse(folder.dir, {});
    ASSERT_TRUE(fuse.mounted());
    link_old_save(fuse, folder);
    const CommandResult run = save_as_unprivileged(folder.cart(), folder.dir.path(), "link.gb");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(read_bytes(fuse.file("game.gb")) == CART);
    EXPECT_TRUE(leftovers(fuse.point()).empty());
}

// A signal while the old file is being overwritten lets the write finish; the run then
// ends as the signal's.
TEST(SaveInPlace, ASignalDuringTheWriteInPlaceEndsWithTheWholeNewFile) {
    REQUIRE_FUSE();
    SaveFolder folder;
    const std::string log = folder.dir.file("writes.log");
    FaultyMount fuse(folder.dir, {holding_writes(folder), "--log=" + log});
    ASSERT_TRUE(fuse.mounted());
    link_old_save(fuse, folder);
    const int status = signal_mid_write(folder, log, SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(read_bytes(fuse.file("game.gb")) == CART);
    EXPECT_TRUE(leftovers(fuse.point()).empty());
}

TEST(SaveInPlace, AFileMountedOverItsNameIsWrittenInPlace) {
    REQUIRE_ROOT();
    SaveFolder folder;
    const std::string source = folder.dir.file("source.gb");
    const std::string target = folder.dir.file("game.gb");
    write_owned(source, OLD);
    write_owned(target, {});
    ASSERT_EQ(run_command("mount --bind " + shell_quote(source) + " " + shell_quote(target)).status,
              0);
    const CommandResult run = save_as_unprivileged(folder.cart(), folder.dir.path(), "game.gb");
    run_command("umount " + shell_quote(target));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(read_bytes(source) == CART);
    EXPECT_TRUE(leftovers(folder.dir.path()).empty());
}

// A file-size limit below the file's size: the copy of its old contents cannot be made,
// so nothing of it is overwritten.
TEST(SaveInPlace, AFileSizeLimitLeavesAFileWithOtherNamesWhole) {
    TempDir dir;
    const std::vector<uint8_t> old(CART.size(), 0x4F);
    write_bytes(dir.file("cart.gb"), CART);
    write_bytes(dir.file("game.gb"), old);
    ASSERT_EQ(link(dir.file("game.gb").c_str(), dir.file("other.gb").c_str()), 0);
    const CommandResult run =
        run_command("cd " + shell_quote(dir.path()) + " && ulimit -f 128 && " + shell_quote(SIM) +
                    " --rom cart.gb -- -s game.gb");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(tail_of(run.out, 2),
              "Error writing file game.gb\ngame.gb is as it was before the save\n");
    EXPECT_TRUE(read_bytes(dir.file("game.gb")) == old);
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// The access control list and the user's extended attributes of a file a save replaces
// go with it to the new file: the group never gets what only a named user had. The same
// for a save of the battery RAM and for the simulator's --sram write-back.
TEST(SaveInPlace, AReplacedFileKeepsItsAccessControlListAndExtendedAttributes) {
    REQUIRE_ROOT();
    SaveFolder folder;
    Ext2Mount ext4(folder.dir, 8192, "ext4", "loop,acl,user_xattr");
    ASSERT_TRUE(ext4.mounted());
    const std::vector<uint8_t> ram_cart =
        sim::make_rom({.title = "ACL", .cart_type = 0x03, .rom_code = 1, .ram_code = 2});
    write_bytes(ext4.point() + "/ram.gb", ram_cart);
    write_bytes(ext4.point() + "/fill.sav", std::vector<uint8_t>(8192, 0x5A));
    struct Case {
        const char* run;  // after vorpelt-sim
        const char* target;
    };
    for (const Case& c :
         {Case{"--rom ram.gb -- -s game", "game.gb"}, Case{"--rom ram.gb -- -b game", "game.sav"},
          Case{"--rom ram.gb --sram ram.sav -- -r fill.sav", "ram.sav"}}) {
        SCOPED_TRACE(c.run);
        const std::string target = ext4.point() + "/" + c.target;
        write_owned(target, OLD);
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        const std::string quoted = shell_quote(target);
        // A named user (not the file's group) may read and write; the file has a note.
        ASSERT_EQ(run_command("setfacl -m u:12345:rw " + quoted).status, 0);
        ASSERT_EQ(run_command("setfattr -n user.note -v kept " + quoted).status, 0);
        const std::string acl_before = run_command("getfacl -cn " + quoted).out;
        ASSERT_NE(acl_before.find("user:12345:rw-"), std::string::npos) << acl_before;
        struct stat before {};
        ASSERT_EQ(stat(target.c_str(), &before), 0);

        const CommandResult run =
            run_command("cd " + shell_quote(ext4.point()) + " && " + unprivileged_prefix() +
                        shell_quote(SIM) + " " + c.run);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        struct stat after {};
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_NE(read_bytes(target), OLD);
        EXPECT_EQ(run_command("getfacl -cn " + quoted).out, acl_before);
        EXPECT_EQ(run_command("getfattr --only-values -n user.note " + quoted).out, "kept");
        EXPECT_TRUE(leftovers(ext4.point()).empty());
    }
}

// The names of the system's devices are taken as they are: no extension, and no new file
// ever created in /dev, even by root, who may write there. The devices are made for the
// test (a null and a full one), so that no other run's files are in the way.
TEST(SaveInPlace, DeviceNamesAreTakenAsTheyAreAndNothingIsCreatedInDev) {
    REQUIRE_ROOT();
    TempDir dir;
    write_bytes(
        dir.file("cart.gb"),
        sim::make_rom({.title = "DEVICES", .cart_type = 0x03, .rom_code = 1, .ram_code = 2}));
    const std::string base = "/dev/vorpelt-test-" + std::to_string(getpid());
    const std::string null = base + "-null";
    const std::string full = base + "-full";
    ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    struct Case {
        std::string options;
        int status;
        std::string end;
    };
    const Case cases[] = {
        {"-s " + full, 1, "Error writing file " + full + "\n"},
        {"-b " + full, 1, "Error writing file " + full + "\n"},
        {"-s " + null + " -b " + null, 0, ""},
        {"-s " + base, 1, "Error opening file " + base + "\n"},
        {"-b " + base + ".sav", 1, "Error opening file " + base + ".sav\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandResult run = run_command("cd " + shell_quote(dir.path()) + " && " +
                                              shell_quote(SIM) + " --rom cart.gb -- " + c.options);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_TRUE(run.out.ends_with(c.end)) << run.out;
        for (const std::string& name : {base, base + ".gb", base + ".sav", null + ".gb",
                                        null + ".sav", full + ".gb", full + ".sav"})
            EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
    std::filesystem::remove(null);
    std::filesystem::remove(full);
}

// A save killed while it wrote a file in place leaves the copy of the old contents: it
// belongs to the file's owner, even when root saved, and the next save of that file says
// that it is there.
TEST(SaveInPlace, AKeptCopyBelongsToTheFilesOwnerAndTheNextSaveTellsOfIt) {
    REQUIRE_FUSE();
    SaveFolder folder;
    const std::string log = folder.dir.file("writes.log");
    FaultyMount fuse(folder.dir, {holding_writes(folder), "--log=" + log});
    ASSERT_TRUE(fuse.mounted());
    link_old_save(fuse, folder);
    EXPECT_TRUE(WIFSIGNALED(signal_mid_write(folder, log, SIGKILL)));
    const std::vector<std::string> kept = leftovers(fuse.point());
    ASSERT_EQ(kept.size(), 1u);
    const std::string copy = fuse.file(kept[0]);
    struct stat info {};
    ASSERT_EQ(stat(fuse.file("game.gb").c_str(), &info), 0);
    EXPECT_EQ(kept[0].rfind(".vorpelt-old-game.gb-" + std::to_string(info.st_ino) + "-", 0), 0u)
        << kept[0];
    ASSERT_EQ(stat(copy.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, unprivileged_uid());
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(read_bytes(copy) == OLD);

    const CommandResult again = save_as_unprivileged(folder.cart(), folder.dir.path(), "link.gb");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.err.rfind(copy + ", kept by a save of link.gb that did not finish, ", 0), 0u)
        << again.err;
    // It is the user's to remove: a later save keeps it.
    EXPECT_TRUE(read_bytes(copy) == OLD);
    EXPECT_TRUE(read_bytes(fuse.file("game.gb")) == CART);
}

// What a later save says of a copy an earlier one left beside the file, from the bytes
// and the times of the two: the copy keeps the time the file had when it was made.
TEST(SaveInPlace, ALaterSaveSaysWhetherALeftCopyIsOlderThanTheFile) {
    struct Case {
        bool same_bytes;
        int copy_age;  // seconds before the file's time
        const char* said;
    };
    for (const Case& c : {Case{false, 60, "is older than"}, Case{false, -60, "is newer than"},
                          Case{true, 60, "holds the same as"}}) {
        SCOPED_TRACE(c.said);
        TempDir dir;
        write_bytes(dir.file("cart.gb"), CART);
        const std::vector<uint8_t> now(OLD.size(), 0x11);
        write_bytes(dir.file("game.gb"), now);
        // Another name: the save goes in place, as the kept copy's did.
        ASSERT_EQ(link(dir.file("game.gb").c_str(), dir.file("other.gb").c_str()), 0);
        struct stat file {};
        ASSERT_EQ(stat(dir.file("game.gb").c_str(), &file), 0);
        const std::string copy =
            dir.file(".vorpelt-old-game.gb-" + std::to_string(file.st_ino) + "-Ab12Cd");
        write_bytes(copy, c.same_bytes ? now : OLD);
        // A copy of another file of that name (another inode) is none of this one's.
        write_bytes(dir.file(".vorpelt-old-game.gb-1-Ab12Cd"), OLD);
        const timespec times[2] = {file.st_atim, {file.st_mtim.tv_sec - c.copy_age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
        const CommandResult run = run_command("cd " + shell_quote(dir.path()) + " && " +
                                              shell_quote(SIM) + " --rom cart.gb -- -s game.gb");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.err, copy + ", kept by a save of game.gb that did not finish, " + c.said +
                               " game.gb\n");
        EXPECT_TRUE(read_bytes(dir.file("game.gb")) == CART);
        EXPECT_TRUE(std::filesystem::exists(copy));
        // A restore from such a file says so before the file goes into the cartridge.
        write_bytes(
            dir.file("ram.gb"),
            sim::make_rom({.title = "RESTORE", .cart_type = 0x03, .rom_code = 1, .ram_code = 2}));
        ASSERT_EQ(rename(dir.file("game.gb").c_str(), dir.file("game.sav").c_str()), 0);
        ASSERT_EQ(rename(copy.c_str(), dir.file(".vorpelt-old-game.sav-" +
                                                std::to_string(file.st_ino) + "-Ab12Cd")
                                           .c_str()),
                  0);
        const CommandResult restore = run_command("cd " + shell_quote(dir.path()) + " && " +
                                                  shell_quote(SIM) + " --rom ram.gb -- -r game");
        EXPECT_NE(restore.err.find(", kept by a save of game.sav that did not finish, "),
                  std::string::npos)
            << restore.err;
    }
}

}  // namespace
}  // namespace vorpelt::testing
