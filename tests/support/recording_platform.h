// SPDX-License-Identifier: MIT
// A platform that records every port access and delay, and answers reads from a script:
// for comparing a backend's port sequences with the documented ones.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/bios_port_table.h"
#include "platform/platform.h"

namespace vorpelt::testing {

class RecordingPlatform : public Platform {
  public:
    // "W 037A 0B", "R 0379 5F" and "D 2001" (a delay of so many passes), in order.
    std::vector<std::string> events;
    // Values for port reads, taken in order; 0xFF once they run out.
    std::deque<uint8_t> reads;
    LptTable lpt{0x378, 0, 0, 0};
    std::deque<int> keys;
    uint32_t now_ms = 0;
    // How far the clock moves at each read: a run that waits out a long bound (a chip
    // erase that never ends) needs a coarse clock, or it records millions of polls.
    uint32_t ms_per_read = 1;

    void port_out(uint16_t port, uint8_t value) override;
    uint8_t port_in(uint16_t port) override;
    uint16_t bios_word(uint16_t offset) override;
    void delay(uint32_t passes) override;
    uint32_t millis() override {
        const uint32_t now = now_ms;
        now_ms += ms_per_read;
        return now;
    }
    int read_key() override;

    // Only the port accesses, without the delays.
    std::vector<std::string> ports() const;
    void clear() { events.clear(); }
};

}  // namespace vorpelt::testing
