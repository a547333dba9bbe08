// SPDX-License-Identifier: MIT
// The 8255 programming cards (IO-48, IO-56): the cartridge connector hangs straight on
// the ports of two 8255s, so every line is set by the program. The first 8255 drives the
// address on ports A and B and the data on port C (an input except while writing); the
// second drives the active-low control lines on its port C, one bit at a time.
#pragma once

#include "bus/bus.h"
#include "bus/line_test.h"

namespace vorpelt {

// What tells the two card models apart.
struct Io8255Model {
    uint16_t default_base;  // for -l 1 and at start-up
    const char* usage_line;
    const char* address_message;
};

inline constexpr Io8255Model IO48_CARD = {
    0x210, "\t-l\tSpecify the IO-48 cardaddress (default is 1 = 0x210, 0 = 0x310)\n",
    "Address of IO-48 programming card = %hx hex\n"};
inline constexpr Io8255Model IO56_CARD = {
    0x300, "\t-l\tSpecify the IO-56 cardaddress (default is 1 = 0x300, 0 = 0x310)\n",
    "Address of IO-56 programming card = %hx hex\n"};

// The ports, mode words and line commands of both cards, whatever the platform.
struct Io8255Values {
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
};

// The cards' line test (io8255_line_test.cpp).
void run_io8255_line_test(Console& console, Platform& platform, const PortWriter& write);

template <class P>
class Io8255BackendOn : public BusOn<P>, public Io8255Values {
  public:
    Io8255BackendOn(const Io8255Model& card, P& platform, Console& console,
                    const int16_t& wait_count)
        : BusOn<P>(platform, console, wait_count), card_(card) {}

    uint8_t cart_read_byte(uint8_t cs) override {
        this->check_stop();
        put_address(shadow_low_, shadow_high_);
        // The CS step costs its delay whether or not CS is asserted, so RAM and ROM reads
        // keep the same timing.
        if (cs == 1) {
            line(CS_ASSERT);
        } else {
            wait();
        }
        line(RD_ASSERT);
        const uint8_t value = this->in(static_cast<uint16_t>(base_ + PORT_DATA));
        line(RD_RELEASE);
        if (cs == 1) {
            line(CS_RELEASE);
        } else {
            wait();
        }
        return value;
    }
    void cart_write_byte(uint8_t value, uint16_t address) override {
        this->check_stop();
        // The shadow stays as it is: a later operation at the current address goes there.
        begin_write(value, static_cast<uint8_t>(address & 0xFF),
                    static_cast<uint8_t>(address >> 8));
        line(WR_ASSERT);
        line(WR_RELEASE);
        end_write();
    }
    void cart_write_ram(uint8_t value) override {
        this->check_stop();
        begin_write(value, shadow_low_, shadow_high_);
        line(CS_ASSERT);
        line(WR_ASSERT);
        line(WR_RELEASE);
        line(CS_RELEASE);
        end_write();
    }
    void cart_write_vin(uint8_t value) override {
        this->check_stop();
        begin_write(value, shadow_low_, shadow_high_);
        line(VIN_ASSERT);
        line(VIN_RELEASE);
        end_write();
    }
    void cart_write_wr(uint8_t value) override {
        this->check_stop();
        begin_write(value, shadow_low_, shadow_high_);
        line(WR_ASSERT);
        line(WR_RELEASE);
        end_write();
    }
    void cart_set_addr_low(uint8_t value) override { shadow_low_ = value; }
    void cart_set_addr_high(uint8_t value) override { shadow_high_ = value; }
    void bus_open(uint16_t n) override {
        this->check_stop();
        base_ = n == 1 ? card_.default_base : OTHER_BASE;
        if (n == 0) this->console_.print(card_.address_message, base_);
        this->opened_ = true;
        port(PORT_LINE_BIT, MODE_LINES);
        port(PORT_MODE, MODE_DATA_IN);
        port(PORT_LINES, LINES_RELEASED);
    }
    void bus_print_usage() override { this->console_.print("%s", card_.usage_line); }
    void bus_line_test() override {
        run_io8255_line_test(this->console_, this->platform_,
                             [this](uint8_t offset, uint8_t value) {
                                 this->check_stop();
                                 port(offset, value);
                             });
    }

  protected:
    void idle_sequence() override { port(PORT_LINES, LINES_RELEASED); }

  private:
    void port(uint16_t offset, uint8_t value) {
        this->out(static_cast<uint16_t>(base_ + offset), value);
    }
    void line(uint8_t bit_command) { port(PORT_LINE_BIT, bit_command); }
    void wait() { this->io_delay(static_cast<uint16_t>(this->wait_count_)); }
    void put_address(uint8_t low, uint8_t high) {
        port(PORT_ADDR_LOW, low);
        port(PORT_ADDR_HIGH, high);
    }
    // A write drives the data port only for its own length: the card is left reading.
    void begin_write(uint8_t value, uint8_t low, uint8_t high) {
        port(PORT_MODE, MODE_DATA_OUT);
        port(PORT_DATA, value);
        put_address(low, high);
    }
    void end_write() { port(PORT_MODE, MODE_DATA_IN); }

    const Io8255Model& card_;
    uint16_t base_ = 0;
    // The card latches no address of its own: every operation writes these again.
    uint8_t shadow_low_ = 0;
    uint8_t shadow_high_ = 0;
};

using Io8255Backend = Io8255BackendOn<Platform>;

}  // namespace vorpelt
