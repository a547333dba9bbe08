// SPDX-License-Identifier: MIT
// Opening each interface through -l, on the simulated machine: which port or card
// address is used, what is printed, and whether the cartridge is then reached.
#include <gtest/gtest.h>

#include "tests/scenario/interface_harness.h"
#include "tests/support/deliverable_programs.h"

namespace vorpelt::testing {
namespace {

struct OpenCase {
    std::string name;  // after the interface's
    std::string interface;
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

// Appends the row's own cases, each named and run for its interface.
template <class Case>
void add_cases_of(const Deliverable& row, std::vector<Case> own, std::vector<Case>& cases) {
    for (Case& c : own) {
        c.interface = row.name;
        c.name = c.interface + "_" + c.name;
        cases.push_back(std::move(c));
    }
}

bool on_parallel_port(const Deliverable& row) {
    return row.port == PortKind::PARALLEL_PORT;
}
bool is_card(const Deliverable& row) {
    return row.port == PortKind::IO_CARD;
}

const std::vector<std::string> PORT2{"--lpt", "2=0x278"};

// Each program on a parallel port has openings of its own; the interface is the key's.
const ByInterface<std::vector<OpenCase>> PORT_OPENINGS{
    {"lpt",
     {{"port2",
       "",
       {"--lpt", "2=0x278", "--attach", "2"},
       {"-l", "2"},
       "Parallel port 2 is located at 278-27A\n",
       true}}},
    {"lptb",
     {{"port1", "", {}, {"-l", "1"}, "", true},
      {"port2",
       "",
       {"--lpt", "2=0x278", "--attach", "2"},
       {"-l", "2"},
       "Parallel port 2 is located at 278-27A\n",
       true},
      // The reader hangs on port 1; the program moves to port 2.
      {"elsewhere", "", PORT2, {"-l", "2"}, "Parallel port 2 is located at 278-27A\n", false}}},
    {"xc",
     {{"epp", "", {}, {}, "GB-Xchanger found at port 378\n\n", true},
      {"spp", "", {"--xc-mode", "spp"}, {}, "GB-Xchanger found at port 378\n\n", true},
      // Announced at start-up and again at every opening; the mode is probed anew.
      {"reopened",
       "",
       {"--xc-mode", "spp"},
       {"-l", "1"},
       "GB-Xchanger found at port 378\n\nGB-Xchanger found at port 378\n\n",
       true}}}};

// What -l 0 prints on each card.
const ByInterface<std::string> CARD_ZERO_MESSAGES{
    {"io48", "Address of IO-48 programming card = 310 hex\n"},
    {"io56", "Address of IO-56 programming card = 310 hex\n"}};

// Every card opens alike: -l 1 selects the card at its default base, any other value the
// one at 0x310, and only -l 0 says so.
std::vector<OpenCase> card_openings(const std::string& zero_message) {
    const std::vector<std::string> moved{"--card-base", "0x310"};
    return {{"default", "", {}, {"-l", "1"}, "", true},
            {"default_moved", "", moved, {"-l", "1"}, "", false},
            {"zero", "", moved, {"-l", "0"}, zero_message, true},
            {"card_at_default", "", {}, {"-l", "0"}, zero_message, false},
            {"two", "", moved, {"-l", "2"}, "", true},
            {"two_card_at_default", "", {}, {"-l", "2"}, "", false}};
}

std::vector<OpenCase> every_opening() {
    std::vector<OpenCase> cases;
    for (const Deliverable& row : DELIVERABLES) {
        std::vector<OpenCase> own;
        if (const auto port = PORT_OPENINGS.find(row.name); port != PORT_OPENINGS.end())
            own = port->second;
        if (const auto card = CARD_ZERO_MESSAGES.find(row.name); card != CARD_ZERO_MESSAGES.end())
            own = card_openings(card->second);
        add_cases_of(row, std::move(own), cases);
    }
    return cases;
}

TEST(InterfaceOpenTables, EveryInterfaceHasItsOpenings) {
    EXPECT_EQ(unmatched_interfaces(PORT_OPENINGS, on_parallel_port), "");
    EXPECT_EQ(unmatched_interfaces(CARD_ZERO_MESSAGES, is_card), "");
}

INSTANTIATE_TEST_SUITE_P(Deliverables, InterfaceOpen, ::testing::ValuesIn(every_opening()),
                         [](const auto& param) { return param.param.name; });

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
    std::string name;  // after the interface's
    std::string interface;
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

// Only an opening on a parallel port can fail: a card is taken at its address unasked.
const ByInterface<std::vector<FailCase>> FAILED_OPENINGS{
    {"lpt",
     {{"no_port", "", {"--lpt", "1=0"}, {"-a"}, "\nCan't find address of parallel port 1...\n"}}},
    {"lptb",
     {{"no_port", "", {"--lpt", "1=0"}, {"-a"}, "\nCan't find address of parallel port 1...\n"}}},
    {"xc",
     {{"no_port",
       "",
       {"--lpt", "1=0"},
       {"-a"},
       "\nCan't find address of SPP/EPP parallel port 1...\n"},
      {"absent", "", {"--xc-mode", "none"}, {"-a"}, "\n\nNo GB-Xchanger present !\a\n\n"},
      // Whatever port 1 answered, a silent port 2 ends the run.
      {"second_port_silent",
       "",
       {"--lpt", "2=0x278"},
       {"-l", "2", "-a"},
       "\nGB-Xchanger found at port 378\n\n\nNo GB-Xchanger present !\a\n\n"},
      {"second_port_missing",
       "",
       {},
       {"-l", "3", "-a"},
       "\nGB-Xchanger found at port 378\n\n"
       "Can't find address of SPP/EPP parallel port 3...\n"}}}};

std::vector<FailCase> every_failed_opening() {
    std::vector<FailCase> cases;
    for (const Deliverable& row : DELIVERABLES) {
        const auto own = FAILED_OPENINGS.find(row.name);
        if (own != FAILED_OPENINGS.end()) add_cases_of(row, own->second, cases);
    }
    return cases;
}

TEST(InterfaceOpenTables, EveryParallelPortHasItsFailures) {
    EXPECT_EQ(unmatched_interfaces(FAILED_OPENINGS, on_parallel_port), "");
}

INSTANTIATE_TEST_SUITE_P(Deliverables, InterfaceOpenFails,
                         ::testing::ValuesIn(every_failed_opening()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace vorpelt::testing
