// SPDX-License-Identifier: MIT
// One Intel 8255 in mode 0: three 8-bit ports whose directions the mode word sets (port C
// in two halves), output latches that every mode word clears, and bit set/reset on port C.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace vorpelt::sim {

enum class PpiPort { A = 0, B = 1, C = 2 };

class Ppi8255 {
  public:
    // reg is A1A0: 0-2 the ports, 3 the control word.
    // Here in the header, as the card makes one of these for every access.
    void write(uint8_t reg, uint8_t value) {
        if (reg < 3) {
            latches_[reg] = value;
            return;
        }
        if ((value & MODE_WORD) != 0) {
            mode_ = value;
            const std::array<uint8_t, 3> outputs = outputs_of(value);
            std::copy(outputs.begin(), outputs.end(), outputs_);
            std::fill_n(latches_, 3, uint8_t{0});
            return;
        }
        // Bit set/reset: D3-D1 pick the port C bit, D0 is its new level.
        const auto bit = static_cast<uint8_t>(1u << ((value >> 1) & 0x07));
        uint8_t& c = latches_[static_cast<std::size_t>(PpiPort::C)];
        c = (value & 1) != 0 ? static_cast<uint8_t>(c | bit) : static_cast<uint8_t>(c & ~bit);
    }
    // pins: the levels outside the port; its input bits read them, its output bits read
    // back the latch. The control word cannot be read back: the chip drives nothing and
    // the bus floats.
    uint8_t read(uint8_t reg, uint8_t pins) const {
        if (reg >= 3) return 0xFF;
        const auto port = static_cast<PpiPort>(reg);
        const uint8_t out = outputs(port);
        return static_cast<uint8_t>((latch(port) & out) | (pins & ~out));
    }

    uint8_t latch(PpiPort port) const { return latches_[static_cast<std::size_t>(port)]; }
    // The bits of port the chip drives (1 = output).
    uint8_t outputs(PpiPort port) const { return outputs_[static_cast<std::size_t>(port)]; }
    // The port's pins as the chip leaves them: its latch where it drives, high elsewhere
    // (nothing else drives the lines the card leaves alone).
    uint8_t levels(PpiPort port) const {
        return static_cast<uint8_t>(latch(port) | ~outputs(port));
    }

  private:
    static constexpr uint8_t MODE_WORD = 0x80;

    static std::array<uint8_t, 3> outputs_of(uint8_t mode);

    // After reset (mode 9B) every port is an input. The directions are kept as the mode
    // word sets them, as every access asks for them. Plain arrays, which a fuzzing build
    // indexes without a call into the instrumented library.
    uint8_t mode_ = 0x9B;
    uint8_t outputs_[3]{};
    uint8_t latches_[3]{};
};

}  // namespace vorpelt::sim
