// SPDX-License-Identifier: MIT
// Opening each interface through -l, on the simulated machine: which port or card
// address is used, what is printed, and whether the cartridge is then reached.
#include <gtest/gtest.h>

#include "tests/scenario/interface_harness.h"

namespace vorpelt::testing {
namespace {

struct OpenCase {
    const char* name;
    const char* interface;
    std::vector<std::string> sim_options;
    std::vector<std::string> program_options;  // -a follows them
    std::string message;                       // printed by the opening(s)
    bool reaches_cart;                         // -a then shows the cartridge
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class InterfaceOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(InterfaceOpen, SelectsThePortOrCardAndSaysSo) {
    const OpenCase& c = GetParam();
    TempDir dir;
    write_plain_cart(dir);
    std::vector<std::string> sim_options{"--rom", "cart.gb"};
    sim_options.insert(sim_options.end(), c.sim_options.begin(), c.sim_options.end());
    std::vector<std::string> options = c.program_options;
    options.emplace_back("-a");
    const SimRunResult run =
        run_sim(sim_args(c.interface, sim_options, options), false, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.rfind("\n" + c.message, 0), 0u) << run.out;
    const std::string analysis = run.out.substr(1 + c.message.size());
    if (c.reaches_cart) {
        EXPECT_EQ(analysis, plain_analysis());
    } else {
        EXPECT_EQ(analysis.find(PLAIN_TITLE), std::string::npos) << analysis;
    }
}

const std::vector<std::string> PORT2{"--lpt", "2=0x278"};

INSTANTIATE_TEST_SUITE_P(
    Deliverables, InterfaceOpen,
    ::testing::Values(
        OpenCase{"lpt_port2",
                 "lpt",
                 {"--lpt", "2=0x278", "--attach", "2"},
                 {"-l", "2"},
                 "Parallel port 2 is located at 278-27A\n",
                 true},
        OpenCase{"lptb_port1", "lptb", {}, {"-l", "1"}, "", true},
        OpenCase{"lptb_port2",
                 "lptb",
                 {"--lpt", "2=0x278", "--attach", "2"},
                 {"-l", "2"},
                 "Parallel port 2 is located at 278-27A\n",
                 true},
        // The reader hangs on port 1; the program moves to port 2.
        OpenCase{"lptb_elsewhere",
                 "lptb",
                 PORT2,
                 {"-l", "2"},
                 "Parallel port 2 is located at 278-27A\n",
                 false},
        OpenCase{"io48_default", "io48", {}, {"-l", "1"}, "", true},
        OpenCase{"io48_zero",
                 "io48",
                 {"--card-base", "0x310"},
                 {"-l", "0"},
                 "Address of IO-48 programming card = 310 hex\n",
                 true},
        OpenCase{"io48_two", "io48", {"--card-base", "0x310"}, {"-l", "2"}, "", true},
        OpenCase{"io48_card_at_default",
                 "io48",
                 {},
                 {"-l", "0"},
                 "Address of IO-48 programming card = 310 hex\n",
                 false},
        OpenCase{"io56_default", "io56", {}, {"-l", "1"}, "", true},
        OpenCase{"io56_zero",
                 "io56",
                 {"--card-base", "0x310"},
                 {"-l", "0"},
                 "Address of IO-56 programming card = 310 hex\n",
                 true},
        OpenCase{"io56_two", "io56", {}, {"-l", "2"}, "", false},
        OpenCase{"xc_epp", "xc", {}, {}, "GB-Xchanger found at port 378\n\n", true},
        OpenCase{
            "xc_spp", "xc", {"--xc-mode", "spp"}, {}, "GB-Xchanger found at port 378\n\n", true},
        // Announced at start-up and again at every opening; the mode is probed anew.
        OpenCase{"xc_reopened",
                 "xc",
                 {"--xc-mode", "spp"},
                 {"-l", "1"},
                 "GB-Xchanger found at port 378\n\nGB-Xchanger found at port 378\n\n",
                 true}),
    [](const auto& param) { return std::string(param.param.name); });

// No enable latch: the run's first writes are the MBC reset's, its last the rest state.
TEST(SecondWiringRun, StartsWithTheMbcResetAndEndsAtRest) {
    TempDir dir;
    write_plain_cart(dir);
    const SimRunResult run =
        run_sim(sim_args("lptb", {"--rom", "cart.gb"}, {"-a"}), true, dir.path());
    EXPECT_EQ(run.status, 0);
    // cart_write_byte(0, 0x6000): data latch, A8-A15, A0-A7, then the WR pulse.
    EXPECT_EQ(run.trace.rfind("W 0378 00\nW 037A 02\nW 037A 00\nW 0378 60\nW 037A 08\n", 0), 0u);
    const std::string rest = "W 0378 00\nW 037A 03\n";
    ASSERT_GE(run.trace.size(), rest.size());
    EXPECT_EQ(run.trace.substr(run.trace.size() - rest.size()), rest);
}

struct FailCase {
    const char* name;
    const char* interface;
    std::vector<std::string> sim_options;
    std::vector<std::string> program_options;
    std::string out;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class InterfaceOpenFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(InterfaceOpenFails, EndsWithStatusOneAndItsMessage) {
    const FailCase& c = GetParam();
    TempDir dir;
    write_plain_cart(dir);
    std::vector<std::string> sim_options{"--rom", "cart.gb"};
    sim_options.insert(sim_options.end(), c.sim_options.begin(), c.sim_options.end());
    const SimRunResult run =
        run_sim(sim_args(c.interface, sim_options, c.program_options), false, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Deliverables, InterfaceOpenFails,
    ::testing::Values(
        FailCase{"lptb_no_port",
                 "lptb",
                 {"--lpt", "1=0"},
                 {"-a"},
                 "\nCan't find address of parallel port 1...\n"},
        FailCase{"xc_no_port",
                 "xc",
                 {"--lpt", "1=0"},
                 {"-a"},
                 "\nCan't find address of SPP/EPP parallel port 1...\n"},
        FailCase{
            "xc_absent", "xc", {"--xc-mode", "none"}, {"-a"}, "\n\nNo GB-Xchanger present !\a\n\n"},
        // Whatever port 1 answered, a silent port 2 ends the run.
        FailCase{"xc_second_port_silent",
                 "xc",
                 {"--lpt", "2=0x278"},
                 {"-l", "2", "-a"},
                 "\nGB-Xchanger found at port 378\n\n\nNo GB-Xchanger present !\a\n\n"},
        FailCase{"xc_second_port_missing",
                 "xc",
                 {},
                 {"-l", "3", "-a"},
                 "\nGB-Xchanger found at port 378\n\n"
                 "Can't find address of SPP/EPP parallel port 3...\n"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorpelt::testing
