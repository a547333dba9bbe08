// SPDX-License-Identifier: MIT
#include "flash/flash_address.h"
#include "flash/nintendo/nintendo.h"
#include "flash/nintendo/nintendo_steps.h"
#include "run/mbc.h"

namespace vorpelt {
namespace {

using namespace nintendo;

// The probe writes its commands with one whole write cycle each.
constexpr uint16_t COMMAND_ADDRESS = 0x4000;

}  // namespace

// Bank 0 in both bank registers, so that the identifier is read at chip offset 0.
uint8_t nintendo_probe_maker(Context& ctx) {
    Bus& bus = ctx.bus;
    bus.cart_write_byte(READ_ARRAY, COMMAND_ADDRESS);
    bus.cart_write_byte(0x00, mbc::ROM_BANK_HIGH);
    bus.cart_write_byte(0x00, mbc::ROM_BANK_LOW);
    bus.cart_write_byte(READ_IDENTIFIER, COMMAND_ADDRESS);
    flash_set_address(ctx, 0);
    return flash_read(ctx);
}

void nintendo_read_array(Context& ctx) {
    ctx.bus.cart_write_byte(READ_ARRAY, COMMAND_ADDRESS);
}

uint8_t nintendo_erase_chip(Context& ctx) {
    // Either way the whole 32-Mbit chip, each block once.
    const bool type2 = nintendo_probe_maker(ctx) == NINTENDO_INTEL;
    return nintendo_erase(ctx, type2, type2 ? 32 : 64);
}

}  // namespace vorpelt
