// SPDX-License-Identifier: MIT
// The Bung GB-Xchanger on a PC parallel port: the cartridge is reached only through the
// device's four registers, by EPP cycles when the port answers to them, otherwise by
// making the same cycles by hand on a standard port and reading bytes as two nibbles.
#pragma once

#include "bus/bus.h"

namespace vorpelt {

class XchangerBackend : public Bus {
  public:
    using Bus::Bus;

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

    uint8_t cart_read_byte(uint8_t cs) override;
    void cart_write_byte(uint8_t value, uint16_t address) override;
    void cart_write_ram(uint8_t value) override;
    void cart_write_vin(uint8_t value) override;
    [[noreturn]] void cart_write_wr(uint8_t value) override;
    void cart_set_addr_low(uint8_t value) override;
    void cart_set_addr_high(uint8_t value) override;
    void bus_open(uint16_t n) override;
    void bus_print_usage() override;
    void bus_line_test() override;

    bool uses_spp() const { return use_spp_ != 0; }

  protected:
    void idle_sequence() override;

  private:
    void xc_select_reg(uint8_t reg);
    void xc_write_selected(uint8_t value);
    void xc_write_reg(uint8_t reg, uint8_t value);
    uint8_t xc_read_selected();
    uint8_t xc_read_data();
    // A data-register write as the RAM and audio-in writes make it.
    void xc_write_data_cycle(uint8_t value);
    // 0 when the device answered in the current mode, 1 when not.
    uint8_t xc_probe();
    void start_device();

    uint16_t data_port_ = 0;
    uint16_t status_port_ = 0;
    uint16_t control_port_ = 0;
    uint16_t epp_address_port_ = 0;
    uint16_t epp_data_port_ = 0;
    uint8_t use_spp_ = 0;
    uint8_t spp_probe_ok_ = 0;
};

}  // namespace vorpelt
