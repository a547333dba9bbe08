// SPDX-License-Identifier: MIT
// -c through the whole program on a simulated 64in1 module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/expected_text.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

TEST(CombinedModule, SavesAllEightBlocksInOrder) {
    TempDir dir;
    // Every 16 KB bank of the module carries its own number in every byte pair, so a
    // block register written wrongly (4 for 8, say) puts the wrong bank in the file.
    std::vector<uint8_t> module(2097152);
    for (std::size_t i = 0; i < module.size(); ++i)
        module[i] = static_cast<uint8_t>(i % 2 == 0 ? i / 16384 : i / 7);
    write_bytes(dir.file("module.bin"), module);
    const SimRunResult run =
        run_sim({"--module64", "module.bin", "--", "-c", "combined"}, false, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string expected = "\n";
    for (int block = 0; block < 8; ++block)
        expected += "Block " + std::to_string(block) + "\n" + rom_walk_text("Reading", 1, 16);
    EXPECT_EQ(run.out, expected);
    EXPECT_TRUE(read_bytes(dir.file("combined.gb")) == module);
}

TEST(CombinedModule, AFileThatCannotBeWrittenEndsTheRunAndAnOldFileStays) {
    TempDir dir;
    write_bytes(dir.file("module.bin"), std::vector<uint8_t>(2097152, 0x42));
    const SimRunResult full =
        run_sim({"--module64", "module.bin", "--", "-c", "/dev/./full"}, false, dir.path());
    EXPECT_EQ(full.status, 1);
    const std::string error = "Error writing file /dev/./full\n";
    ASSERT_GE(full.out.size(), error.size());
    EXPECT_EQ(full.out.substr(full.out.size() - error.size()), error);

    // A second -c in the same run never gets to run: the first has ended it.
    write_bytes(dir.file("old.gb"), {1, 2, 3});
    const SimRunResult ended = run_sim(
        {"--module64", "module.bin", "--", "-c", "/dev/./full", "-c", "old"}, false, dir.path());
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(read_bytes(dir.file("old.gb")), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace vorpelt::testing
