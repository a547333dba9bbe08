// SPDX-License-Identifier: MIT
// Writing an image byte by byte into the program's own flash cartridges.
#pragma once

#include <cstdio>

#include "flash/chip_tables.h"
#include "run/context.h"

namespace vorpelt {

// Checks the image against the chip, erases the chip for the first image, and programs
// every byte with its poll. Ends the run on any failure.
void program_own_flash(Context& ctx, std::FILE* file, FlashChipCode chip);

}  // namespace vorpelt
