// SPDX-License-Identifier: MIT
// The cartridge reader on a PC parallel port, first wiring: address, data and enable
// latches loaded through control functions, and data read back as two nibbles on the
// status lines. A template over the platform class (bus.h's BusOn), so that it is all
// here; LptBackend is the one built for any Platform.
#pragma once

#include "bus/bus.h"
#include "bus/line_test.h"

namespace vorpelt {

// The parts that do not depend on the platform: the reader's values, and where its
// ports are.
class LptReaderValues {
  public:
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

  protected:
    // Finds port n in the BIOS table and sets the port addresses; ends the run when the
    // port is not there (lpt_backend.cpp).
    void find_port(Platform& platform, Console& console, uint16_t n);

    uint16_t data_port_ = 0;
    uint16_t status_port_ = 0;
    uint16_t control_port_ = 0;
};

// The first wiring's line test (lpt_line_test.cpp).
void run_lpt_line_test(Console& console, Platform& platform, const PortWriter& write);

template <class P>
class LptBackendOn : public BusOn<P>, public LptReaderValues {
  public:
    using BusOn<P>::BusOn;

    uint8_t cart_read_byte(uint8_t cs) override {
        this->check_stop();
        const auto select = static_cast<uint8_t>(cs << 2);
        out(control_port_, CTRL_READ_LOW | select);
        const uint8_t first = in(status_port_);
        out(control_port_, CTRL_IDLE);
        out(control_port_, CTRL_READ_HIGH | select);
        const uint8_t second = in(status_port_);
        out(control_port_, CTRL_IDLE);
        return assemble_nibbles(first, second);
    }
    void cart_write_byte(uint8_t value, uint16_t address) override {
        this->check_stop();
        pulse_load(value, CTRL_LOAD_DATA);
        pulse_load(static_cast<uint8_t>(address >> 8), CTRL_LOAD_HIGH);
        pulse_load(static_cast<uint8_t>(address & 0xFF), CTRL_LOAD_LOW);
        out(data_port_, 0);
        out(control_port_, CTRL_WRITE);
        out(data_port_, STROBE_WR);
        out(data_port_, 0);
        out(control_port_, CTRL_IDLE);
    }
    void cart_write_ram(uint8_t value) override { strobe_write(value, STROBE_WR, true); }
    void cart_write_vin(uint8_t value) override { strobe_write(value, STROBE_VIN, false); }
    void cart_write_wr(uint8_t value) override { strobe_write(value, STROBE_WR, false); }
    void cart_set_addr_low(uint8_t value) override { pulse_load(value, CTRL_LOAD_LOW); }
    void cart_set_addr_high(uint8_t value) override { pulse_load(value, CTRL_LOAD_HIGH); }
    void bus_open(uint16_t n) override {
        this->check_stop();
        find_port(this->platform_, this->console_, n);
        this->opened_ = true;
        set_enable(1);
        // The reader needs a moment after its enable latch is set, whatever -w says.
        this->io_delay(32768);
    }
    void bus_print_usage() override {
        this->console_.print("\t-l\tSpecify the port to use (default is 1 = LPT1)\n");
    }
    void bus_line_test() override {
        run_lpt_line_test(this->console_, this->platform_, line_writer());
    }

  protected:
    void idle_sequence() override { set_enable(0); }

    // The base's accesses by their plain names, which a template does not look up in a
    // base that depends on its parameter.
    void out(uint16_t port, uint8_t value) { BusOn<P>::out(port, value); }
    uint8_t in(uint16_t port) { return BusOn<P>::in(port); }
    void pulse_load(uint8_t value, uint8_t function) {
        out(data_port_, value);
        out(control_port_, function);
        out(control_port_, CTRL_IDLE);
    }
    // Latches value and strobes it in the write state (with CS when asked).
    void strobe_write(uint8_t value, uint8_t strobe, bool with_cs) {
        this->check_stop();
        pulse_load(value, CTRL_LOAD_DATA);
        out(data_port_, 0);
        out(control_port_, CTRL_WRITE);
        if (with_cs) out(control_port_, CTRL_WRITE_CS);
        out(data_port_, strobe);
        out(data_port_, 0);
        out(control_port_, CTRL_IDLE);
    }
    void set_enable(uint8_t on) { pulse_load(on, CTRL_LOAD_ENABLE); }
    // Each write of the line test, at an offset from the data port, pays the wait as any
    // other and is where a stop ends it.
    PortWriter line_writer() {
        return [this](uint8_t offset, uint8_t value) {
            this->check_stop();
            out(static_cast<uint16_t>(data_port_ + offset), value);
        };
    }
};

using LptBackend = LptBackendOn<Platform>;

}  // namespace vorpelt
