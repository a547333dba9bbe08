// SPDX-License-Identifier: MIT
#include "flash/deadline.h"
#include "flash/flash_address.h"
#include "flash/nintendo.h"
#include "flash/nintendo_steps.h"

namespace vorpelt {

using namespace nintendo;

uint8_t nintendo_probe_maker(Context& ctx) {
    Bus& bus = ctx.bus;
    bus.cart_write_byte(0xFF, 0x4000);
    bus.cart_write_byte(0x00, 0x3000);
    bus.cart_write_byte(0x00, 0x2000);
    bus.cart_write_byte(0x90, 0x4000);
    flash_set_address(ctx, 0);
    return flash_read(ctx);
}

uint8_t nintendo_erase_type1(Context& ctx, int16_t count) {
    ctx.console.print("Erasing Nintendo Type 1 (LH28F032) flash cartridge...");
    uint32_t bank = 0;
    for (int16_t block = 0; block < count; ++block) {
        command(ctx, 0xFF);
        command(ctx, 0x71);
        if (!wait_clear(ctx, 2, SHARP_QUEUE_FULL, BLOCK_ERASE_LIMIT_MS)) {
            clear_and_read_array(ctx);
            return 0;
        }
        select_bank(ctx, bank);
        command(ctx, 0x20);
        command(ctx, 0xD0);
        command(ctx, 0xD0);
        command(ctx, 0x71);
        uint8_t status = 0;
        if (!wait_ready(ctx, BLOCK_ERASE_LIMIT_MS, status) || type1_failed(ctx, status)) {
            clear_and_read_array(ctx);
            return 0;
        }
        command(ctx, 0x50);
        bank += 4;
    }
    command(ctx, 0xFF);
    ctx.console.print("ok\n");
    return 1;
}

uint8_t nintendo_erase_type2(Context& ctx, int16_t count) {
    ctx.console.print("Erasing Nintendo Type 2 (DA28F320) flash cartridge...");
    uint32_t bank = 0;
    for (int16_t block = 0; block < count; ++block) {
        select_bank(ctx, bank);
        command(ctx, 0x20);
        command(ctx, 0xD0);
        uint8_t status = 0;
        if (!wait_ready(ctx, BLOCK_ERASE_LIMIT_MS, status) || (status & INTEL_ERRORS) != 0) {
            clear_and_read_array(ctx);
            return 0;
        }
        command(ctx, 0x50);
        bank += 8;
    }
    command(ctx, 0xFF);
    ctx.console.print("ok\n");
    return 1;
}

}  // namespace vorpelt
