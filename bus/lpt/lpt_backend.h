// SPDX-License-Identifier: MIT
// The cartridge reader on a PC parallel port, first wiring: address, data and enable
// latches loaded through control functions, and data read back as two nibbles on the
// status lines.
#pragma once

#include "bus/bus.h"

namespace vorpelt {

class LptBackend : public Bus {
  public:
    using Bus::Bus;

    // Control values: bits 0, 1 and 3 pick a reader function, bit 2 is CS on its own.
    static constexpr uint8_t CTRL_IDLE = 0x00;
    static constexpr uint8_t CTRL_LOAD_ENABLE = 0x01;
    static constexpr uint8_t CTRL_LOAD_DATA = 0x02;
    static constexpr uint8_t CTRL_WRITE = 0x03;
    static constexpr uint8_t CTRL_WRITE_CS = 0x07;
    static constexpr uint8_t CTRL_LOAD_HIGH = 0x08;
    static constexpr uint8_t CTRL_LOAD_LOW = 0x09;
    static constexpr uint8_t CTRL_READ_HIGH = 0x0A;
    static constexpr uint8_t CTRL_READ_LOW = 0x0B;
    // Data bits in the write state.
    static constexpr uint8_t STROBE_WR = 0x01;
    static constexpr uint8_t STROBE_VIN = 0x02;

    // The byte carried by two status reads (D0-D3, then D4-D7), BUSY inverted back. Inline,
    // as the latch load below: every byte read or addressed takes them.
    static constexpr uint8_t assemble_nibbles(uint8_t first, uint8_t second) {
        auto nibble = [](uint8_t status) {
            return static_cast<uint8_t>(((status >> 6) & 1) | ((~status >> 6) & 2) |
                                        ((status >> 3) & 4) | ((status >> 1) & 8));
        };
        return static_cast<uint8_t>(nibble(first) | (nibble(second) << 4));
    }

    uint8_t cart_read_byte(uint8_t cs) override;
    void cart_write_byte(uint8_t value, uint16_t address) override;
    void cart_write_ram(uint8_t value) override;
    void cart_write_vin(uint8_t value) override;
    void cart_write_wr(uint8_t value) override;
    void cart_set_addr_low(uint8_t value) override;
    void cart_set_addr_high(uint8_t value) override;
    void bus_open(uint16_t n) override;
    void bus_print_usage() override;
    void bus_line_test() override;

  protected:
    void idle_sequence() override;
    // Finds port n in the BIOS table and sets the port addresses; ends the run when the
    // port is not there. Returns the base.
    uint16_t find_port(uint16_t n);
    void pulse_load(uint8_t value, uint8_t function) {
        out(data_port_, value);
        out(control_port_, function);
        out(control_port_, CTRL_IDLE);
    }
    // Latches value and strobes it in the write state (with CS when asked).
    void strobe_write(uint8_t value, uint8_t strobe, bool with_cs);
    void set_enable(uint8_t on);

    uint16_t data_port_ = 0;
    uint16_t status_port_ = 0;
    uint16_t control_port_ = 0;
};

}  // namespace vorpelt
