// SPDX-License-Identifier: MIT
#include "run/wait.h"

namespace vorpelt {

void wait_ms(Clock& clock, int32_t milliseconds) {
    // Wide arithmetic: a target past the 32-bit clock's end must not wrap into the past.
    clock.wait_until(int64_t{clock.millis()} + milliseconds);
}

}  // namespace vorpelt
