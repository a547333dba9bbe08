// SPDX-License-Identifier: MIT
// The battery RAM: -b backs it up into a file, -r restores it from one, -f compares it
// with one and -o overwrites it with one byte, bank by bank through the bank controller.
#pragma once

#include <cstdio>

#include "cartinfo/code_tables.h"
#include "run/context.h"

namespace vorpelt {

// True when it wrote an image; a header without RAM gives none, and an earlier backup of
// that name is then to stay as it is.
bool sram_backup(Context& ctx, std::FILE* file, SaveKind kind, int16_t ram_kb);
void sram_restore(Context& ctx, std::FILE* file, SaveKind kind, int16_t ram_kb);
void sram_compare(Context& ctx, std::FILE* file, SaveKind kind, int16_t ram_kb);
void sram_fill(Context& ctx, SaveKind kind, int16_t ram_kb, uint8_t value);

}  // namespace vorpelt
