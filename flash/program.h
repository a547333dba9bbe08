#pragma once

#include <cstdio>

#include "frontend/context.h"

namespace vorpelt {

// Writes the image in file (at its start) into the flash cartridge; returns only on success.
void program_from_file(Context& ctx, std::FILE* file);

}  // namespace vorpelt
