// SPDX-License-Identifier: MIT
// Which flash chip sits on the cartridge, how its write enable is wired and how large it is.
#pragma once

#include "flash/chip_tables.h"
#include "run/context.h"

namespace vorpelt {

// Sends the identifier command in the four known ways until one yields a known
// manufacturer, prints the manufacturer and device lines, may switch the new programming
// mode on, and returns the chip's code (0 for a device the table does not hold). An
// unsupported manufacturer or device ends the run.
FlashChipCode identify_flash(Context& ctx);

}  // namespace vorpelt
