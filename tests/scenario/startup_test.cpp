// SPDX-License-Identifier: MIT
// Start-up, usage and the end of a run, through the whole program on the simulated machine.
#include <gtest/gtest.h>

#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

TEST(Startup, NoArgumentsPrintsUsageWithoutTouchingAPort) {
    const SimRunResult run = run_sim({"--"}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, std::string("\n") + USAGE_LPT);
    EXPECT_EQ(run.trace, "");
}

TEST(Startup, BareFileNamePrintsUsageAfterStartUp) {
    const SimRunResult run = run_sim({"--", "game.gb"}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, std::string("\n") + USAGE_LPT);
    // The start-up sequence ran (enable latch set), and the abort cleared the latch.
    EXPECT_EQ(run.trace.rfind("W 0378 01\nW 037A 01\nW 037A 00\n", 0), 0u);
    EXPECT_NE(run.trace.find("W 0378 00\nW 037A 01\nW 037A 00\n"), std::string::npos);
    const std::string tail = "W 0378 00\nW 037A 01\nW 037A 00\n";
    EXPECT_EQ(run.trace.substr(run.trace.size() - tail.size()), tail);
}

TEST(Startup, OptionsOnlyRunEndsWithStatusZero) {
    const SimRunResult run = run_sim({"--", "-w", "10", "-e", "3"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n");
}

TEST(Startup, UpperCaseOptionAloneAnalysesTheCartridge) {
    const SimRunResult run = run_sim({"--", "-A"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("\nGame name     : VORPELT DEMO\nLicencee      : Nintendo\n", 0), 0u);
}

// -o takes the next argument whatever it is: "-b" reads as fill byte 0, and the "x"
// after it is then no option.
TEST(Startup, FillByteSwallowsTheNextOption) {
    TempDir dir;
    write_bytes(dir.file("cart.sav"), std::vector<uint8_t>(32768, 0x5A));
    const SimRunResult run =
        run_sim({"--sram", "cart.sav", "--", "-o", "-b", "x"}, false, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Writing bank 3\n"), std::string::npos);
    const std::string usage = USAGE_LPT;
    ASSERT_GE(run.out.size(), usage.size());
    EXPECT_EQ(run.out.substr(run.out.size() - usage.size()), usage);
    EXPECT_EQ(read_bytes(dir.file("cart.sav")), std::vector<uint8_t>(32768, 0));
    EXPECT_FALSE(file_exists(dir.file("x.sav")));
}

}  // namespace
}  // namespace vorpelt::testing
