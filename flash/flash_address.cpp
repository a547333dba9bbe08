// SPDX-License-Identifier: MIT
#include "flash/flash_address.h"

#include "run/mbc.h"

namespace vorpelt {

void flash_set_address(Context& ctx, uint32_t offset) {
    Bus& bus = ctx.bus;
    uint32_t bank = 0;
    if (ctx.run.new_cart_mode == 0) {
        // A multicartridge image lives in its slot's block, wherever the offset points.
        const uint32_t outer =
            ctx.run.multicart_slot != 0 ? ctx.run.multicart_slot : (offset >> 19) & 3;
        mbc_enter_block(ctx, static_cast<uint8_t>(outer));
        bank = (offset >> 14) & 0x1F;
    } else {
        bank = (offset >> 14) & 0xFF;
    }
    bus.cart_write_byte(static_cast<uint8_t>(bank), mbc::ROM_BANK);
    // Bank 0 of a block shows in 0x0000-0x3FFF, every other bank in 0x4000-0x7FFF.
    const uint32_t address = (offset & 0x3FFF) | (bank != 0 ? 0x4000 : 0);
    bus.cart_set_addr_low(static_cast<uint8_t>(address & 0xFF));
    bus.cart_set_addr_high(static_cast<uint8_t>(address >> 8));
}

uint8_t flash_read(Context& ctx) {
    return ctx.bus.cart_read_byte(0);
}

}  // namespace vorpelt
