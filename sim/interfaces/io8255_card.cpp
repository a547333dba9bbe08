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

void Io8255Card::port_write(uint16_t port, uint8_t value) {
    const unsigned offset = port - base_;
    if (offset > 7) return;
    if (wave_ != nullptr) [[unlikely]]
        wave_->set(wave_ports_[offset], value);
    Ppi8255& chip = offset < 4 ? bus_ : control_;
    chip.write(static_cast<uint8_t>(offset & 3), value);
    settle();
}

// The data port as an input reads the cartridge's lines; every other input (the
// address ports, the second 8255's ports A and B) sees lines nothing else drives.
uint8_t Io8255Card::port_read(uint16_t port) {
    const unsigned offset = port - base_;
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

// The connector follows the pins after every write. A data port driven in one half only
// shows the other half high.
void Io8255Card::settle() {
    CartLines lines;
    lines.address = static_cast<uint16_t>(bus_.levels(PpiPort::B) << 8 | bus_.levels(PpiPort::A));
    lines.data_driven = bus_.outputs(PpiPort::C) != 0;
    lines.data = bus_.levels(PpiPort::C);
    const uint8_t control = control_.levels(PpiPort::C);
    lines.wr = (control & LINE_WR) == 0;
    lines.rd = (control & LINE_RD) == 0;
    lines.cs = (control & LINE_CS) == 0;
    lines.vin = (control & LINE_VIN) == 0;
    connector_.drive(lines);
}

}  // namespace vorpelt::sim
