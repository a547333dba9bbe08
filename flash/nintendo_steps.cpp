// SPDX-License-Identifier: MIT
#include "flash/nintendo_steps.h"

#include "flash/deadline.h"

namespace vorpelt::nintendo {

void command(Context& ctx, uint8_t value) {
    ctx.bus.cart_set_addr_low(0x00);
    ctx.bus.cart_set_addr_high(0x40);
    ctx.bus.cart_write_wr(value);
}

void select_bank(Context& ctx, uint32_t bank) {
    ctx.bus.cart_set_addr_low(0x00);
    ctx.bus.cart_set_addr_high(0x20);
    ctx.bus.cart_write_wr(static_cast<uint8_t>(bank & 0xFF));
}

uint8_t status_at(Context& ctx, uint8_t offset) {
    ctx.bus.cart_set_addr_low(offset);
    ctx.bus.cart_set_addr_high(0x40);
    return ctx.bus.cart_read_byte(1);
}

void latch_offset(Context& ctx, uint32_t offset) {
    ctx.bus.cart_set_addr_low(static_cast<uint8_t>(offset & 0xFF));
    ctx.bus.cart_set_addr_high(static_cast<uint8_t>(((offset >> 8) & 0x3F) | 0x40));
}

bool wait_ready(Context& ctx, uint32_t limit_ms, uint8_t& status) {
    Deadline deadline(ctx.clock, limit_ms);
    status = status_at(ctx, 2);
    while ((status & READY) == 0) {
        if (deadline.passed()) return false;
        status = status_at(ctx, 2);
    }
    return true;
}

bool wait_clear(Context& ctx, uint8_t offset, uint8_t mask, uint32_t limit_ms) {
    Deadline deadline(ctx.clock, limit_ms);
    while ((status_at(ctx, offset) & mask) != 0) {
        if (deadline.passed()) return false;
    }
    return true;
}

bool type1_failed(Context& ctx, uint8_t block_status) {
    if ((block_status & SHARP_FAILED) != 0) return true;
    return (status_at(ctx, 4) & SHARP_FAILED) != 0;
}

void clear_and_read_array(Context& ctx) {
    command(ctx, 0x50);
    command(ctx, 0xFF);
}

}  // namespace vorpelt::nintendo
