// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace vorpelt {

// Busy-waits until the clock has reached now + milliseconds.
void wait_ms(Clock& clock, int32_t milliseconds);

}  // namespace vorpelt
