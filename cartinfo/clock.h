// SPDX-License-Identifier: MIT
// The MBC3 real-time clock, latched and shown as one line.
#pragma once

#include "run/context.h"

namespace vorpelt {

// Latches the clock of the cartridge in the reader and prints its "Cartridge time" line;
// leaves the latch, RAM bank and RAM enable registers at 0.
void show_clock(Context& ctx);

}  // namespace vorpelt
