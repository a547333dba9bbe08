// SPDX-License-Identifier: MIT
#include "run/mbc.h"

namespace vorpelt {
namespace {

void tama5_write(Context& ctx, uint16_t address, uint8_t value) {
    ctx.bus.cart_set_addr_low(static_cast<uint8_t>(address & 0xFF));
    ctx.bus.cart_set_addr_high(static_cast<uint8_t>(address >> 8));
    ctx.bus.cart_write_ram(value);
}

void tama5_set(Context& ctx, uint8_t reg, uint8_t nybble) {
    tama5_write(ctx, tama5::REGISTER_NUMBER, reg);
    tama5_write(ctx, tama5::REGISTER_NYBBLE, nybble);
}

}  // namespace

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

void tama5_unlock(Context& ctx) {
    tama5_write(ctx, tama5::REGISTER_NUMBER, tama5::UNLOCK);
    ctx.bus.cart_set_addr_low(static_cast<uint8_t>(tama5::REGISTER_NYBBLE & 0xFF));
    ctx.bus.cart_set_addr_high(static_cast<uint8_t>(tama5::REGISTER_NYBBLE >> 8));
    for (int i = 0; i < tama5::READY_READS; ++i) {
        if ((ctx.bus.cart_read_byte(1) & tama5::READY_MASK) == tama5::READY) return;
    }
}

void tama5_select_rom_bank(Context& ctx, uint8_t bank) {
    tama5_set(ctx, tama5::ROM_BANK_LOW, bank & 0x0F);
    tama5_set(ctx, tama5::ROM_BANK_HIGH, (bank >> 4) & 0x01);
}

}  // namespace vorpelt
