// SPDX-License-Identifier: MIT
// Small helpers for driving simulated flash chips and cartridges by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "sim/chips/flash_chip.h"
#include "sim/connector.h"

namespace vorpelt::testing {

struct Cycle {
    uint32_t offset;
    uint8_t data;
};

inline void write_cycles(sim::FlashChip& chip, std::initializer_list<Cycle> cycles) {
    for (const Cycle& cycle : cycles)
        chip.write(cycle.offset, cycle.data);
}

inline sim::FlashFaults stuck_at(uint32_t offset) {
    sim::FlashFaults faults;
    faults.stuck_offsets.push_back(offset);
    return faults;
}

inline sim::FlashFaults erase_failing() {
    sim::FlashFaults faults;
    faults.erase_fail = true;
    return faults;
}

inline sim::FlashFaults never_ready() {
    sim::FlashFaults faults;
    faults.never_ready = true;
    return faults;
}

struct CartCycle {
    uint16_t address;
    uint8_t data;
};

inline void write_cycles(sim::Cartridge& cart, sim::Strobe strobe,
                         std::initializer_list<CartCycle> cycles) {
    for (const CartCycle& cycle : cycles)
        cart.write(cycle.address, cycle.data, strobe, false);
}

// A byte that differs at every offset a test looks at, to tell offsets apart by contents.
inline uint8_t pattern(uint32_t offset) {
    return static_cast<uint8_t>((offset * 7) ^ (offset >> 8) ^ (offset >> 16) * 13);
}

inline void fill_pattern(sim::FlashChip& chip) {
    for (uint32_t i = 0; i < chip.size(); ++i)
        chip.array()[i] = pattern(i);
}

}  // namespace vorpelt::testing
