// SPDX-License-Identifier: MIT
#include "bus/lpt/lpt_backend.h"

#include "bus/parallel_port_table.h"

namespace vorpelt {

uint8_t LptBackend::cart_read_byte(uint8_t cs) {
    const auto select = static_cast<uint8_t>(cs << 2);
    out(control_port_, CTRL_READ_LOW | select);
    const uint8_t first = in(status_port_);
    out(control_port_, CTRL_IDLE);
    out(control_port_, CTRL_READ_HIGH | select);
    const uint8_t second = in(status_port_);
    out(control_port_, CTRL_IDLE);
    return assemble_nibbles(first, second);
}

void LptBackend::strobe_write(uint8_t value, uint8_t strobe, bool with_cs) {
    pulse_load(value, CTRL_LOAD_DATA);
    out(data_port_, 0);
    out(control_port_, CTRL_WRITE);
    if (with_cs) out(control_port_, CTRL_WRITE_CS);
    out(data_port_, strobe);
    out(data_port_, 0);
    out(control_port_, CTRL_IDLE);
}

void LptBackend::cart_write_byte(uint8_t value, uint16_t address) {
    pulse_load(value, CTRL_LOAD_DATA);
    pulse_load(static_cast<uint8_t>(address >> 8), CTRL_LOAD_HIGH);
    pulse_load(static_cast<uint8_t>(address & 0xFF), CTRL_LOAD_LOW);
    out(data_port_, 0);
    out(control_port_, CTRL_WRITE);
    out(data_port_, STROBE_WR);
    out(data_port_, 0);
    out(control_port_, CTRL_IDLE);
}

void LptBackend::cart_write_ram(uint8_t value) {
    strobe_write(value, STROBE_WR, true);
}
void LptBackend::cart_write_vin(uint8_t value) {
    strobe_write(value, STROBE_VIN, false);
}
void LptBackend::cart_write_wr(uint8_t value) {
    strobe_write(value, STROBE_WR, false);
}
void LptBackend::cart_set_addr_low(uint8_t value) {
    pulse_load(value, CTRL_LOAD_LOW);
}
void LptBackend::cart_set_addr_high(uint8_t value) {
    pulse_load(value, CTRL_LOAD_HIGH);
}

uint16_t LptBackend::find_port(uint16_t n) {
    const uint16_t base = parallel_port_base(platform_, n);
    const int number = static_cast<int16_t>(n);
    if (base == 0) {
        console_.print("Can't find address of parallel port %d...\n", number);
        throw ProgramEnd{1};
    }
    data_port_ = base;
    status_port_ = static_cast<uint16_t>(base + 1);
    control_port_ = static_cast<uint16_t>(base + 2);
    if (base != 0x378) {
        console_.print("Parallel port %d is located at %X-%X\n", number, unsigned{base},
                       unsigned{base} + 2u);
    }
    return base;
}

void LptBackend::set_enable(uint8_t on) {
    pulse_load(on, CTRL_LOAD_ENABLE);
}

void LptBackend::bus_open(uint16_t n) {
    find_port(n);
    opened_ = true;
    set_enable(1);
    // The reader needs a moment after its enable latch is set, whatever -w says.
    io_delay(32768);
}

void LptBackend::idle_sequence() {
    set_enable(0);
}

void LptBackend::bus_print_usage() {
    console_.print("\t-l\tSpecify the port to use (default is 1 = LPT1)\n");
}

}  // namespace vorpelt
