// SPDX-License-Identifier: MIT
// A flash chip seen from the cartridge: an array of bytes addressed by chip offset, a
// command interface on its write cycles, and algorithms that take time on the machine's
// virtual clock. Faults are settings of the chip, so that a test can make it misbehave.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/pc/sim_clock.h"

namespace vorpelt::sim {

struct FlashFaults {
    std::vector<uint32_t> stuck_offsets;  // bytes that will not program
    bool erase_fail = false;              // every erase ends in its failure flag
    bool never_ready = false;             // a started algorithm never ends

    bool stuck(uint32_t offset) const {
        return std::find(stuck_offsets.begin(), stuck_offsets.end(), offset) != stuck_offsets.end();
    }
};

// The time at which an algorithm that never ends would end.
constexpr uint64_t NEVER = UINT64_MAX;

class FlashChip {
  public:
    virtual ~FlashChip() = default;

    // A read cycle at offset (taken modulo the chip's size).
    virtual uint8_t read(uint32_t offset) = 0;
    // A write cycle at offset, taken on the rising edge of the chip's write enable.
    virtual void write(uint32_t offset, uint8_t data) = 0;

    // The cells, for loading and saving a flash image.
    std::vector<uint8_t>& array() { return array_; }
    uint32_t size() const { return static_cast<uint32_t>(array_.size()); }

  protected:
    // size must be a power of two; an unprogrammed chip is erased.
    FlashChip(uint32_t size, const SimClock& clock, FlashFaults faults)
        : clock_(clock), faults_(std::move(faults)), array_(size, 0xFF) {}

    uint32_t wrap(uint32_t offset) const { return offset & (size() - 1); }
    uint64_t now() const { return clock_.now_ns; }
    // When an algorithm started at start and lasting duration ends, with never-ready in
    // mind.
    uint64_t end_of(uint64_t start, uint64_t duration) const {
        return faults_.never_ready ? NEVER : start + duration;
    }

    const SimClock& clock_;
    FlashFaults faults_;
    std::vector<uint8_t> array_;
};

}  // namespace vorpelt::sim
