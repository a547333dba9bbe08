// SPDX-License-Identifier: MIT
// Virtual time of the simulated machine, in nanoseconds. Everything that takes time on
// real hardware (port cycles, delay loops, flash algorithms, the MBC3 clock) reads it.
#pragma once

#include <cstdint>

namespace vorpelt::sim {

struct SimClock {
    uint64_t now_ns = 0;
};

}  // namespace vorpelt::sim
