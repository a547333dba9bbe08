// SPDX-License-Identifier: MIT
// vorpelt-sim's own command line: what it accepts, and that anything else is refused
// before the machine runs.
#include "programs/sim/sim_options.h"

#include <gtest/gtest.h>

#include "tests/support/sim_run.h"

namespace vorpelt::simhost {
namespace {

bool parse(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
    std::vector<const char*> argv{"vorpelt-sim"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parse_sim_options(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(SimOptions, AcceptsTheDocumentedOptions) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--interface", "lptb",
                       "--lpt",       "2=0x278",
                       "--lpt",       "1=0",
                       "--attach",    "2",
                       "--rom",       "g.gb",
                       "--mapper",    "mbc5",
                       "--sram",      "g.sav",
                       "--rtc",       "23:59:58:511",
                       "--fault",     "pull-after:100",
                       "--fault",     "erase-fail",
                       "--keys",      "abc",
                       "--trace",     "t.txt",
                       "--hw-time",   "--",
                       "-s",          "x"},
                      options, error))
        << error;
    EXPECT_EQ(options.interface, "lptb");
    EXPECT_EQ(options.lpt[0], 0);
    EXPECT_EQ(options.lpt[1], 0x278);
    EXPECT_EQ(options.attach, 2);
    EXPECT_EQ(options.mapper, "mbc5");
    EXPECT_EQ((*options.rtc)[3], 511u);
    ASSERT_EQ(options.faults.size(), 2u);
    EXPECT_EQ(options.faults[0].arg, 100u);
    EXPECT_TRUE(options.hw_time);
    EXPECT_EQ(options.program_args, (std::vector<std::string>{"vorpelt-lptb", "-s", "x"}));
}

TEST(SimOptions, RefusesUnknownOptionsAndBadValues) {
    const std::vector<std::vector<std::string>> bad{
        {"--bogus"},
        {"--interface", "usb"},
        {"--interface"},
        {"--lpt", "5=0x378"},
        {"--lpt", "0=0x378"},
        {"--lpt", "1:0x378"},
        {"--lpt", "1=0x10000"},
        {"--lpt", "1=378h"},
        {"--attach", "0"},
        {"--mapper", "mbc7"},
        {"--rtc", "24:00:00:0"},
        {"--rtc", "1:2:3"},
        {"--rtc", "1:2:3:512"},
        {"--flash", "AM29F999"},
        {"--we", "cs"},
        {"--nintendo-flash", "3"},
        {"--xc-mode", "ecp"},
        {"--fault", "melt"},
        {"--fault", "stuck-byte"},
        {"--fault", "never-ready:5"},
        {"--fault", "pull-after:-1"},
        {"--rom", "a.gb", "--no-cart"},
        {"--flash", "AM29F040", "--nintendo-flash", "1"},
        {"-a"},
    };
    for (const auto& args : bad) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimOptions, BadOptionEndsWithStatusTwoBeforeAnythingRuns) {
    const testing::SimRunResult run = testing::run_sim({"--interface", "usb", "--", "-a"}, true);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.trace, "");
}

TEST(SimOptions, WithoutSeparatorTheProgramRunsWithNoOptions) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--no-cart"}, options, error));
    EXPECT_EQ(options.program_args, (std::vector<std::string>{"vorpelt-lpt"}));
}

}  // namespace
}  // namespace vorpelt::simhost
