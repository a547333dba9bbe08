// SPDX-License-Identifier: MIT
// The simulated PC's access counts: hooks that wait for their own counts, and a run cut by
// a budget of accesses ending as an interrupted run does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"
#include "sim/pc/sim_pc.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

TEST(SimPcAccessHooks, EachHookFiresOnceAtItsOwnCount) {
    sim::SimPc pc;
    std::vector<int> fired;
    pc.on_access_count(5, [&] { fired.push_back(5); });
    pc.on_access_count(2, [&] { fired.push_back(2); });
    pc.on_access_count(5, [&] { fired.push_back(50); });
    for (int i = 0; i < 3; ++i)
        pc.port_out(0x80, 0);
    EXPECT_EQ(fired, (std::vector<int>{2}));
    for (int i = 0; i < 10; ++i)
        pc.port_in(0x80);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], 2);
}

// The run is cut in the middle of a save: it ends with status 1, and the save's temporary
// file goes with it, the target never made.
TEST(SimPcAccessHooks, ABudgetCutsTheRunAsAnInterruption) {
    TempDir dir;
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    simhost::SimOptions options;
    options.program_args = {"vorpelt-lpt", "-s", "out"};
    options.keys = "";
    options.access_budget = 200000;
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    const int status = simhost::run_simulation(options, sink, sink);
    std::fclose(sink);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::filesystem::current_path(saved);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(names.empty()) << names.front();
}

}  // namespace
}  // namespace vorpelt::testing
