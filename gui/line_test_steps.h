// SPDX-License-Identifier: MIT
// What each step of the line test drives, as a person with a meter needs to see it: the
// cartridge pins to measure and their level, and the interface's own pins or ports that
// the program writes to get there.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace vorpelt::gui {

enum class LineTestWiring { READER, READER_SECOND, CARD_8255 };

inline constexpr int LINE_TEST_SECTIONS = 7;

// One line group of the test, as the cartridge connector shows it.
struct LineTestSection {
    const char* step;   // the program's name for it on the progress channel
    const char* lines;  // as the connector's labels name them
    int first_pin;
    int last_pin;
};

// The reader's registers as one state leaves them, and the pins they reach on the PC's
// 25-pin port.
struct ReaderState {
    int data;                 // the byte written to the data register, -1: left as it was
    const char* control;      // the control values written, in order
    unsigned control_pins;    // control bits 0-3 the state works with
    const char* reader_does;  // untranslated; shown through tr
};

// The card's ports as one state leaves them: -1 for a port the state does not write.
struct CardState {
    int port_a;
    int port_b;
    int port_c;
    int line_bit;  // the bit of the second 8255's port C that the state sets or clears
    int line_level;
    bool all_outputs;  // the state writes mode word 80 first
};

// One of the fourteen measurements: a section with its lines low or high.
struct LineTestStep {
    int section;  // index into line_test_sections()
    bool high;
};

const std::array<LineTestSection, LINE_TEST_SECTIONS>& line_test_sections();

// The step of the program's phase event ("d0-d7", "low"); nothing for a name it does
// not know.
std::optional<LineTestStep> line_test_step(const QString& step, const QString& level);

// The wiring whose drawing an interface shows; nothing for one without a line test.
std::optional<LineTestWiring> line_test_wiring(const QString& interface_name);

// Why the interface has no line test, in the user's language; empty when it has one.
QString line_test_unavailable(const QString& interface_name);

const ReaderState& reader_state(LineTestWiring wiring, const LineTestStep& step);
const CardState& card_state(const LineTestStep& step);

// The name under a cartridge connector pin (1-32).
const char* cartridge_pin_name(int pin);

// The name of a pin of the PC's 25-pin parallel port (1-25), as the port's registers
// name them.
const char* parallel_pin_name(int pin);

}  // namespace vorpelt::gui
