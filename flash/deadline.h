// SPDX-License-Identifier: MIT
// How long a flash chip may keep its busy status before the program gives up on it: past
// the slowest chip's worst case, so that a healthy chip is never reported as failed, yet
// a silent chip cannot hang a run. A chip erase is polled without knowing the chip (-e
// does not identify it), so its bound outlasts the slowest chip erase of any supported
// chip, with a quarter more for margin: 512 s on the 32-Mbit Am29F032B. Its own sheet's
// table was not found, so that is its 64 sectors at the Am29F040B sheet's 8 s sector
// erase maximum; the slowest figure its own maker gives is the Am29F040B's 64 s, and
// the early Am29F040's 120 s comes from public notes. The sheets' erase times leave out
// the programming of every byte to 00h that comes first: on the 4 MB chip 29 s at the
// typical 7 us a byte, 88 s at three times that (the maximum AMD's Am29LV040B table
// gives for programming a whole chip is three times the typical); 600 s in all still
// ends inside the bound.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace vorpelt {

inline constexpr uint32_t CHIP_ERASE_LIMIT_MS = 640000;
inline constexpr uint32_t BLOCK_ERASE_LIMIT_MS = 30000;
// One byte, one page or one write buffer.
inline constexpr uint32_t WRITE_LIMIT_MS = 50;

class Deadline {
  public:
    Deadline(Clock& clock, uint32_t limit_ms)
        : clock_(clock), start_(clock.millis()), limit_ms_(limit_ms) {}

    // Called once per poll. A poll is a few bus cycles and a look at the clock may cost as
    // much as they do, so the clock is read on every CLOCK_EVERY-th call only: the bound
    // is then late by that many polls at most, well under a millisecond on any bus.
    // Unsigned difference, so a clock that wraps during the wait still counts right.
    bool passed() {
        if (++calls_ % CLOCK_EVERY != 0) return false;
        return clock_.millis() - start_ >= limit_ms_;
    }

  private:
    static constexpr uint32_t CLOCK_EVERY = 64;

    Clock& clock_;
    uint32_t start_;
    uint32_t limit_ms_;
    uint32_t calls_ = 0;
};

}  // namespace vorpelt
