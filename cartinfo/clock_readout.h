// SPDX-License-Identifier: MIT
// The MBC3 real-time clock, latched and shown as one line.
#pragma once

#include "run/context.h"

namespace vorpelt {

// The values the "Cartridge time" line shows.
struct ClockReading {
    int hours;
    int minutes;
    int seconds;
    int day;
};

// Latches the clock of the cartridge in the reader, prints its "Cartridge time" line and
// returns what it showed; leaves the latch, RAM bank and RAM enable registers at 0.
ClockReading show_clock(Context& ctx);

}  // namespace vorpelt
