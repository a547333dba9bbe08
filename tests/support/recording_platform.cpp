// SPDX-License-Identifier: MIT
#include "tests/support/recording_platform.h"

#include "tests/support/trace_line.h"

namespace vorpelt::testing {

void RecordingPlatform::port_out(uint16_t port, uint8_t value) {
    events.push_back(trace_line('W', port, value));
}

uint8_t RecordingPlatform::port_in(uint16_t port) {
    uint8_t value = 0xFF;
    if (!reads.empty()) {
        value = reads.front();
        reads.pop_front();
    }
    events.push_back(trace_line('R', port, value));
    return value;
}

uint16_t RecordingPlatform::bios_word(uint16_t offset) {
    return lpt_table_word(lpt, offset);
}

void RecordingPlatform::delay(uint32_t passes) {
    events.push_back("D " + std::to_string(passes));
}

int RecordingPlatform::read_key() {
    if (keys.empty()) return -1;
    const int key = keys.front();
    keys.pop_front();
    return key;
}

std::vector<std::string> RecordingPlatform::ports() const {
    std::vector<std::string> result;
    for (const std::string& event : events) {
        if (event[0] != 'D') result.push_back(event);
    }
    return result;
}

}  // namespace vorpelt::testing
