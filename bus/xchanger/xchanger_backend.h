// SPDX-License-Identifier: MIT
// The Bung GB-Xchanger on a PC parallel port: the cartridge is reached only through the
// device's four registers, by EPP cycles when the port answers to them, otherwise by
// making the same cycles by hand on a standard port and reading bytes as two nibbles.
// A template over the platform class (bus.h's BusOn); XchangerBackend is the one built
// for any Platform.
#pragma once

#include "bus/bus.h"

namespace vorpelt {

// The device's registers and handshake values, whatever the platform.
class XchangerValues {
  public:
    // Device registers.
    static constexpr uint8_t XC_REG_ADDR_LOW = 0;
    static constexpr uint8_t XC_REG_ADDR_HIGH = 1;
    static constexpr uint8_t XC_REG_CONTROL = 2;
    static constexpr uint8_t XC_REG_DATA = 3;
    // XC_REG_CONTROL values: data writes strobe /WR while running, VIN during audio-in
    // writes.
    static constexpr uint8_t XC_OFF = 0x00;
    static constexpr uint8_t XC_RUN = 0x80;
    static constexpr uint8_t XC_RUN_VIN = 0x82;

    // The probe's test bytes, one per address register. Neither can be faked by a
    // floating bus (0xFF) or one held low (0x00), they differ from each other and are
    // not each other's complement (a bus echoing the last byte, or its inverse, fails),
    // and each has different nibbles (a dead nibble select fails too).
    static constexpr uint8_t XC_PROBE_HIGH = 0x5A;
    static constexpr uint8_t XC_PROBE_LOW = 0xC3;
    static_assert(
        [](auto... bytes) {
            return ((bytes != 0x00 && bytes != 0xFF && (bytes >> 4) != (bytes & 0x0F)) && ...);
        }(XC_PROBE_HIGH, XC_PROBE_LOW) &&
            XC_PROBE_HIGH != XC_PROBE_LOW && XC_PROBE_HIGH != static_cast<uint8_t>(~XC_PROBE_LOW),
        "a probe byte that a dead, echoing or inverting bus could give");

    // Control-port values of the handshake: bit 0 the write line, bit 1 the data
    // strobe, bit 3 the address strobe, bit 2 the high-nibble select.
    static constexpr uint8_t CTRL_READ = 0x00;
    static constexpr uint8_t CTRL_WRITE = 0x01;
    static constexpr uint8_t CTRL_NIBBLE_LOW = 0x02;
    static constexpr uint8_t CTRL_DATA_STROBE = 0x03;
    static constexpr uint8_t CTRL_OFF = 0x04;
    static constexpr uint8_t CTRL_NIBBLE_HIGH = 0x06;
    static constexpr uint8_t CTRL_ADDRESS_STROBE = 0x09;

    // The byte carried by two SPP status reads: D0-D3 from the first, D4-D7 from the
    // second, each on status bits 3-6. Inline: every byte read takes it.
    static constexpr uint8_t assemble_nibbles(uint8_t first, uint8_t second) {
        return static_cast<uint8_t>(((first >> 3) & 0x0F) | (((second >> 3) & 0x0F) << 4));
    }

  protected:
    // Finds port n in the BIOS table and sets the port addresses; ends the run when the
    // port is not there (xchanger_backend.cpp). Returns the base.
    uint16_t find_ports(Platform& platform, Console& console, uint16_t n);

    uint16_t data_port_ = 0;
    uint16_t status_port_ = 0;
    uint16_t control_port_ = 0;
    uint16_t epp_address_port_ = 0;
    uint16_t epp_data_port_ = 0;
    uint8_t use_spp_ = 0;
    uint8_t spp_probe_ok_ = 0;
};

template <class P>
class XchangerBackendOn : public BusOn<P>, public XchangerValues {
  public:
    using BusOn<P>::BusOn;

