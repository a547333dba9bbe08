// SPDX-License-Identifier: MIT
// One Intel 8255 in mode 0: three 8-bit ports whose directions the mode word sets (port C
// in two halves), output latches that every mode word clears, and bit set/reset on port C.
#pragma once

#include <array>
#include <cstdint>

namespace vorpelt::sim {

enum class PpiPort { A = 0, B = 1, C = 2 };

class Ppi8255 {
  public:
    // reg is A1A0: 0-2 the ports, 3 the control word.
    void write(uint8_t reg, uint8_t value);
    // pins: the levels outside the port; its input bits read them, its output bits read
    // back the latch.
    uint8_t read(uint8_t reg, uint8_t pins) const;

    uint8_t latch(PpiPort port) const { return latches_[static_cast<std::size_t>(port)]; }
    // The bits of port the chip drives (1 = output).
    uint8_t outputs(PpiPort port) const;
    // The port's pins as the chip leaves them: its latch where it drives, high elsewhere
    // (nothing else drives the lines the card leaves alone).
    uint8_t levels(PpiPort port) const {
        return static_cast<uint8_t>(latch(port) | ~outputs(port));
    }

  private:
    // After reset every port is an input.
    uint8_t mode_ = 0x9B;
    std::array<uint8_t, 3> latches_{};
};

}  // namespace vorpelt::sim
