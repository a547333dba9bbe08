// SPDX-License-Identifier: MIT
// -s and -v: the cartridge's ROM saved into a file, or compared with one, bank by bank
// through its bank controller.
#pragma once

#include <cstdio>

#include "cartinfo/code_tables.h"
#include "run/context.h"

namespace vorpelt {

void save_rom(Context& ctx, std::FILE* file, MbcKind kind, int16_t rom_kb);
// Returns only when the whole ROM matched the file.
void verify_rom(Context& ctx, std::FILE* file, MbcKind kind, int16_t rom_kb);

}  // namespace vorpelt
