// SPDX-License-Identifier: MIT
#include "flash/erase.h"

#include "flash/deadline.h"
#include "flash/flash_address.h"

namespace vorpelt {
namespace {

void vin_at(Bus& bus, uint16_t address, uint8_t value) {
    bus.cart_set_addr_low(static_cast<uint8_t>(address & 0xFF));
    bus.cart_set_addr_high(static_cast<uint8_t>(address >> 8));
    bus.cart_write_vin(value);
}

void send_audio_in_erase(Bus& bus) {
    bus.cart_write_byte(0x01, 0x2100);
    vin_at(bus, 0x5555, 0xAA);
    vin_at(bus, 0x2AAA, 0x55);
    vin_at(bus, 0x5555, 0x80);
    vin_at(bus, 0x5555, 0xAA);
    vin_at(bus, 0x2AAA, 0x55);
    vin_at(bus, 0x5555, 0x10);
}

void send_wr_erase(Bus& bus) {
    bus.cart_write_byte(0xAA, 0x0555);
    bus.cart_write_byte(0x55, 0x02AA);
    bus.cart_write_byte(0x80, 0x0555);
    bus.cart_write_byte(0xAA, 0x0555);
    bus.cart_write_byte(0x55, 0x02AA);
    bus.cart_write_byte(0x10, 0x0555);
}

}  // namespace

uint8_t erase_flash_cart(Context& ctx) {
    Bus& bus = ctx.bus;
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
    if ((status & 0x80) == 0) {
        ctx.console.print("Cartridge erase failed!\n");
        return 0;
    }
    ctx.console.print("ok\n");
    return 1;
}

}  // namespace vorpelt
