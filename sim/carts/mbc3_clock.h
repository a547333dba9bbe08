// SPDX-License-Identifier: MIT
// The MBC3's real-time clock: counters for seconds, minutes, hours and a 9-bit day that
// run on the machine's virtual time, and the latched copy that the cartridge bus reads.
#pragma once

#include <cstdint>

#include "sim/pc/sim_clock.h"

namespace vorpelt::sim {

struct ClockTime {
    unsigned hours = 0;
    unsigned minutes = 0;
    unsigned seconds = 0;
    unsigned day = 0;  // 0-511
};

class Mbc3Clock {
  public:
    // crystal: false on boards without the clock crystal, whose counters hold still.
    Mbc3Clock(const SimClock& clock, ClockTime start, bool crystal);

    // Clock register 0x08-0x0C as last latched; unused bits read 0, other numbers 0xFF.
    uint8_t read(uint8_t reg) const;
    // Sets a counter (and its latched copy, so that it reads back at once).
    void write(uint8_t reg, uint8_t value);
    // Copies the running counters into the registers the bus reads.
    void latch();

  private:
    struct Counters {
        uint8_t seconds = 0;  // 6 bits
        uint8_t minutes = 0;  // 6 bits
        uint8_t hours = 0;    // 5 bits
        uint16_t day = 0;     // 9 bits
        bool halt = false;
        bool carry = false;
    };

    void catch_up();
    void count(uint64_t seconds);
    void tick();

    const SimClock& clock_;
    bool crystal_;
    Counters live_;
    Counters latched_;
    uint64_t last_ns_;
    uint64_t part_ns_ = 0;  // time towards the next second
};

}  // namespace vorpelt::sim
