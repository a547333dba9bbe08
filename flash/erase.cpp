// SPDX-License-Identifier: MIT
#include "flash/erase.h"

#include "flash/deadline.h"
#include "flash/flash_address.h"
#include "flash/jedec.h"
#include "run/mbc.h"
#include "run/progress_events.h"

namespace vorpelt {
namespace {

void send_audio_in_erase(Bus& bus) {
    bus.cart_write_byte(0x01, mbc::ROM_BANK);
    jedec::command_vin(bus, jedec::ERASE_SETUP);
    jedec::command_vin(bus, jedec::CHIP_ERASE);
}

void send_wr_erase(Bus& bus) {
    jedec::command_wr(bus, jedec::ERASE_SETUP);
    jedec::command_wr(bus, jedec::CHIP_ERASE);
}

}  // namespace

uint8_t erase_flash_cart(Context& ctx) {
    Bus& bus = ctx.bus;
    progress_phase(ctx, "erase", PhaseFile::NONE);
    ctx.run.flash_unfinished = true;
    if (ctx.run.new_programming_mode == 0) {
        send_audio_in_erase(bus);
    } else {
        send_wr_erase(bus);
    }
    bus.cart_set_addr_low(0x00);
    bus.cart_set_addr_high(0x00);
    ctx.console.print("Erasing GameBoy cartridge...");

    // Data polling: bit 7 rises when the erase is done, bit 5 when the chip gave up. A
    // chip that never got the command (the wrong command set) may raise neither.
    Deadline deadline(ctx.clock, CHIP_ERASE_LIMIT_MS);
    uint8_t status = flash_read(ctx);
    while ((status & 0x80) == 0 && (status & 0x20) == 0) {
        if (deadline.passed()) break;
        status = flash_read(ctx);
    }
    // Bit 7 may rise before the other bits are valid, so the data is read once more: an
    // erased chip reads 0xFF there. A chip that never got the command shows its old data,
    // whose bit 7 may be set as well; that is no erase.
    if ((status & 0x80) == 0 || flash_read(ctx) != 0xFF) {
        print_erase_failed(ctx.console);
        return 0;
    }
    ctx.console.print("ok\n");
    return 1;
}

void print_erase_failed(Console& console) {
    console.print("Cartridge erase failed!\n");
}

}  // namespace vorpelt
