// SPDX-License-Identifier: MIT
#include "bus/io8255/io8255_backend.h"

namespace vorpelt {

void Io8255Backend::put_address(uint8_t low, uint8_t high) {
    port(PORT_ADDR_LOW, low);
    port(PORT_ADDR_HIGH, high);
}

void Io8255Backend::begin_write(uint8_t value, uint8_t low, uint8_t high) {
    port(PORT_MODE, MODE_DATA_OUT);
    port(PORT_DATA, value);
    put_address(low, high);
}

uint8_t Io8255Backend::cart_read_byte(uint8_t cs) {
    put_address(shadow_low_, shadow_high_);
    // The CS step costs its delay whether or not CS is asserted, so RAM and ROM reads
    // keep the same timing.
    if (cs == 1) {
        line(CS_ASSERT);
    } else {
        io_delay(static_cast<uint16_t>(wait_count_));
    }
    line(RD_ASSERT);
    const uint8_t value = in(static_cast<uint16_t>(base_ + PORT_DATA));
    line(RD_RELEASE);
    if (cs == 1) {
        line(CS_RELEASE);
    } else {
        io_delay(static_cast<uint16_t>(wait_count_));
    }
    return value;
}

void Io8255Backend::cart_write_byte(uint8_t value, uint16_t address) {
    // The shadow stays as it is: a later operation at the current address goes there.
    begin_write(value, static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8));
    line(WR_ASSERT);
    line(WR_RELEASE);
    end_write();
}

void Io8255Backend::cart_write_ram(uint8_t value) {
    begin_write(value, shadow_low_, shadow_high_);
    line(CS_ASSERT);
    line(WR_ASSERT);
    line(WR_RELEASE);
    line(CS_RELEASE);
    end_write();
}

void Io8255Backend::cart_write_vin(uint8_t value) {
    begin_write(value, shadow_low_, shadow_high_);
    line(VIN_ASSERT);
    line(VIN_RELEASE);
    end_write();
}

void Io8255Backend::cart_write_wr(uint8_t value) {
    begin_write(value, shadow_low_, shadow_high_);
    line(WR_ASSERT);
    line(WR_RELEASE);
    end_write();
}

void Io8255Backend::cart_set_addr_low(uint8_t value) {
    shadow_low_ = value;
}
void Io8255Backend::cart_set_addr_high(uint8_t value) {
    shadow_high_ = value;
}

void Io8255Backend::bus_open(uint16_t n) {
    base_ = n == 1 ? card_.default_base : OTHER_BASE;
    if (n == 0) console_.print(card_.address_message, base_);
    opened_ = true;
    port(PORT_LINE_BIT, MODE_LINES);
    port(PORT_MODE, MODE_DATA_IN);
    port(PORT_LINES, LINES_RELEASED);
}

void Io8255Backend::idle_sequence() {
    port(PORT_LINES, LINES_RELEASED);
}

void Io8255Backend::bus_print_usage() {
    console_.print("%s", card_.usage_line);
}

}  // namespace vorpelt
