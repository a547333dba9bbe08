// SPDX-License-Identifier: MIT
// The 8255 programming cards (IO-48, IO-56): the cartridge connector hangs straight on
// the ports of two 8255s, so every line is set by the program. The first 8255 drives the
// address on ports A and B and the data on port C (an input except while writing); the
// second drives the active-low control lines on its port C, one bit at a time.
#pragma once

#include "bus/bus.h"

namespace vorpelt {

// What tells the two cards apart.
struct Io8255Card {
    uint16_t default_base;  // for -l 1 and at start-up
    const char* usage_line;
    const char* address_message;
};

inline constexpr Io8255Card IO48_CARD = {
    0x210, "\t-l\tSpecify the IO-48 cardaddress (default is 1 = 0x210, 0 = 0x310)\n",
    "Address of IO-48 programming card = %hx hex\n"};
inline constexpr Io8255Card IO56_CARD = {
    0x300, "\t-l\tSpecify the IO-56 cardaddress (default is 1 = 0x300, 0 = 0x310)\n",
    "Address of IO-56 programming card = %hx hex\n"};

class Io8255Backend : public Bus {
  public:
    Io8255Backend(const Io8255Card& card, Platform& platform, Console& console,
                  const int16_t& wait_count)
        : Bus(platform, console, wait_count), card_(card) {}

    // The card for every -l value other than 1.
    static constexpr uint16_t OTHER_BASE = 0x310;

    // Port offsets from the card base.
    static constexpr uint16_t PORT_ADDR_LOW = 0;   // first 8255, port A
    static constexpr uint16_t PORT_ADDR_HIGH = 1;  // first 8255, port B
    static constexpr uint16_t PORT_DATA = 2;       // first 8255, port C
    static constexpr uint16_t PORT_MODE = 3;       // first 8255, control word
    static constexpr uint16_t PORT_LINES = 6;      // second 8255, port C
    static constexpr uint16_t PORT_LINE_BIT = 7;   // second 8255, control word

    // Mode words.
    static constexpr uint8_t MODE_DATA_OUT = 0x80;
    static constexpr uint8_t MODE_DATA_IN = 0x89;
    static constexpr uint8_t MODE_LINES = 0x92;
    static constexpr uint8_t LINES_RELEASED = 0xFF;

    // Bit set/reset values for the control lines: 2 x bit + level, low asserts.
    static constexpr uint8_t WR_ASSERT = 0, WR_RELEASE = 1;
    static constexpr uint8_t RD_ASSERT = 2, RD_RELEASE = 3;
    static constexpr uint8_t CS_ASSERT = 4, CS_RELEASE = 5;
    static constexpr uint8_t VIN_ASSERT = 6, VIN_RELEASE = 7;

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

  private:
    void port(uint16_t offset, uint8_t value) { out(static_cast<uint16_t>(base_ + offset), value); }
    void line(uint8_t bit_command) { port(PORT_LINE_BIT, bit_command); }
    void put_address(uint8_t low, uint8_t high);
    // A write drives the data port only for its own length: the card is left reading.
    void begin_write(uint8_t value, uint8_t low, uint8_t high);
    void end_write() { port(PORT_MODE, MODE_DATA_IN); }

    const Io8255Card& card_;
    uint16_t base_ = 0;
    // The card latches no address of its own: every operation writes these again.
    uint8_t shadow_low_ = 0;
    uint8_t shadow_high_ = 0;
};

}  // namespace vorpelt
