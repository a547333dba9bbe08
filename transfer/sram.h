#pragma once

#include <cstdio>

#include "cartinfo/code_tables.h"
#include "run/context.h"
#include "run/output_file.h"

namespace vorpelt {

// The backup opens its output only when there is RAM to write into it.
void sram_backup(Context& ctx, OutputFile& file, SaveKind kind, int16_t ram_kb);
void sram_restore(Context& ctx, std::FILE* file, SaveKind kind, int16_t ram_kb);
void sram_compare(Context& ctx, std::FILE* file, SaveKind kind, int16_t ram_kb);
void sram_fill(Context& ctx, SaveKind kind, int16_t ram_kb, uint8_t value);

}  // namespace vorpelt
