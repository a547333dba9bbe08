// SPDX-License-Identifier: MIT
#include "run/mbc.h"

namespace vorpelt {

void mbc_reset(Context& ctx) {
    Bus& bus = ctx.bus;
    bus.cart_write_byte(0, mbc::MODE);
    bus.cart_write_byte(0, mbc::UPPER_BANK);
    bus.cart_write_byte(1, mbc::MODE);
    bus.cart_write_byte(0, mbc::ROM_BANK);
    bus.cart_write_byte(0, mbc::RAM_ENABLE);
    ctx.run.mbc_outer_left = false;
}

void mbc_select_outer(Context& ctx, uint8_t mode, uint8_t outer) {
    ctx.bus.cart_write_byte(mode, mbc::MODE);
    ctx.bus.cart_write_byte(outer, mbc::UPPER_BANK);
    ctx.run.mbc_outer_left = outer != 0;
}

void mbc_enter_block(Context& ctx, uint8_t block) {
    mbc_select_outer(ctx, 0, block);
    ctx.bus.cart_write_byte(1, mbc::MODE);
}

void mbc_back_to_bank_zero(Context& ctx) {
    if (ctx.run.mbc_outer_left) mbc_select_outer(ctx, 0, 0);
}

}  // namespace vorpelt
