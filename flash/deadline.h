// SPDX-License-Identifier: MIT
// How long a flash chip may keep its busy status before the program gives up on it. The
// chips' own worst cases are far shorter; these only keep a silent chip from hanging a run.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace vorpelt {

inline constexpr uint32_t CHIP_ERASE_LIMIT_MS = 120000;
inline constexpr uint32_t BLOCK_ERASE_LIMIT_MS = 30000;
// One byte, one page or one write buffer.
inline constexpr uint32_t WRITE_LIMIT_MS = 50;

class Deadline {
  public:
    Deadline(Clock& clock, uint32_t limit_ms)
        : clock_(clock), start_(clock.millis()), limit_ms_(limit_ms) {}

    // Unsigned difference, so a clock that wraps during the wait still counts right.
    bool passed() { return clock_.millis() - start_ >= limit_ms_; }

  private:
    Clock& clock_;
    uint32_t start_;
    uint32_t limit_ms_;
};

}  // namespace vorpelt
