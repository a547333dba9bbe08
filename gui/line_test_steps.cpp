// SPDX-License-Identifier: MIT
#include "gui/line_test_steps.h"

#include <QCoreApplication>

namespace vorpelt::gui {
namespace {

// The order matters beyond this table: a section's index here, doubled, selects its pair of rows
// in READER_STATES and CARD_STATES, so moving a row means moving those pairs too. Pins count from
// 1 and both ends are included; a single line repeats its pin.
constexpr std::array<LineTestSection, LINE_TEST_SECTIONS> SECTIONS{{
    {"d0-d7", "D0-D7", 22, 29},
    {"a0-a7", "A0-A7", 6, 13},
    {"a8-a15", "A8-A15", 14, 21},
    {"cs", "CS", 5, 5},
    {"rd", "RD", 4, 4},
    {"wr", "WR", 3, 3},
    {"audio-in", "VIN", 31, 31},
}};

// Control bits 0, 1 and 3 select the reader's function, bit 2 is CS on its own.
constexpr unsigned FUNCTION_PINS = 0x3;
// Listed for both CS states, since control_pins says which bits a state works with and not their
// level: the low state writes 4, which sets this bit, and the high state writes 0, which clears
// it.
constexpr unsigned CS_PIN = 0x4;

// Low state, then high state, of each section; the first wiring's.
constexpr std::array<ReaderState, 2 * LINE_TEST_SECTIONS> READER_STATES{{
    {0x00, "9, 0, 8, 0, 2, 0, 3", 0xB,
     QT_TRANSLATE_NOOP("LineTestSteps",
                       "loads the address latches and the data latch, then holds the write "
                       "state: the data latch drives D0-D7")},
    {0xFF, "0, 2, 0, 3", FUNCTION_PINS,
     QT_TRANSLATE_NOOP("LineTestSteps",
                       "loads the data latch, then holds the write state: the data latch "
                       "drives D0-D7")},
    {0x00, "9, 0", 0x9,
     QT_TRANSLATE_NOOP("LineTestSteps", "loads A0-A7 from the data lines, then idles")},
    {0xFF, "9, 0", 0x9,
     QT_TRANSLATE_NOOP("LineTestSteps", "loads A0-A7 from the data lines, then idles")},
    {0x00, "8, 0", 0x8,
     QT_TRANSLATE_NOOP("LineTestSteps", "loads A8-A15 from the data lines, then idles")},
    {0xFF, "8, 0", 0x8,
     QT_TRANSLATE_NOOP("LineTestSteps", "loads A8-A15 from the data lines, then idles")},
    {-1, "4", CS_PIN, QT_TRANSLATE_NOOP("LineTestSteps", "asserts CS on its own")},
    {-1, "0", CS_PIN, QT_TRANSLATE_NOOP("LineTestSteps", "idles: CS is released")},
    {-1, "0", FUNCTION_PINS, QT_TRANSLATE_NOOP("LineTestSteps", "idles: RD is asserted")},
    {-1, "3", FUNCTION_PINS,
     QT_TRANSLATE_NOOP("LineTestSteps", "holds the write state: RD is released")},
    {0x01, "2, 0, 3", FUNCTION_PINS,
     QT_TRANSLATE_NOOP("LineTestSteps",
                       "holds the write state with data bit 0 set: WR is asserted")},
    {-1, "0", FUNCTION_PINS, QT_TRANSLATE_NOOP("LineTestSteps", "idles: WR is released")},
    {0x02, "2, 0, 3", FUNCTION_PINS,
     QT_TRANSLATE_NOOP("LineTestSteps",
                       "holds the write state with data bit 1 set: audio in is asserted")},
    {-1, "0", FUNCTION_PINS, QT_TRANSLATE_NOOP("LineTestSteps", "idles: audio in is released")},
}};

// The second wiring goes from the low to the high data state without idling between.
constexpr ReaderState READER_SECOND_DATA_HIGH{
    0xFF, "2, 0, 3", FUNCTION_PINS,
    QT_TRANSLATE_NOOP("LineTestSteps",
                      "loads the data latch, then holds the write state: the data latch "
                      "drives D0-D7")};

// Kept apart from 0 because 0x00 is a value the low states really write to a port.
constexpr int NONE = -1;

// Rows follow SECTIONS, low then high. The first three sections write whole ports: D0-D7 through
// port C, A0-A7 through port A, A8-A15 through port B. The other four leave the ports alone and
// name one line bit, 2 for CS, 1 for RD, 0 for WR and 3 for VIN, with line_level 0 in the low row
// and 1 in the high row. Only the first row sets the mode and clears all three ports.
constexpr std::array<CardState, 2 * LINE_TEST_SECTIONS> CARD_STATES{{
    {0x00, 0x00, 0x00, NONE, 0, true},
    {NONE, NONE, 0xFF, NONE, 0, false},
    {0x00, NONE, NONE, NONE, 0, false},
    {0xFF, NONE, NONE, NONE, 0, false},
    {NONE, 0x00, NONE, NONE, 0, false},
    {NONE, 0xFF, NONE, NONE, 0, false},
    {NONE, NONE, NONE, 2, 0, false},
    {NONE, NONE, NONE, 2, 1, false},
    {NONE, NONE, NONE, 1, 0, false},
    {NONE, NONE, NONE, 1, 1, false},
    {NONE, NONE, NONE, 0, 0, false},
    {NONE, NONE, NONE, 0, 1, false},
    {NONE, NONE, NONE, 3, 0, false},
    {NONE, NONE, NONE, 3, 1, false},
}};

struct InterfaceWiring {
    const char* name;
    LineTestWiring wiring;
};

// Both card names share one wiring, and so one set of states. A name missing here has no line test
// as far as the page is concerned, and line_test_unavailable supplies the reason.
constexpr std::array<InterfaceWiring, 4> WIRINGS{{
    {"lpt", LineTestWiring::READER},
    {"lptb", LineTestWiring::READER_SECOND},
    {"io48", LineTestWiring::CARD_8255},
    {"io56", LineTestWiring::CARD_8255},
}};

// Maps a step to its row in either state table. A8-A15 high is section 2, so 2 * 2 + 1 = 5, the
// row that writes 0xFF for the upper address lines.
std::size_t state_index(const LineTestStep& step) {
    return static_cast<std::size_t>(step.section) * 2 + (step.high ? 1U : 0U);
}

}  // namespace

const std::array<LineTestSection, LINE_TEST_SECTIONS>& line_test_sections() {
    return SECTIONS;
}

// Matches the step field and not the label, so "audio-in" is found and "VIN" is not. The
// comparison is exact, case included: "a8-a15" with "high" gives section 2, high.
std::optional<LineTestStep> line_test_step(const QString& step, const QString& level) {
    // Checked first because the result below only tests for "high"; any other word would otherwise
    // pass as low.
    if (level != "low" && level != "high") return std::nullopt;
    for (int i = 0; i < LINE_TEST_SECTIONS; ++i) {
        if (step == QLatin1String(SECTIONS[static_cast<std::size_t>(i)].step)) {
            return LineTestStep{i, level == "high"};
        }
    }
    return std::nullopt;
}

std::optional<LineTestWiring> line_test_wiring(const QString& interface_name) {
    for (const InterfaceWiring& w : WIRINGS) {
        if (interface_name == QLatin1String(w.name)) return w.wiring;
    }
    return std::nullopt;
}

// The page shows this text in its notice and also as the tip of the disabled buttons, so it has to
// make sense on its own.
QString line_test_unavailable(const QString& interface_name) {
    if (line_test_wiring(interface_name)) return {};
    if (interface_name == "xc") {
        return QCoreApplication::translate(
            "LineTestSteps",
            "The Bung GB-Xchanger has no line test: vorpelt-xc only says so and drives no "
            "line.");
    }
    // The name is filled in after the lookup, so one translated sentence serves every interface.
    return QCoreApplication::translate("LineTestSteps", "No line test is known for %1.")
        .arg(interface_name);
}

// Both reader wirings share one table except for D0-D7 high. A card wiring is not rejected here
// and would get a reader's row, so the caller picks card_state for it. The reference points at
// constant data and stays valid.
const ReaderState& reader_state(LineTestWiring wiring, const LineTestStep& step) {
    if (wiring == LineTestWiring::READER_SECOND && step.section == 0 && step.high) {
        return READER_SECOND_DATA_HIGH;
    }
    // at() checks the range: section 7 would give index 14, one past the last row, and throws
    // std::out_of_range.
    return READER_STATES.at(state_index(step));
}

// Takes no wiring because the card interfaces share one table. The section must be 0 to 6, as for
// reader_state.
const CardState& card_state(const LineTestStep& step) {
    return CARD_STATES.at(state_index(step));
}

const char* cartridge_pin_name(int pin) {
    static constexpr std::array<const char*, 32> NAMES{
        "VCC", "CLK", "WR", "RD", "CS",  "A0",  "A1",  "A2",  "A3",  "A4",  "A5",
        "A6",  "A7",  "A8", "A9", "A10", "A11", "A12", "A13", "A14", "A15", "D0",
        "D1",  "D2",  "D3", "D4", "D5",  "D6",  "D7",  "RST", "VIN", "GND"};
    // Pins count from 1 and the array from 0, so pin 31 reads entry 30, "VIN". A number outside
    // the connector gives an empty string, never a null pointer.
    if (pin < 1 || pin > 32) return "";
    return NAMES[static_cast<std::size_t>(pin - 1)];
}

// Data bit n sits on pin n + 2, so D0 is pin 2 and D7 is pin 9. Pins 18 to 25 are all ground.
// Out-of-range numbers give an empty string here too.
const char* parallel_pin_name(int pin) {
    static constexpr std::array<const char*, 25> NAMES{
        "STB", "D0",  "D1",   "D2",   "D3",  "D4",  "D5",  "D6",  "D7",  "ACK", "BUSY", "PE", "SEL",
        "AFD", "ERR", "INIT", "SLIN", "GND", "GND", "GND", "GND", "GND", "GND", "GND",  "GND"};
    if (pin < 1 || pin > 25) return "";
    return NAMES[static_cast<std::size_t>(pin - 1)];
}

}  // namespace vorpelt::gui
