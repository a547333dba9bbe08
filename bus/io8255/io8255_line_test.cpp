// SPDX-License-Identifier: MIT
// The wiring test on the 8255 cards: all three ports of the first 8255 become outputs,
// and the control lines are flipped one bit at a time through the second 8255.
#include "bus/io8255/io8255_backend.h"
#include "bus/line_test.h"

namespace vorpelt {
namespace {

using B = Io8255Values;

constexpr PortWrite at(uint16_t offset, uint8_t value) {
    return {static_cast<uint8_t>(offset), value};
}

// Low state, high state, closing writes; one row per section.
constexpr LineTestTable IO8255_LINE_TEST = {{
    {{at(B::PORT_MODE, B::MODE_DATA_OUT), at(B::PORT_DATA, 0), at(B::PORT_ADDR_LOW, 0),
      at(B::PORT_ADDR_HIGH, 0)},
     {at(B::PORT_DATA, 0xFF)},
     {}},
    {{at(B::PORT_ADDR_LOW, 0)}, {at(B::PORT_ADDR_LOW, 0xFF)}, {}},
    {{at(B::PORT_ADDR_HIGH, 0)}, {at(B::PORT_ADDR_HIGH, 0xFF)}, {}},
    {{at(B::PORT_LINE_BIT, B::CS_ASSERT)}, {at(B::PORT_LINE_BIT, B::CS_RELEASE)}, {}},
    {{at(B::PORT_LINE_BIT, B::RD_ASSERT)}, {at(B::PORT_LINE_BIT, B::RD_RELEASE)}, {}},
    {{at(B::PORT_LINE_BIT, B::WR_ASSERT)}, {at(B::PORT_LINE_BIT, B::WR_RELEASE)}, {}},
    {{at(B::PORT_LINE_BIT, B::VIN_ASSERT)}, {at(B::PORT_LINE_BIT, B::VIN_RELEASE)}, {}},
}};

// Every line released and the data port reading again, as after any other operation.
constexpr PortWrites IO8255_LINE_TEST_END = {at(B::PORT_LINES, B::LINES_RELEASED),
                                             at(B::PORT_MODE, B::MODE_DATA_IN)};

}  // namespace

void run_io8255_line_test(Console& console, Platform& platform, const PortWriter& write) {
    run_line_test(console, platform, IO8255_LINE_TEST, IO8255_LINE_TEST_END, write);
}

}  // namespace vorpelt
