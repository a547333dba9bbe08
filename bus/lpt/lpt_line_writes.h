// SPDX-License-Identifier: MIT
// The port writes of the readers' wiring tests, as their tables spell them: both wirings
// drive the same data and control registers.
#pragma once

#include <cstdint>

#include "bus/line_test.h"

namespace vorpelt::lpt_line {

constexpr PortWrite data(uint8_t value) {
    return {0, value};
}
constexpr PortWrite control(uint8_t value) {
    return {2, value};
}

}  // namespace vorpelt::lpt_line
