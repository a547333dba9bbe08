// Start-up, usage and the end of a run, through the whole program on the simulated machine.
#include <gtest/gtest.h>

#include "tests/support/sim_run.h"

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

}  // namespace
}  // namespace vorpelt::testing
