// SPDX-License-Identifier: MIT
#include "flash/jedec.h"

namespace vorpelt::jedec {

void latch(Bus& bus, uint16_t address) {
    bus.cart_set_addr_low(static_cast<uint8_t>(address & 0xFF));
    bus.cart_set_addr_high(static_cast<uint8_t>(address >> 8));
}

void vin_at(Bus& bus, uint16_t address, uint8_t value) {
    latch(bus, address);
    bus.cart_write_vin(value);
}

void command_vin(Bus& bus, uint8_t command) {
    vin_at(bus, VIN_UNLOCK_1, UNLOCK_1);
    vin_at(bus, VIN_UNLOCK_2, UNLOCK_2);
    vin_at(bus, VIN_UNLOCK_1, command);
}

void command_wr(Bus& bus, uint8_t command) {
    bus.cart_write_byte(UNLOCK_1, WR_UNLOCK_1);
    bus.cart_write_byte(UNLOCK_2, WR_UNLOCK_2);
    bus.cart_write_byte(command, WR_UNLOCK_1);
}

}  // namespace vorpelt::jedec
