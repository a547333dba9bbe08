#pragma once

#include <cstdint>
#include <cstdio>

#include "frontend/context.h"

namespace vorpelt {

// The manufacturer byte that the chip detection of -e 2 reads (0x89: Intel, type 2).
uint8_t nintendo_probe_maker(Context& ctx);
// 1 on success, 0 on failure; count is the number of erase blocks from block 0.
uint8_t nintendo_erase_type1(Context& ctx, int16_t count);
uint8_t nintendo_erase_type2(Context& ctx, int16_t count);

}  // namespace vorpelt
