// SPDX-License-Identifier: MIT
// The wiring test inside a whole run on each interface: its text with scripted keys, and
// the state it leaves for the option after it.
#include <gtest/gtest.h>

#include "tests/scenario/interface_harness.h"
#include "tests/support/deliverable_programs.h"
#include "tests/unit/backend_harness.h"

namespace vorpelt::testing {
namespace {

struct Expected {
    std::string text;   // what -t prints after the start-up
    bool reaches_cart;  // the -a after it reads the cartridge
};

const ByInterface<Expected> EXPECTED{
    // The first wiring's test clears the enable latch, and nothing sets it again.
    {"lpt", {line_test_text(), false}},
    {"lptb", {line_test_text(), true}},
    // The card's data port is an input again after the test.
    {"io48", {line_test_text(), true}},
    {"io56", {line_test_text(), true}},
    {"xc", {"GB-Xchanger found at port 378\n\n\n\n\nno Testprocedure implemented !\n\n", true}}};

struct Case {
    std::string interface;
    Expected expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.interface;
}

std::vector<Case> every_interface() {
    std::vector<Case> cases;
    for (const Deliverable& row : DELIVERABLES) {
        const auto expected = EXPECTED.find(row.name);
        if (expected != EXPECTED.end()) cases.push_back({std::string(row.name), expected->second});
    }
    return cases;
}

TEST(LineTestInRun, EveryInterfaceHasItsExpectation) {
    EXPECT_EQ(unmatched_interfaces(EXPECTED), "");
}

class LineTestInRun : public ::testing::TestWithParam<Case> {};

TEST_P(LineTestInRun, LeavesTheInterfaceForTheNextOption) {
    const Case& c = GetParam();
    const Expected& e = c.expected;
    TempDir dir;
    write_plain_cart(dir);
    // Fourteen prompts, fourteen keys; none of them shows in the text.
    const SimRunResult run = run_sim(
        sim_args(c.interface, {"--rom", "cart.gb", "--keys", "abcdefghijklmn"}, {"-t", "-a"}),
        false, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    if (e.reaches_cart) {
        EXPECT_EQ(run.out, "\n" + e.text + plain_analysis());
    } else {
        ASSERT_EQ(run.out.rfind("\n" + e.text, 0), 0u) << run.out;
        EXPECT_EQ(run.out.find(PLAIN_TITLE), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, LineTestInRun, ::testing::ValuesIn(every_interface()),
                         [](const auto& param) { return param.param.interface; });

TEST(LineTestInRun, FirstWiringNeverSetsTheEnableLatchAgain) {
    TempDir dir;
    write_plain_cart(dir);
    const SimRunResult run = run_sim(
        {"--rom", "cart.gb", "--keys", "abcdefghijklmn", "--", "-t", "-s", "x"}, true, dir.path());
    // With the latch clear the cartridge answers nothing: its header reads as all ones,
    // whose ROM size no table holds, and the save ends without an image.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Unknown ROM size\n"), std::string::npos);
    EXPECT_FALSE(file_exists(dir.file("x.gb")));
    // The line test ends with the release's writes; data 1 under control 1 would set the
    // enable latch again.
    const std::string end =
        "W 0378 02\nW 037A 02\nW 037A 00\nW 037A 03\nW 037A 00\n"
        "W 0378 00\nW 037A 01\nW 037A 00\n";
    const std::size_t at = run.trace.find(end);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(run.trace.find("W 0378 01\nW 037A 01\n", at + end.size()), std::string::npos);
}

}  // namespace
}  // namespace vorpelt::testing
