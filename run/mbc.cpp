// SPDX-License-Identifier: MIT
#include "run/mbc.h"

namespace vorpelt {

void mbc_reset(Context& ctx) {
    Bus& bus = ctx.bus;
    bus.cart_write_byte(0, 0x6000);
    bus.cart_write_byte(0, 0x4000);
    bus.cart_write_byte(1, 0x6000);
    bus.cart_write_byte(0, 0x2100);
    bus.cart_write_byte(0, 0x0000);
    ctx.run.mbc_outer_left = false;
}

void mbc_select_outer(Context& ctx, uint8_t mode, uint8_t outer) {
    ctx.bus.cart_write_byte(mode, 0x6000);
    ctx.bus.cart_write_byte(outer, 0x4000);
    ctx.run.mbc_outer_left = outer != 0;
}

void mbc_back_to_bank_zero(Context& ctx) {
    if (ctx.run.mbc_outer_left) mbc_select_outer(ctx, 0, 0);
}

}  // namespace vorpelt
