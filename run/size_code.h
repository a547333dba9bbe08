// SPDX-License-Identifier: MIT
// Sizes of images and chips as one number c on a power-of-two scale: 2048 << c bytes.
#pragma once

#include <cstdint>

#include "run/context.h"

namespace vorpelt {

// 16384 << code in 32-bit arithmetic; codes of 18 and more wrap to 0.
uint32_t chip_size_bits(uint8_t code);

// "Chip size" line for the run's file_size_code.
void print_chip_size(Context& ctx);

}  // namespace vorpelt
