// SPDX-License-Identifier: MIT
// The second-wiring reader: its own read, opening and rest state, and the first wiring's
// writes unchanged.
#include "bus/lptb/lptb_backend.h"

#include <gtest/gtest.h>

#include "tests/unit/backend_harness.h"

namespace vorpelt::testing {
namespace {

class LptbBackendTest : public ::testing::Test {
  protected:
    void open() {
        bus_.bus_open(1);
        platform_.clear();
    }

    RecordingPlatform platform_;
    int16_t wait_count_ = 3;
    MemoryConsole console_out_;
    Console console_{console_out_.stream()};
    LptbBackend bus_{platform_, console_, wait_count_};
};

TEST_F(LptbBackendTest, ReadPutsThreeControlValuesOnThePort) {
    struct Case {
        uint8_t cs;
        uint8_t first, second, expected;
        const char *low, *high;
    };
    const Case cases[] = {
        {0, 0x00, 0x00, 0x22, "W 037A 0B", "W 037A 0A"},  // BUSY comes inverted
        {1, 0xFF, 0xFF, 0xDD, "W 037A 0F", "W 037A 0E"},
        {0, 0x40, 0x10, 0xA3, "W 037A 0B", "W 037A 0A"},  // ACK is D0, SELECT is D7
    };
    open();
    for (const Case& c : cases) {
        platform_.clear();
        platform_.reads = {c.first, c.second};
        EXPECT_EQ(bus_.cart_read_byte(c.cs), c.expected);
        EXPECT_EQ(platform_.events, (Events{c.low, "D 4", read_event(0x379, c.first), c.high, "D 4",
                                            read_event(0x379, c.second), "W 037A 00", "D 4"}));
    }
}

TEST_F(LptbBackendTest, OpeningWritesNothing) {
    struct Case {
        uint16_t n;
        uint16_t lpt[4];
        const char* message;
        int status;
    };
    const Case cases[] = {
        {1, {0x378, 0, 0, 0}, "", -1},
        {2, {0x378, 0x278, 0, 0}, "Parallel port 2 is located at 278-27A\n", -1},
        {1, {0, 0x278, 0, 0}, "Can't find address of parallel port 1...\n", 1},
    };
    for (const Case& c : cases) {
        RecordingPlatform platform;
        std::copy(std::begin(c.lpt), std::end(c.lpt), platform.lpt);
        MemoryConsole out;
        Console console(out.stream());
        LptbBackend bus(platform, console, wait_count_);
        EXPECT_EQ(end_status([&] { bus.bus_open(c.n); }), c.status);
        EXPECT_EQ(out.text(), c.message);
        EXPECT_TRUE(platform.events.empty()) << c.n;
    }
}

TEST_F(LptbBackendTest, WritesAreTheFirstWiringsOwn) {
    RecordingPlatform first_platform;
    MemoryConsole first_out;
    Console first_console(first_out.stream());
    LptBackend first(first_platform, first_console, wait_count_);
    first.bus_open(1);
    first_platform.clear();
    open();
    auto operations = [](LptBackend& b) {
        b.cart_write_byte(0x5A, 0x2100);
        b.cart_write_ram(0x3C);
        b.cart_write_vin(0xAA);
        b.cart_write_wr(0x55);
        b.cart_set_addr_low(0x34);
        b.cart_set_addr_high(0x12);
    };
    operations(first);
    operations(bus_);
    EXPECT_EQ(platform_.events, first_platform.events);
    EXPECT_FALSE(platform_.events.empty());
}

TEST_F(LptbBackendTest, ReleaseAndAbortLeaveTheRestState) {
    open();
    EXPECT_EQ(end_status([&] { bus_.bus_release(); }), 0);
    EXPECT_EQ(platform_.events, (Events{"W 0378 00", "D 4", "W 037A 03", "D 4"}));
    platform_.clear();
    EXPECT_EQ(end_status([&] { bus_.bus_abort(); }), 1);
    EXPECT_EQ(platform_.ports(), (Events{"W 0378 00", "W 037A 03"}));
}

}  // namespace
}  // namespace vorpelt::testing
