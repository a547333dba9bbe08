// SPDX-License-Identifier: MIT
// A wait measured on the machine's clock, not in loop passes, so that it is as long on any
// PC: the cartridge's settling time after the reset at start-up.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace vorpelt {

// Busy-waits until the clock has reached now + milliseconds.
void wait_ms(Clock& clock, int32_t milliseconds);

}  // namespace vorpelt