    uint8_t cart_read_byte(uint8_t) override {
        this->check_stop();
        // The device makes ROM and RAM reads alike and asserts CS itself.
        return xc_read_data();
    }
    void cart_write_byte(uint8_t value, uint16_t address) override {
        this->check_stop();
        xc_write_reg(XC_REG_CONTROL, XC_RUN);
        xc_write_reg(XC_REG_ADDR_LOW, static_cast<uint8_t>(address & 0xFF));
        xc_write_reg(XC_REG_ADDR_HIGH, static_cast<uint8_t>(address >> 8));
        xc_write_reg(XC_REG_DATA, value);
    }
    void cart_write_ram(uint8_t value) override {
        this->check_stop();
        xc_write_reg(XC_REG_CONTROL, XC_RUN);
        xc_write_data_cycle(value);
    }
    void cart_write_vin(uint8_t value) override {
        this->check_stop();
        xc_write_reg(XC_REG_CONTROL, XC_RUN_VIN);
        xc_write_data_cycle(value);
        xc_write_reg(XC_REG_CONTROL, XC_RUN);
    }
    [[noreturn]] void cart_write_wr(uint8_t) override {
        this->check_stop();
        this->console_.print("  Not supported by Bung GB-Xchanger !\n");
        this->bus_abort();
    }
    void cart_set_addr_low(uint8_t value) override { xc_write_reg(XC_REG_ADDR_LOW, value); }
    void cart_set_addr_high(uint8_t value) override { xc_write_reg(XC_REG_ADDR_HIGH, value); }
    void bus_open(uint16_t n) override {
        this->check_stop();
        const uint16_t base = find_ports(this->platform_, this->console_, n);
        // Woken in whichever mode the last opening chose (EPP at the first).
        start_device();
        spp_probe_ok_ = 0;
        use_spp_ = 1;
        if (xc_probe() == 0) spp_probe_ok_ = 1;
        // EPP wins whenever it answers.
        use_spp_ = 0;
        if (xc_probe() != 0) {
            if (spp_probe_ok_ == 0) {
                this->console_.print("\nNo GB-Xchanger present !\a\n\n");
                throw ProgramEnd{1};
            }
            use_spp_ = 1;
        }
        this->console_.print("GB-Xchanger found at port %hX\n\n", base);
        this->opened_ = true;
        start_device();
    }
    void bus_print_usage() override {
        this->console_.print("\t-l\tSpecify the SPP/EPP port to use (default is 1 = LPT1)\n");
    }
    void bus_line_test() override {
        this->console_.print("\n\n\nno Testprocedure implemented !\n\n");
    }

    bool uses_spp() const { return use_spp_ != 0; }

  protected:
    void idle_sequence() override {
        xc_write_reg(XC_REG_CONTROL, XC_OFF);
        out(control_port_, CTRL_OFF);
    }

  private:
    // The base's accesses by their plain names, which a template does not look up in a
    // base that depends on its parameter.
    void out(uint16_t port, uint8_t value) { BusOn<P>::out(port, value); }
    uint8_t in(uint16_t port) { return BusOn<P>::in(port); }
    void xc_select_reg(uint8_t reg) {
        out(control_port_, CTRL_WRITE);
        if (use_spp_ != 0) {
            out(data_port_, reg);
            out(control_port_, CTRL_ADDRESS_STROBE);
            out(control_port_, CTRL_WRITE);
        } else {
            out(epp_address_port_, reg);
        }
    }
    void xc_write_selected(uint8_t value) {
        if (use_spp_ != 0) {
            out(data_port_, value);
            out(control_port_, CTRL_DATA_STROBE);
            out(control_port_, CTRL_WRITE);
        } else {
            out(control_port_, CTRL_WRITE);
            out(epp_data_port_, value);
        }
    }
    void xc_write_reg(uint8_t reg, uint8_t value) {
        xc_select_reg(reg);
        xc_write_selected(value);
    }
    uint8_t xc_read_selected() {
        out(control_port_, CTRL_READ);
        if (use_spp_ == 0) return in(epp_data_port_);
        out(control_port_, CTRL_READ);
        out(control_port_, CTRL_NIBBLE_LOW);
        const uint8_t first = in(status_port_);
        out(control_port_, CTRL_NIBBLE_HIGH);
        const uint8_t second = in(status_port_);
        out(control_port_, CTRL_READ);
        return assemble_nibbles(first, second);
    }
    uint8_t xc_read_data() {
        xc_select_reg(XC_REG_DATA);
        return xc_read_selected();
    }
    // A data-register write as the RAM and audio-in writes make it.
    void xc_write_data_cycle(uint8_t value) {
        xc_select_reg(XC_REG_DATA);
        out(control_port_, CTRL_WRITE);
        if (use_spp_ != 0) {
            out(data_port_, value);
            out(control_port_, CTRL_DATA_STROBE);
            out(control_port_, CTRL_WRITE);
            // The cartridge write needs a moment longer than a register write.
            this->io_delay(static_cast<uint16_t>(this->wait_count_));
        } else {
            out(epp_data_port_, value);
        }
    }
    // 0 when the device answered in the current mode, 1 when not.
    uint8_t xc_probe() {
        xc_write_reg(XC_REG_ADDR_HIGH, XC_PROBE_HIGH);
        xc_write_reg(XC_REG_ADDR_LOW, XC_PROBE_LOW);
        xc_select_reg(XC_REG_ADDR_HIGH);
        if (xc_read_selected() != XC_PROBE_HIGH) return 1;
        xc_select_reg(XC_REG_ADDR_LOW);
        if (xc_read_selected() != XC_PROBE_LOW) return 1;
        idle_sequence();
        return 0;
    }
    void start_device() {
        out(status_port_, 1);
        xc_write_reg(XC_REG_CONTROL, XC_OFF);
        xc_write_reg(XC_REG_CONTROL, XC_RUN);
    }
};

using XchangerBackend = XchangerBackendOn<Platform>;

}  // namespace vorpelt
