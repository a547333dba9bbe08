// SPDX-License-Identifier: MIT
// The header analysis that -a prints and every save and verify starts from: the
// cartridge's or a file's header read, decoded line by line, and its checksums worked out.
#pragma once

#include <cstdio>

#include "run/cart_header.h"
#include "run/context.h"

namespace vorpelt {

// Fills header from the cartridge (HEADER_FROM_CART) or from file (HEADER_FROM_FILE),
// prints the analysis and sets expected_checksum, which it also returns.
uint16_t analyze_header(Context& ctx, CartHeader& header, uint16_t mode, std::FILE* file);

}  // namespace vorpelt
