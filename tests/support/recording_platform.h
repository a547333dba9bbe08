// SPDX-License-Identifier: MIT
// A platform that records every port access and delay, and answers reads from a script:
// for comparing a backend's port sequences with the documented ones.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vorpelt::testing {

class RecordingPlatform : public Platform {
  public:
    // "W 037A 0B", "R 0379 5F" and "D 2001" (a delay of so many passes), in order.
    std::vector<std::string> events;
    // Values for port reads, taken in order; 0xFF once they run out.
    std::deque<uint8_t> reads;
    uint16_t lpt[4] = {0x378, 0, 0, 0};
    std::deque<int> keys;
    uint32_t now_ms = 0;

    void port_out(uint16_t port, uint8_t value) override;
    uint8_t port_in(uint16_t port) override;
    uint16_t bios_word(uint16_t offset) override;
    void delay(uint32_t passes) override;
    uint32_t millis() override { return now_ms++; }
    int read_key() override;

    // Only the port accesses, without the delays.
    std::vector<std::string> ports() const;
    void clear() { events.clear(); }
};

}  // namespace vorpelt::testing
