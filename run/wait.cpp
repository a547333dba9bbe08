// SPDX-License-Identifier: MIT
#include "run/wait.h"

namespace vorpelt {

void wait_ms(Clock& clock, int32_t milliseconds) {
    // Wide arithmetic: a target past the 32-bit clock's end must not wrap into the past.
    const int64_t target = int64_t{clock.millis()} + milliseconds;
    while (int64_t{clock.millis()} < target) {
    }
}

}  // namespace vorpelt
