// SPDX-License-Identifier: MIT
// The wiring test on the first-wiring reader: every line group is reached through the
// latches, so each state loads them and then holds the write state or a CS level.
#include "bus/line_test.h"
#include "bus/lpt/lpt_backend.h"
#include "bus/lpt/lpt_line_writes.h"

namespace vorpelt {
namespace {

using lpt_line::control;
using lpt_line::data;

// Low state, high state, closing writes; one row per section.
constexpr LineTestTable LPT_LINE_TEST = {{
    {{data(0), control(9), control(0), control(8), control(0), control(2), control(0), control(3)},
     {control(0), data(0xFF), control(2), control(0), control(3)},
     {control(0)}},
    {{data(0), control(9), control(0)}, {data(0xFF), control(9), control(0)}, {}},
    {{data(0), control(8), control(0)}, {data(0xFF), control(8), control(0)}, {}},
    {{control(4)}, {control(0)}, {}},
    {{control(0)}, {control(3)}, {control(0)}},
    {{data(1), control(2), control(0), control(3)}, {control(0)}, {}},
    {{data(2), control(2), control(0), control(3)}, {control(0)}, {}},
}};

// The same writes as the release: the enable latch is cleared for whatever follows.
constexpr PortWrites LPT_LINE_TEST_END = {data(0), control(1), control(0)};

}  // namespace

void run_lpt_line_test(Console& console, Platform& platform, const PortWriter& write) {
    run_line_test(console, platform, LPT_LINE_TEST, LPT_LINE_TEST_END, write);
}

}  // namespace vorpelt
