// SPDX-License-Identifier: MIT
// The interactive wiring test: seven line groups, each driven low and then high while the
// user checks the connector pins. The texts and the order are common to all readers; each
// backend brings its own port writes as a table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "console/console.h"
#include "console/progress_channel.h"
#include "platform/platform.h"

namespace vorpelt {

// One port write, at an offset from the interface's base.
struct PortWrite {
    uint8_t offset;
    uint8_t value;
};

// A backend's own port write at an offset from its base, for the line tests, which the
// backends run from their own files (the tables stay there; the backends are templates).
using PortWriter = std::function<void(uint8_t offset, uint8_t value)>;

// A short, fixed list of port writes (the longest state takes eight).
class PortWrites {
  public:
    static constexpr std::size_t CAPACITY = 8;
    constexpr PortWrites() = default;
    constexpr PortWrites(std::initializer_list<PortWrite> writes) {
        for (const PortWrite& write : writes)
            writes_[count_++] = write;  // more than CAPACITY does not compile
    }
    constexpr const PortWrite* begin() const { return writes_.data(); }
    constexpr const PortWrite* end() const { return writes_.data() + count_; }
    constexpr std::size_t size() const { return count_; }

  private:
    std::array<PortWrite, CAPACITY> writes_{};
    std::size_t count_ = 0;
};

// What a backend writes in one section: the low state, the high state, and what it
// writes after the second key.
struct LineTestStates {
    PortWrites low;
    PortWrites high;
    PortWrites closing;
};

inline constexpr std::size_t LINE_TEST_SECTIONS = 7;
using LineTestTable = std::array<LineTestStates, LINE_TEST_SECTIONS>;

struct LineTestText {
    const char* step;  // the section's name on the progress channel
    const char* heading;
    const char* pins;
    const char* low_prompt;
    const char* high_prompt;
};

inline constexpr const char* GROUP_LOW = "They should all be low. Press <RETURN>\n";
inline constexpr const char* GROUP_HIGH = "Now, they should all be high. Press <RETURN>\n";
inline constexpr const char* LINE_LOW = "Should be low. Press <RETURN>\n";
inline constexpr const char* LINE_HIGH = "Should be high. Press <RETURN>\n";

inline constexpr std::array<LineTestText, LINE_TEST_SECTIONS> LINE_TEST_TEXTS = {{
    {"d0-d7", "\nD0 - D7 data lines check !\n", "Check pins <22 up to 29> of GB connector\n",
     GROUP_LOW, GROUP_HIGH},
    {"a0-a7", "\n\n\nA0 - A7 address lines check !\n", "Check pins <6 up to 13> of GB connector\n",
     GROUP_LOW, GROUP_HIGH},
    {"a8-a15", "\n\n\nA8 - A15 address lines check !\n",
     "Check pins <14 up to 21> of GB connector\n", GROUP_LOW, GROUP_HIGH},
    {"cs", "\n\n\nCS line check !\n", "check pin <5> of GB connector\n", LINE_LOW, LINE_HIGH},
    {"rd", "\n\n\nRD line check !\n", "check pin <4> of GB connector\n", LINE_LOW, LINE_HIGH},
    {"wr", "\n\n\nWR line check !\n", "check pin <3> of GB connector\n", LINE_LOW, LINE_HIGH},
    {"audio-in", "\n\n\nAudio IN line check !\n", "check pin <31> of GB connector\n", LINE_LOW,
     LINE_HIGH},
}};

inline constexpr const char* LINE_TEST_COMPLETE = "\n\n\nTest complete !\n\n";

// Runs the seven sections of table, then final (which leaves the interface released),
// then says the test is complete. write(offset, value) is the backend's own port write,
// so every write pays the run's wait. Any key continues; it is read without echo and
// thrown away.
template <typename Write>
void run_line_test(Console& console, Platform& platform, const LineTestTable& table,
                   const PortWrites& final, Write write) {
    auto drive = [&write](const PortWrites& writes) {
        for (const PortWrite& w : writes)
            write(w.offset, w.value);
    };
    ProgressChannel* progress = console.progress();
    auto prompt = [&console, &platform, progress](const LineTestText& section, bool high) {
        const char* text = high ? section.high_prompt : section.low_prompt;
        if (progress != nullptr) progress->line_test_step(section.step, high, section.pins);
        console.print("%s", text);
        console.flush();  // the user must see the prompt before we wait for the key
        platform.read_key();
    };
    for (std::size_t i = 0; i < LINE_TEST_SECTIONS; ++i) {
        const LineTestText& text = LINE_TEST_TEXTS[i];
        console.print("%s", text.heading);
        console.print("%s", text.pins);
        drive(table[i].low);
        prompt(text, false);
        drive(table[i].high);
        prompt(text, true);
        drive(table[i].closing);
    }
    drive(final);
    console.print("%s", LINE_TEST_COMPLETE);
    if (progress != nullptr) progress->result_from_text(true);
}

}  // namespace vorpelt
