// SPDX-License-Identifier: MIT
#include "sim/interfaces/reader.h"

namespace vorpelt::sim {
namespace {

// Reader functions, selected by control bits 0, 1 and 3; bit 2 is CS on its own.
constexpr uint8_t FUNCTION_BITS = 0x0B;
constexpr uint8_t LOAD_ENABLE = 0x01;
constexpr uint8_t LOAD_DATA = 0x02;
constexpr uint8_t WRITE_STATE = 0x03;
constexpr uint8_t LOAD_HIGH = 0x08;
constexpr uint8_t LOAD_LOW = 0x09;
constexpr uint8_t CS_BIT = 0x04;
// The functions that neither load a latch nor write: the idle state and the two nibble
// reads. Under them the cartridge sees the latched address, /RD and CS, nothing more.
constexpr uint16_t PASSIVE_FUNCTIONS = 1u << 0x00 | 1u << 0x0A | 1u << 0x0B;

// The control values (bits 0-3, as a set of bits) that leave every line where a reading
// state with CS bit cs put it: a passive function with the same CS.
constexpr uint16_t passive_controls(uint8_t cs) {
    uint16_t controls = 0;
    for (unsigned control = 0; control < 16; ++control) {
        if ((PASSIVE_FUNCTIONS >> (control & FUNCTION_BITS) & 1u) != 0 && (control & CS_BIT) == cs)
            controls = static_cast<uint16_t>(controls | 1u << control);
    }
    return controls;
}
constexpr uint16_t PASSIVE_WITHOUT_CS = passive_controls(0);
constexpr uint16_t PASSIVE_WITH_CS = passive_controls(CS_BIT);

// A nibble's bits 0-3 go out on pins 10, 11, 12 and 13 (status bits 6, 7, 5 and 4); pin
// 15 (bit 3) is not wired and floats high. A plain array, which a fuzzing build indexes
// without a call into the instrumented library.
struct NibblePins {
    uint8_t of[16];
};
constexpr NibblePins NIBBLE_PINS = [] {
    NibblePins pins{};
    for (unsigned nibble = 0; nibble < 16; ++nibble) {
        pins.of[nibble] = static_cast<uint8_t>(
            0x08 | ((nibble & 1) != 0 ? 0x40 : 0) | ((nibble & 2) != 0 ? 0x80 : 0) |
            ((nibble & 4) != 0 ? 0x20 : 0) | ((nibble & 8) != 0 ? 0x10 : 0));
    }
    return pins;
}();

}  // namespace

// The load functions are transparent latches: while one stands, its latch follows the
// data port. Then the cartridge lines take the levels the new state gives them.
void Reader::port_lines(uint8_t data, uint8_t control) {
    const uint8_t function = control & FUNCTION_BITS;
    uint16_t address = address_;
    switch (function) {
        case LOAD_ENABLE:
            if (wiring_ == ReaderWiring::LPT) {
                enable_ = (data & 1) != 0;
                if (wave_ != nullptr) [[unlikely]]
                    wave_->set(wave_enable_, enable_ ? 1u : 0u);
            }
            break;
        case LOAD_DATA:
            data_latch_ = data;
            break;
        case LOAD_HIGH:
            address = static_cast<uint16_t>((address & 0x00FF) | data << 8);
            break;
        case LOAD_LOW:
            address = static_cast<uint16_t>((address & 0xFF00) | data);
            break;
        default:
            break;
    }
    address_ = address;
    CartLines lines;
    if (enable_) {
        lines.address = address;
        lines.cs = (control & CS_BIT) != 0;
        if (function == WRITE_STATE) {
            lines.data = data_latch_;
            lines.data_driven = true;
            lines.wr = (data & 0x01) != 0;
            lines.vin = (data & 0x02) != 0;
        } else {
            lines.rd = true;
        }
    }
    // Most port writes (the data byte before a load, the idle state after one, the nibble
    // reads) leave every line as this reading state leaves it: the reader need not hear
    // of them. A write state or a disabled reader has none such.
    if (!lines.rd || recording_) {
        set_unmoving_controls(0);
    } else {
        set_unmoving_controls(lines.cs ? PASSIVE_WITH_CS : PASSIVE_WITHOUT_CS);
    }
    connector_.drive(lines);
}

// The waveform reaches the connector with the reader, and it takes every drive, even one
// that changes no line: every port change is heard from now on. Only the first wiring
// has an enable latch to show; while it is 0 the reader lets go of every cartridge line.
void Reader::attach_waveform(Waveform& wave) {
    recording_ = true;
    set_unmoving_controls(0);
    if (wiring_ != ReaderWiring::LPT) return;
    wave_ = &wave;
    wave_enable_ = wave.declare("reader", "enable", 1, {enable_ ? 1u : 0u});
}

// Control bit 0 picks the nibble: set for D0-D3, clear for D4-D7 (the port reads pin 11
// inverted). Everything floats high while the reader is disabled.
uint8_t Reader::status_pins(uint8_t control) {
    if (!enable_) return STATUS_PINS;
    const uint8_t data = connector_.sample_data();
    return NIBBLE_PINS.of[(control & 0x01) != 0 ? (data & 0x0F) : (data >> 4)];
}

}  // namespace vorpelt::sim
