// SPDX-License-Identifier: MIT
#include "sim/interfaces/io8255_card.h"

#include <cstdio>

namespace vorpelt::sim {
namespace {

// Port C of the second 8255; a 0 asserts the line.
constexpr uint8_t LINE_WR = 0x01;
constexpr uint8_t LINE_RD = 0x02;
constexpr uint8_t LINE_CS = 0x04;
constexpr uint8_t LINE_VIN = 0x08;

}  // namespace

// The data port as an input reads the cartridge's lines; every other input (the
// address ports, the second 8255's ports A and B) sees lines nothing else drives. The
// data port, which every cartridge read reads, is looked at first.
uint8_t Io8255Card::port_read(uint16_t port) {
    const unsigned offset = port - base_;
    if (offset == 2 && wave_ == nullptr) [[likely]]
        return bus_.read(2, connector_.sample_data());
    if (offset > 7) return 0xFF;
    const auto reg = static_cast<uint8_t>(offset & 3);
    if (reg == 3) return 0xFF;  // the control word cannot be read back
    Ppi8255& chip = offset < 4 ? bus_ : control_;
    const uint8_t pins =
        offset == 2 ? connector_.sample_data() : chip.levels(static_cast<PpiPort>(reg));
    const uint8_t value = chip.read(reg, pins);
    if (wave_ != nullptr) [[unlikely]]
        wave_->set(wave_ports_[offset], value);
    return value;
}

// Each of the eight ports as the PC last wrote or read it.
void Io8255Card::attach_waveform(Waveform& wave) {
    wave_ = &wave;
    char scope[16];
    std::snprintf(scope, sizeof scope, "card%X", base_);
    constexpr const char* NAMES[] = {"ppi1_A", "ppi1_B", "ppi1_C", "ppi1_control",
                                     "ppi2_A", "ppi2_B", "ppi2_C", "ppi2_control"};
    for (std::size_t port = 0; port < wave_ports_.size(); ++port)
        wave_ports_[port] = wave.declare(scope, NAMES[port], 8, Level::unknown());
}

// Each says whether a line moved. A data port driven in one half only shows the other
// half high.
bool Io8255Card::settle_address() {
    const auto address =
        static_cast<uint16_t>(bus_.levels(PpiPort::B) << 8 | bus_.levels(PpiPort::A));
    if (address == lines_.address) return false;
    lines_.address = address;
    return true;
}

bool Io8255Card::settle_data() {
    const bool data_driven = bus_.outputs(PpiPort::C) != 0;
    const uint8_t data = bus_.levels(PpiPort::C);
    if (data_driven == lines_.data_driven && data == lines_.data) return false;
    lines_.data_driven = data_driven;
    lines_.data = data;
    return true;
}

bool Io8255Card::settle_control() {
    const uint8_t control = control_.levels(PpiPort::C);
    if (control == control_levels_) return false;
    control_levels_ = control;
    lines_.wr = (control & LINE_WR) == 0;
    lines_.rd = (control & LINE_RD) == 0;
    lines_.cs = (control & LINE_CS) == 0;
    lines_.vin = (control & LINE_VIN) == 0;
    return true;
}

Io8255Card::Io8255Card(uint16_t base, Connector& connector) : base_(base), connector_(connector) {
    settle_address();
    settle_data();
    settle_control();
}

void Io8255Card::port_write(uint16_t port, uint8_t value) {
    const unsigned offset = port - base_;
    if (offset > 7) return;
    if (wave_ != nullptr) [[unlikely]]
        wave_->set(wave_ports_[offset], value);
    (offset < 4 ? bus_ : control_).write(static_cast<uint8_t>(offset & 3), value);
    bool moved = false;
    switch (offset) {
        case 0:
        case 1:
            moved = settle_address();
            break;
        case 2:
            moved = settle_data();
            break;
        case 3:  // a mode word, or a bit of port C
            moved = settle_address();
            moved = settle_data() || moved;
            break;
        case 6:
        case 7:
            moved = settle_control();
            break;
        default:  // the second 8255's ports A and B drive nothing
            break;
    }
    // A write that moves no line moves nothing on the connector; a waveform takes every
    // write, as it shows each one.
    if (moved || wave_ != nullptr || !driven_) {
        connector_.drive(lines_);
        driven_ = true;
    }
}
}  // namespace vorpelt::sim
