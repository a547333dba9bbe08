// Where saved images go: a complete image replaces its target in one step, a failure
// leaves the target as it was, devices and pipes are written in place, links followed.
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

#include "tests/support/scripted_bus.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

const std::vector<uint8_t> OLD{'o', 'l', 'd'};

// Writes bytes through an OutputFile and commits it; the status of the end if the run
// ended, -1 if it went on.
int save(OperationBench& bench, const std::string& name, std::size_t bytes) {
    Context ctx = bench.ctx();
    try {
        OutputFile file(ctx, name);
        std::FILE* stream = file.stream();
        for (std::size_t i = 0; i < bytes; ++i)
            std::fputc(static_cast<int>(i & 0xFF), stream);
        file.commit();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return -1;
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
        OperationBench bench;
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
    OperationBench bench;
    Context ctx = bench.ctx();
    for (const char* name : {"kept.sav", "absent.sav"}) {
        OutputFile file(ctx, dir.file(name));
        file.commit();
    }
    EXPECT_EQ(read_bytes(dir.file("kept.sav")), OLD);
    EXPECT_FALSE(file_exists(dir.file("absent.sav")));
}

TEST(OutputFile, AWriteErrorOnADeviceEndsTheRunWithTheName) {
    OperationBench bench;
    EXPECT_EQ(save(bench, "/dev/./full", 10), 1);
    EXPECT_EQ(bench.out(), "Error writing file /dev/./full\n");
}

TEST(OutputFile, AWriteErrorLeavesTheExistingFileAsItWas) {
    // A file-size limit makes the image's writes fail as a full disk would.
    TempDir dir;
    write_bytes(dir.file("keep.gb"), OLD);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    OperationBench bench;
    const int status = save(bench, dir.file("keep.gb"), 20000);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(bench.out(), "Error writing file " + dir.file("keep.gb") + "\n");
    EXPECT_EQ(read_bytes(dir.file("keep.gb")), OLD);
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"keep.gb"});
}

TEST(OutputFile, ReadOnlyFolderOrFileIsRefusedAndKept) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    TempDir dir;
    mkdir(dir.file("locked").c_str(), 0755);
    write_bytes(dir.file("locked/keep.gb"), OLD);
    write_bytes(dir.file("protected.gb"), OLD);
    chmod(dir.file("protected.gb").c_str(), 0444);
    chmod(dir.file("locked").c_str(), 0555);
    OperationBench folder;
    EXPECT_EQ(save(folder, dir.file("locked/keep.gb"), 100), 1);
    EXPECT_EQ(folder.out(), "Error writing file " + dir.file("locked/keep.gb") + "\n");
    EXPECT_EQ(read_bytes(dir.file("locked/keep.gb")), OLD);
    OperationBench file;
    EXPECT_EQ(save(file, dir.file("protected.gb"), 100), 1);
    EXPECT_EQ(file.out(), "Error opening file " + dir.file("protected.gb") + "\n");
    EXPECT_EQ(read_bytes(dir.file("protected.gb")), OLD);
}

TEST(OutputFile, FolderOrMissingFolderAsTargetCannotBeOpened) {
    TempDir dir;
    for (const std::string& name : {dir.path(), dir.file("no/such.gb")}) {
        OperationBench bench;
        EXPECT_EQ(save(bench, name, 10), 1);
        EXPECT_EQ(bench.out(), "Error opening file " + name + "\n");
    }
}

TEST(OutputFile, ALinkIsFollowedAndItsTargetReplaced) {
    TempDir dir;
    mkdir(dir.file("real").c_str(), 0755);
    write_bytes(dir.file("real/target.gb"), OLD);
    ASSERT_EQ(symlink("real/target.gb", dir.file("link.gb").c_str()), 0);
    OperationBench bench;
    EXPECT_EQ(save(bench, dir.file("link.gb"), 300), -1);
    struct stat info {};
    lstat(dir.file("link.gb").c_str(), &info);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(read_bytes(dir.file("real/target.gb")).size(), 300u);
    EXPECT_EQ(folder_entries(dir.file("real")), std::vector<std::string>{"target.gb"});
}

TEST(OutputFile, DevicesAndPipesAreWrittenInPlace) {
    OperationBench null_device;
    EXPECT_EQ(save(null_device, "/dev/./null", 1000), -1);
    EXPECT_EQ(null_device.out(), "");

    TempDir dir;
    const std::string pipe = dir.file("pipe.gb");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::vector<uint8_t> received;
    std::thread reader([&] { received = read_bytes(pipe); });
    OperationBench fifo;
    EXPECT_EQ(save(fifo, pipe, 70000), -1);
    reader.join();
    EXPECT_EQ(received.size(), 70000u);
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"pipe.gb"});
}

}  // namespace
}  // namespace vorpelt::testing
