// SPDX-License-Identifier: MIT
#include "tests/support/recording_platform.h"

#include <cstdio>

namespace vorpelt::testing {
namespace {

std::string access(char kind, uint16_t port, uint8_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%c %04X %02X", kind, port, value);
    return text;
}

}  // namespace

void RecordingPlatform::port_out(uint16_t port, uint8_t value) {
    events.push_back(access('W', port, value));
}

uint8_t RecordingPlatform::port_in(uint16_t port) {
    uint8_t value = 0xFF;
    if (!reads.empty()) {
        value = reads.front();
        reads.pop_front();
    }
    events.push_back(access('R', port, value));
    return value;
}

uint16_t RecordingPlatform::bios_word(uint16_t offset) {
    if (offset >= 0x08 && offset < 0x10 && (offset & 1) == 0) return lpt[(offset - 8) / 2];
    return 0;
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
