// SPDX-License-Identifier: MIT
#include "run/size_code.h"

namespace vorpelt {

uint32_t chip_size_bits(uint8_t code) {
    if (code >= 18) return 0;
    return uint32_t{16384} << code;
}

void print_chip_size(Context& ctx) {
    const uint32_t bits = chip_size_bits(ctx.run.file_size_code);
    ctx.console.print("Chip size     : %lu bits (%lu bytes)\n", static_cast<unsigned long>(bits),
                      static_cast<unsigned long>(bits >> 3));
}

}  // namespace vorpelt
