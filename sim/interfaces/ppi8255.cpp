// SPDX-License-Identifier: MIT
#include "sim/interfaces/ppi8255.h"

namespace vorpelt::sim {
namespace {

constexpr uint8_t MODE_WORD = 0x80;
// Mode word bits, 1 = input.
constexpr uint8_t A_INPUT = 0x10;
constexpr uint8_t C_UPPER_INPUT = 0x08;
constexpr uint8_t B_INPUT = 0x02;
constexpr uint8_t C_LOWER_INPUT = 0x01;

}  // namespace

void Ppi8255::write(uint8_t reg, uint8_t value) {
    if (reg < 3) {
        latches_[reg] = value;
        return;
    }
    if ((value & MODE_WORD) != 0) {
        mode_ = value;
        latches_ = {};
        return;
    }
    // Bit set/reset: D3-D1 pick the port C bit, D0 is its new level.
    const auto bit = static_cast<uint8_t>(1u << ((value >> 1) & 0x07));
    uint8_t& c = latches_[static_cast<std::size_t>(PpiPort::C)];
    c = (value & 1) != 0 ? static_cast<uint8_t>(c | bit) : static_cast<uint8_t>(c & ~bit);
}

// The control word cannot be read back: the chip drives nothing and the bus floats.
uint8_t Ppi8255::read(uint8_t reg, uint8_t pins) const {
    if (reg >= 3) return 0xFF;
    const auto port = static_cast<PpiPort>(reg);
    const uint8_t out = outputs(port);
    return static_cast<uint8_t>((latch(port) & out) | (pins & ~out));
}

uint8_t Ppi8255::outputs(PpiPort port) const {
    switch (port) {
        case PpiPort::A:
            return (mode_ & A_INPUT) != 0 ? 0x00 : 0xFF;
        case PpiPort::B:
            return (mode_ & B_INPUT) != 0 ? 0x00 : 0xFF;
        case PpiPort::C:
            return static_cast<uint8_t>(((mode_ & C_UPPER_INPUT) != 0 ? 0x00 : 0xF0) |
                                        ((mode_ & C_LOWER_INPUT) != 0 ? 0x00 : 0x0F));
    }
    return 0;
}

}  // namespace vorpelt::sim
