// SPDX-License-Identifier: MIT
// Programming one ROM image from a file into a flash cartridge.
#pragma once

#include <cstdio>

#include "run/context.h"

namespace vorpelt {

// Identifies the chip, erases it (block-wise on Nintendo's cartridges; the whole chip for
// the first image of a multicartridge) and writes the image in file from its start.
// Returns only when the whole image is written; every failure ends the run.
void program_from_file(Context& ctx, std::FILE* file);

}  // namespace vorpelt
