// SPDX-License-Identifier: MIT
// Chip erase of the program's own flash cartridges, in the command set that
// new_programming_mode selects.
#pragma once

#include <cstdint>

#include "run/context.h"

namespace vorpelt {

// Prints "Erasing GameBoy cartridge..." and its outcome; 1 on success, 0 on failure (the
// chip's time-out flag, or no answer within the chip-erase limit). The caller ends the run
// on 0.
uint8_t erase_flash_cart(Context& ctx);

}  // namespace vorpelt
