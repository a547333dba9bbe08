// SPDX-License-Identifier: MIT
// The wiring test on the second-wiring reader: the first wiring's states, except that
// this reader goes from the write state straight into the next state (no idle between
// the data line levels, none after the RD check) and is left in its rest state.
#include "bus/line_test.h"
#include "bus/lpt/lpt_line_writes.h"
#include "bus/lptb/lptb_backend.h"

namespace vorpelt {
namespace {

using lpt_line::control;
using lpt_line::data;

// Low state, high state, closing writes; one row per section.
constexpr LineTestTable LPTB_LINE_TEST = {{
    {{data(0), control(9), control(0), control(8), control(0), control(2), control(0), control(3)},
     {data(0xFF), control(2), control(0), control(3)},
     {}},
    {{data(0), control(9), control(0)}, {data(0xFF), control(9), control(0)}, {}},
    {{data(0), control(8), control(0)}, {data(0xFF), control(8), control(0)}, {}},
    {{control(4)}, {control(0)}, {}},
    {{control(0)}, {control(3)}, {}},
    {{data(1), control(2), control(0), control(3)}, {control(0)}, {}},
    {{data(2), control(2), control(0), control(3)}, {control(0)}, {}},
}};

// The same writes as the release: the rest state.
constexpr PortWrites LPTB_LINE_TEST_END = {data(0), control(3)};

}  // namespace

void run_lptb_line_test(Console& console, Platform& platform, const PortWriter& write) {
    run_line_test(console, platform, LPTB_LINE_TEST, LPTB_LINE_TEST_END, write);
}

}  // namespace vorpelt
