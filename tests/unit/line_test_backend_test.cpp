// SPDX-License-Identifier: MIT
// The wiring test on every backend: the seven sections' texts, one key after each
// prompt, and each backend's low and high states and closing writes.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "programs/deliverables.h"
#include "tests/unit/backend_harness.h"

namespace vorpelt::testing {
namespace {

const std::string LINE_TEST_TEXT = line_test_text();

// Records each key wait as "K" among the port accesses, with the text printed so far,
// so the order of prompts, keys and writes can be checked.
class KeyedPlatform : public RecordingPlatform {
  public:
    explicit KeyedPlatform(MemoryConsole& console) : console_(console) {}
    int read_key() override {
        events.emplace_back("K");
        text_at_keys.push_back(console_.text());
        return RecordingPlatform::read_key();
    }
    std::vector<std::string> text_at_keys;

  private:
    MemoryConsole& console_;
};

// "0:00 2:09 K" → writes at base + offset and key waits.
Events expand(unsigned base, const std::string& script) {
    Events events;
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
        if (word == "K") {
            events.emplace_back("K");
            continue;
        }
        const unsigned offset = std::stoul(word.substr(0, 1));
        const unsigned value = std::stoul(word.substr(2), nullptr, 16);
        events.push_back(write_event(base + offset, value));
    }
    return events;
}

struct LineTestCase {
    const char* name;  // the deliverable, whose backend is made from its row
    unsigned base;
    const char* script;  // after bus_open: the whole test's writes and key waits
};

// Data port offset 0, control port offset 2.
const char* const LPT_SCRIPT =
    "0:00 2:09 2:00 2:08 2:00 2:02 2:00 2:03 K 2:00 0:FF 2:02 2:00 2:03 K 2:00 "
    "0:00 2:09 2:00 K 0:FF 2:09 2:00 K "
    "0:00 2:08 2:00 K 0:FF 2:08 2:00 K "
    "2:04 K 2:00 K "
    "2:00 K 2:03 K 2:00 "
    "0:01 2:02 2:00 2:03 K 2:00 K "
    "0:02 2:02 2:00 2:03 K 2:00 K "
    "0:00 2:01 2:00";
const char* const LPTB_SCRIPT =
    "0:00 2:09 2:00 2:08 2:00 2:02 2:00 2:03 K 0:FF 2:02 2:00 2:03 K "
    "0:00 2:09 2:00 K 0:FF 2:09 2:00 K "
    "0:00 2:08 2:00 K 0:FF 2:08 2:00 K "
    "2:04 K 2:00 K "
    "2:00 K 2:03 K "
    "0:01 2:02 2:00 2:03 K 2:00 K "
    "0:02 2:02 2:00 2:03 K 2:00 K "
    "0:00 2:03";
const char* const CARD_SCRIPT =
    "3:80 2:00 0:00 1:00 K 2:FF K "
    "0:00 K 0:FF K "
    "1:00 K 1:FF K "
    "7:04 K 7:05 K "
    "7:02 K 7:03 K "
    "7:00 K 7:01 K "
    "7:06 K 7:07 K "
    "6:FF 3:89";

void PrintTo(const LineTestCase& c, std::ostream* os) {
    *os << c.name;
}

class LineTest : public ::testing::TestWithParam<LineTestCase> {};

TEST_P(LineTest, WalksTheSevenSections) {
    const LineTestCase& c = GetParam();
    MemoryConsole out;
    KeyedPlatform platform(out);
    platform.keys.assign(15, 'x');
    Console console(out.stream());
    const int16_t wait_count = 11;
    const Deliverable* row = find_deliverable(c.name);
    ASSERT_NE(row, nullptr);
    std::unique_ptr<Bus> bus = row->make_bus(platform, console, wait_count);
    bus->bus_open(1);
    platform.clear();

    bus->bus_line_test();
    EXPECT_EQ(out.text(), LINE_TEST_TEXT);
    EXPECT_EQ(platform.ports(), expand(c.base, c.script));
    EXPECT_EQ(platform.keys.size(), 1u);  // one key per prompt, no more
    // Each key is waited for right after a prompt has been printed in full.
    ASSERT_EQ(platform.text_at_keys.size(), 14u);
    const std::string prompt_end = "Press <RETURN>\n";
    for (const std::string& text : platform.text_at_keys) {
        ASSERT_GE(text.size(), prompt_end.size());
        EXPECT_EQ(text.substr(text.size() - prompt_end.size()), prompt_end);
    }
    // Every write pays the wait; key waits cost nothing.
    for (std::size_t i = 0; i < platform.events.size(); ++i) {
        if (platform.events[i][0] == 'W') {
            ASSERT_LT(i + 1, platform.events.size());
            EXPECT_EQ(platform.events[i + 1], "D 12");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LineTest,
                         ::testing::Values(LineTestCase{"lpt", 0x378, LPT_SCRIPT},
                                           LineTestCase{"lptb", 0x378, LPTB_SCRIPT},
                                           LineTestCase{"io48", 0x210, CARD_SCRIPT},
                                           LineTestCase{"io56", 0x300, CARD_SCRIPT}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorpelt::testing
