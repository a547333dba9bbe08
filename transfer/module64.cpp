// SPDX-License-Identifier: MIT
#include "transfer/module64.h"

#include "transfer/bank_walk.h"
#include "transfer/image_bytes.h"

namespace vorpelt {
namespace {

constexpr uint16_t MODULE_BANK = 0x2080;
constexpr uint16_t MODULE_BLOCK = 0x2081;

// The block register takes blocks 4 to 7 as 8 to 11.
constexpr uint8_t block_value(int block) {
    return static_cast<uint8_t>(block <= 3 ? block : (block & 3) + 8);
}

}  // namespace

void save_combined_module(Context& ctx, std::FILE* file) {
    progress_phase(ctx, "module", PhaseFile::CURRENT, 8L * 16 * 0x4000);
    for (int block = 0; block < 8; ++block) {
        ctx.bus.cart_write_byte(block_value(block), MODULE_BLOCK);
        ctx.console.print("Block %d\n", block);
        for (int bank = 0; bank < 16; ++bank) {
            ctx.console.print("Reading bank %d\n", bank);
            ctx.bus.cart_write_byte(static_cast<uint8_t>(bank), MODULE_BANK);
            progress_bank(ctx, block * 16 + bank);
            walk_pages(ctx, bank == 0 ? 0x00 : 0x40, 0x40,
                       [&] { put_image_byte(ctx, file, ctx.bus.cart_read_byte(0)); });
            ctx.console.print("\n");
        }
    }
    progress_done(ctx);
}

}  // namespace vorpelt
