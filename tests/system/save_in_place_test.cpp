// SPDX-License-Identifier: MIT
// Saves written in place (through a link, over a file with other names, over a file
// mounted on its name) on real file systems: ext2 on a loop device, which claims no space
// ahead and fills up, and a FUSE file system made to fail writes. Whatever fails, the
// file holds all of its old bytes or all of the new ones, and the message says which.
// Mounting needs root, as CI has; the saves themselves run as an unprivileged user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/build_paths.h"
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

bool wait_for(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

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

// A small ext2 file system on a loop device, unmounted however the test ends.
class Ext2Mount {
  public:
    Ext2Mount(const TempDir& dir, int kilobytes) : point_(dir.file("ext2")) {
        const std::string image = dir.file("ext2.img");
        std::filesystem::create_directory(point_);
        const CommandResult made =
            run_command("truncate -s " + std::to_string(kilobytes) + "K " + shell_quote(image) +
                        " && mkfs.ext2 -q -F " + shell_quote(image) + " && mount -o loop " +
                        shell_quote(image) + " " + shell_quote(point_) + " && chmod 0777 " +
                        shell_quote(point_));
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
        mounted_ = wait_for([this] { return is_mount_point(point_); });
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
    const std::string hold = folder.dir.file("hold");
    ASSERT_EQ(mkfifo(hold.c_str(), 0600), 0);
    FaultyMount fuse(folder.dir, {"--hold-writes=" + hold, "--log=" + log});
    ASSERT_TRUE(fuse.mounted());
    link_old_save(fuse, folder);
    ASSERT_EQ(truncate(log.c_str(), 0), 0);  // the old contents' own writes
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.dir.path().c_str()) != 0) _exit(120);
        execl(SIM.c_str(), SIM.c_str(), "--rom", "cart.gb", "--", "-s", "link.gb",
              static_cast<char*>(nullptr));
        _exit(121);
    }
    // Each of the run's writes is held once it has begun, and let go one by one until the
    // image's first write to the file itself (after the copy's) is the one held.
    const int go = open(hold.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(go, 0);
    for (std::size_t held = 1;; ++held) {
        std::string writes;
        ASSERT_TRUE(wait_for([&] {
            writes = read_text(log);
            return static_cast<std::size_t>(std::count(writes.begin(), writes.end(), '\n')) >= held;
        })) << writes;
        if (writes.ends_with("/game.gb 0\n")) break;
        ASSERT_EQ(write(go, "w", 1), 1);
    }
    kill(child, SIGTERM);
    // The rest of the run's writes go on.
    const std::string all(4096, 'w');
    ASSERT_EQ(write(go, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    close(go);
    int status = 0;
    waitpid(child, &status, 0);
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

}  // namespace
}  // namespace vorpelt::testing
