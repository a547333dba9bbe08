// SPDX-License-Identifier: MIT
// The 8255 card backend: address shadow, data port direction, control lines one bit at a
// time, and the base each -l value picks on either card.
#include "bus/io8255/io8255_backend.h"

#include <gtest/gtest.h>

#include "tests/unit/backend_harness.h"

namespace vorpelt::testing {
namespace {

class Io8255BackendTest : public ::testing::Test {
  protected:
    void open() {
        bus_.bus_open(1);
        platform_.clear();
    }

    RecordingPlatform platform_;
    int16_t wait_count_ = 5;
    MemoryConsole console_out_;
    Console console_{console_out_.stream()};
    Io8255Backend bus_{IO48_CARD, platform_, console_, wait_count_};
};

TEST_F(Io8255BackendTest, ReadWritesFourPortsAndMakesSixDelays) {
    open();
    bus_.cart_set_addr_low(0x34);
    bus_.cart_set_addr_high(0x12);
    EXPECT_TRUE(platform_.events.empty());  // the shadow costs no port access
    platform_.reads = {0x9C};
    EXPECT_EQ(bus_.cart_read_byte(0), 0x9C);
    EXPECT_EQ(platform_.events, (Events{"W 0210 34", "D 6", "W 0211 12", "D 6", "D 6", "W 0217 02",
                                        "D 6", "R 0212 9C", "W 0217 03", "D 6", "D 6"}));
}

TEST_F(Io8255BackendTest, OnlyCsOfOneAssertsCs) {
    open();
    EXPECT_EQ(bus_.cart_read_byte(1), 0xFF);
    EXPECT_EQ(platform_.events,
              (Events{"W 0210 00", "D 6", "W 0211 00", "D 6", "W 0217 04", "D 6", "W 0217 02",
                      "D 6", "R 0212 FF", "W 0217 03", "D 6", "W 0217 05", "D 6"}));
    platform_.clear();
    bus_.cart_read_byte(2);
    EXPECT_EQ(platform_.ports(),
              (Events{"W 0210 00", "W 0211 00", "W 0217 02", "R 0212 FF", "W 0217 03"}));
}

TEST_F(Io8255BackendTest, WritesDriveTheDataPortOnlyForTheirLength) {
    struct Case {
        const char* name;
        void (*operation)(Io8255Backend&);
        Events ports;
    };
    const Case cases[] = {
        {"cart_write_byte",
         [](Io8255Backend& b) { b.cart_write_byte(0x5A, 0x2100); },
         {"W 0213 80", "W 0212 5A", "W 0210 00", "W 0211 21", "W 0217 00", "W 0217 01",
          "W 0213 89"}},
        {"cart_write_ram",
         [](Io8255Backend& b) { b.cart_write_ram(0x3C); },
         {"W 0213 80", "W 0212 3C", "W 0210 CD", "W 0211 AB", "W 0217 04", "W 0217 00", "W 0217 01",
          "W 0217 05", "W 0213 89"}},
        {"cart_write_vin",
         [](Io8255Backend& b) { b.cart_write_vin(0xAA); },
         {"W 0213 80", "W 0212 AA", "W 0210 CD", "W 0211 AB", "W 0217 06", "W 0217 07",
          "W 0213 89"}},
        {"cart_write_wr",
         [](Io8255Backend& b) { b.cart_write_wr(0x55); },
         {"W 0213 80", "W 0212 55", "W 0210 CD", "W 0211 AB", "W 0217 00", "W 0217 01",
          "W 0213 89"}},
    };
    open();
    bus_.cart_set_addr_low(0xCD);
    bus_.cart_set_addr_high(0xAB);
    for (const Case& c : cases) {
        platform_.clear();
        c.operation(bus_);
        EXPECT_EQ(platform_.ports(), c.ports) << c.name;
        EXPECT_EQ(platform_.events.size(), 2 * c.ports.size()) << c.name;
    }
}

TEST_F(Io8255BackendTest, AWriteElsewhereLeavesTheShadowedAddress) {
    open();
    bus_.cart_set_addr_low(0x10);
    bus_.cart_set_addr_high(0xA0);
    bus_.cart_write_byte(0x0A, 0x0000);
    platform_.clear();
    bus_.cart_read_byte(1);
    const Events ports = platform_.ports();
    ASSERT_GE(ports.size(), 2u);
    EXPECT_EQ(ports[0], "W 0210 10");
    EXPECT_EQ(ports[1], "W 0211 A0");
}

TEST_F(Io8255BackendTest, ReleaseAndAbortReleaseEveryLine) {
    open();
    EXPECT_EQ(end_status([&] { bus_.bus_release(); }), 0);
    EXPECT_EQ(platform_.ports(), (Events{"W 0216 FF"}));
    platform_.clear();
    EXPECT_EQ(end_status([&] { bus_.bus_abort(); }), 1);
    EXPECT_EQ(platform_.ports(), (Events{"W 0216 FF"}));
}

struct OpenCase {
    const Io8255Card* card;
    uint16_t n;
    unsigned base;
    const char* message;
};

class Io8255OpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(Io8255OpenTest, PicksTheBaseAndSetsTheModes) {
    const OpenCase& c = GetParam();
    RecordingPlatform platform;
    MemoryConsole out;
    Console console(out.stream());
    int16_t wait_count = 0;
    Io8255Backend bus(*c.card, platform, console, wait_count);
    bus.bus_open(c.n);
    EXPECT_EQ(out.text(), c.message);
    EXPECT_EQ(platform.ports(),
              (Events{write_event(c.base + 7, 0x92), write_event(c.base + 3, 0x89),
                      write_event(c.base + 6, 0xFF)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, Io8255OpenTest,
    ::testing::Values(
        OpenCase{&IO48_CARD, 1, 0x210, ""},
        OpenCase{&IO48_CARD, 0, 0x310, "Address of IO-48 programming card = 310 hex\n"},
        OpenCase{&IO48_CARD, 2, 0x310, ""}, OpenCase{&IO48_CARD, 0xFFFF, 0x310, ""},
        OpenCase{&IO56_CARD, 1, 0x300, ""},
        OpenCase{&IO56_CARD, 0, 0x310, "Address of IO-56 programming card = 310 hex\n"},
        OpenCase{&IO56_CARD, 3, 0x310, ""}));

TEST(Io8255Usage, NamesTheCard) {
    int16_t wait_count = 0;
    for (const auto& [card, line] :
         {std::pair{&IO48_CARD,
                    "\t-l\tSpecify the IO-48 cardaddress (default is 1 = 0x210, 0 = 0x310)\n"},
          std::pair{&IO56_CARD,
                    "\t-l\tSpecify the IO-56 cardaddress (default is 1 = 0x300, 0 = 0x310)\n"}}) {
        RecordingPlatform platform;
        MemoryConsole out;
        Console console(out.stream());
        Io8255Backend bus(*card, platform, console, wait_count);
        bus.bus_print_usage();
        EXPECT_EQ(out.text(), line);
        EXPECT_TRUE(platform.events.empty());
    }
}

}  // namespace
}  // namespace vorpelt::testing
