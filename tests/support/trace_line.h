// SPDX-License-Identifier: MIT
// One port access as the test platforms log it and the tests expect it: "W 037A 0B" for a
// write, "R 0379 7F" for a read (port, then value, in hex).
#pragma once

#include <cstdio>
#include <string>

namespace vorpelt::testing {

inline std::string trace_line(char kind, unsigned port, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%c %04X %02X", kind, port & 0xFFFF, value & 0xFF);
    return text;
}

inline std::string write_event(unsigned port, unsigned value) {
    return trace_line('W', port, value);
}
inline std::string read_event(unsigned port, unsigned value) {
    return trace_line('R', port, value);
}

}  // namespace vorpelt::testing
