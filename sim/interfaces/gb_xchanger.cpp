// SPDX-License-Identifier: MIT
#include "sim/interfaces/gb_xchanger.h"

namespace vorpelt::sim {
namespace {

constexpr uint8_t REG_ADDR_LOW = 0;
constexpr uint8_t REG_ADDR_HIGH = 1;
constexpr uint8_t REG_CONTROL = 2;
constexpr uint8_t REG_DATA = 3;

// Register 2: bit 7 switches the device onto the cartridge, bit 1 makes register-3
// writes VIN strobes instead of /WR strobes.
constexpr uint8_t MODE_ON = 0x80;
constexpr uint8_t MODE_VIN = 0x02;

bool ram_area(uint16_t address) {
    return address >= 0xA000 && address <= 0xBFFF;
}

}  // namespace

// The write line is sampled as the strobe is released: an address strobe ending with it
// set selects a register, a data strobe ending with it set writes one. A data strobe
// starting without it reads the selected register, and the byte stands while it lasts.
void GbXchanger::port_lines(uint8_t data, uint8_t control) {
    const uint8_t before = control_lines_;
    control_lines_ = control;
    const bool write_line = (control & CONTROL_STROBE) != 0;
    const auto released = [&](uint8_t strobe) {
        return (before & strobe) != 0 && (control & strobe) == 0;
    };
    const auto asserted = [&](uint8_t strobe) {
        return (before & strobe) == 0 && (control & strobe) != 0;
    };

    if (released(CONTROL_SELECTIN) && write_line) {
        selected_ = data & 0x03;
        if (wave_ != nullptr) [[unlikely]]
            wave_->set(wave_selected_, selected_);
    }
    if (released(CONTROL_AUTOFD)) {
        presented_.reset();
        if (write_line) write_register(data);
    }
    if (asserted(CONTROL_AUTOFD) && !write_line) presented_ = read_register();
}

// While a read strobe stands, INIT low shows D0-D3 on pins 15, 13, 12, 10 (status bits
// 3-6) and INIT high D4-D7; otherwise those pins float high. The wait line (pin 11) is
// high while any strobe stands: the device answers every cycle at once.
uint8_t GbXchanger::status_pins(uint8_t control) {
    uint8_t pins = 0x78;
    if (presented_) {
        const uint8_t nibble =
            (control & CONTROL_INIT) != 0 ? *presented_ >> 4 : *presented_ & 0x0F;
        pins = static_cast<uint8_t>(nibble << 3);
    }
    if ((control & (CONTROL_AUTOFD | CONTROL_SELECTIN)) != 0) pins |= STATUS_BUSY;
    return pins;
}

bool GbXchanger::on() const {
    return (mode_ & MODE_ON) != 0;
}

CartLines GbXchanger::idle_lines() const {
    CartLines lines;
    if (on()) lines.address = address();
    return lines;
}

// The device asserts /CS itself for the RAM area; no register carries it.
CartLines GbXchanger::cycle_lines() const {
    CartLines lines = idle_lines();
    lines.cs = ram_area(lines.address);
    return lines;
}

// The register a data cycle reaches, and register 2 (which switches the device on and
// picks its write strobe).
void GbXchanger::attach_waveform(Waveform& wave) {
    wave_ = &wave;
    wave_selected_ = wave.declare("xchanger", "register", 2, {selected_});
    wave_mode_ = wave.declare("xchanger", "mode", 8, {mode_});
}

// A register-3 write is a whole cartridge write cycle: address and data set up, one
// strobe, everything released again.
void GbXchanger::write_cartridge(uint8_t value) {
    CartLines lines = cycle_lines();
    lines.data = value;
    lines.data_driven = true;
    connector_.drive(lines);
    CartLines strobe = lines;
    ((mode_ & MODE_VIN) != 0 ? strobe.vin : strobe.wr) = true;
    connector_.drive(strobe);
    connector_.drive(lines);
}

uint8_t GbXchanger::read_cartridge() {
    CartLines lines = cycle_lines();
    lines.rd = true;
    connector_.drive(lines);
    const uint8_t value = connector_.sample_data();
    connector_.drive(idle_lines());
    return value;
}

void GbXchanger::write_register(uint8_t value) {
    switch (selected_) {
        case REG_ADDR_LOW:
            address_low_ = value;
            break;
        case REG_ADDR_HIGH:
            address_high_ = value;
            break;
        case REG_CONTROL:
            mode_ = value;
            if (wave_ != nullptr) [[unlikely]]
                wave_->set(wave_mode_, mode_);
            break;
        case REG_DATA:
            if (on()) write_cartridge(value);
            break;
        default:
            break;
    }
    connector_.drive(idle_lines());
}

// Register 2 cannot be read: the device leaves the data lines alone and they float high.
// Switched off, the device makes no cartridge cycle for register 3.
uint8_t GbXchanger::read_register() {
    switch (selected_) {
        case REG_ADDR_LOW:
            return address_low_;
        case REG_ADDR_HIGH:
            return address_high_;
        case REG_DATA:
            return on() ? read_cartridge() : 0xFF;
        default:
            return 0xFF;
    }
}

}  // namespace vorpelt::sim
