// SPDX-License-Identifier: MIT
#include "sim/interfaces/ppi8255.h"

namespace vorpelt::sim {
namespace {

// Mode word bits, 1 = input.
constexpr uint8_t A_INPUT = 0x10;
constexpr uint8_t C_UPPER_INPUT = 0x08;
constexpr uint8_t B_INPUT = 0x02;
constexpr uint8_t C_LOWER_INPUT = 0x01;

}  // namespace

std::array<uint8_t, 3> Ppi8255::outputs_of(uint8_t mode) {
    return {static_cast<uint8_t>((mode & A_INPUT) != 0 ? 0x00 : 0xFF),
            static_cast<uint8_t>((mode & B_INPUT) != 0 ? 0x00 : 0xFF),
            static_cast<uint8_t>(((mode & C_UPPER_INPUT) != 0 ? 0x00 : 0xF0) |
                                 ((mode & C_LOWER_INPUT) != 0 ? 0x00 : 0x0F))};
}

}  // namespace vorpelt::sim
