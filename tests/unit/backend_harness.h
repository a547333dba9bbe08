// SPDX-License-Identifier: MIT
// What the backend tests share: a recording platform, a console into memory, and a way
// to run an operation that may end the program.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "tests/support/memory_console.h"
#include "tests/support/recording_platform.h"

namespace vorpelt::testing {

using Events = std::vector<std::string>;

// The exit status the operation ended the program with, or -1 when it returned.
template <typename Operation>
int end_status(Operation operation) {
    try {
        operation();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return -1;
}

// "W 037A 0B" for a write of value to port.
inline std::string write_event(unsigned port, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "W %04X %02X", port, value);
    return text;
}
inline std::string read_event(unsigned port, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "R %04X %02X", port, value);
    return text;
}

// The whole text of the wiring test, prompts included.
inline std::string line_test_text() {
    const std::string group_prompts =
        "They should all be low. Press <RETURN>\n"
        "Now, they should all be high. Press <RETURN>\n";
    const std::string line_prompts =
        "Should be low. Press <RETURN>\n"
        "Should be high. Press <RETURN>\n";
    return "\nD0 - D7 data lines check !\nCheck pins <22 up to 29> of GB connector\n" +
           group_prompts +
           "\n\n\nA0 - A7 address lines check !\nCheck pins <6 up to 13> of GB connector\n" +
           group_prompts +
           "\n\n\nA8 - A15 address lines check !\nCheck pins <14 up to 21> of GB connector\n" +
           group_prompts + "\n\n\nCS line check !\ncheck pin <5> of GB connector\n" + line_prompts +
           "\n\n\nRD line check !\ncheck pin <4> of GB connector\n" + line_prompts +
           "\n\n\nWR line check !\ncheck pin <3> of GB connector\n" + line_prompts +
           "\n\n\nAudio IN line check !\ncheck pin <31> of GB connector\n" + line_prompts +
           "\n\n\nTest complete !\n\n";
}

}  // namespace vorpelt::testing
