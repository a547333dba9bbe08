// SPDX-License-Identifier: MIT
// The first-wiring reader's operations, compared with its documented port sequences.
#include "bus/lpt/lpt_backend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/memory_console.h"
#include "tests/support/recording_platform.h"

namespace vorpelt::testing {
namespace {

using Events = std::vector<std::string>;

class LptBackendTest : public ::testing::Test {
  protected:
    // Opens port 1 and forgets what that wrote, so each test sees only its operation.
    void open() {
        bus_.bus_open(1);
        platform_.clear();
    }
    std::string out() { return memory_.text(); }

    RecordingPlatform platform_;
    int16_t wait_count_ = 7;
    MemoryConsole memory_;
    LptBackend bus_{platform_, memory_.console(), wait_count_};
};

TEST_F(LptBackendTest, OpenSetsTheEnableLatchThenSettles) {
    bus_.bus_open(1);
    EXPECT_EQ(platform_.events,
              (Events{"W 0378 01", "D 8", "W 037A 01", "D 8", "W 037A 00", "D 8", "D 32769"}));
    EXPECT_EQ(out(), "");
}

TEST_F(LptBackendTest, ReadAssemblesTwoNibblesWithBusyInverted) {
    struct Case {
        uint8_t cs;
        uint8_t first, second;
        uint8_t expected;
    };
    const Case cases[] = {
        {0, 0x00, 0x00, 0x22},  // BUSY reads inverted
        {0, 0xFF, 0xFF, 0xDD},
        {1, 0x40, 0x00, 0x23},  // ACK carries D0, D4
        {0, 0x7F, 0x80, 0x0F},  // low nibble all ones, high nibble all zeros
    };
    open();
    for (const Case& c : cases) {
        platform_.clear();
        platform_.reads = {c.first, c.second};
        EXPECT_EQ(bus_.cart_read_byte(c.cs), c.expected);
        const std::string low = c.cs != 0 ? "W 037A 0F" : "W 037A 0B";
        const std::string high = c.cs != 0 ? "W 037A 0E" : "W 037A 0A";
        char first[16];
        char second[16];
        std::snprintf(first, sizeof first, "R 0379 %02X", c.first);
        std::snprintf(second, sizeof second, "R 0379 %02X", c.second);
        EXPECT_EQ(platform_.events, (Events{low, "D 8", first, "W 037A 00", "D 8", high, "D 8",
                                            second, "W 037A 00", "D 8"}));
    }
}

TEST_F(LptBackendTest, WritesFollowTheirSequences) {
    struct Case {
        const char* name;
        void (*operation)(LptBackend&);
        Events ports;
    };
    const Case cases[] = {
        {"cart_write_byte",
         [](LptBackend& b) { b.cart_write_byte(0x5A, 0x2100); },
         {"W 0378 5A", "W 037A 02", "W 037A 00", "W 0378 21", "W 037A 08", "W 037A 00", "W 0378 00",
          "W 037A 09", "W 037A 00", "W 0378 00", "W 037A 03", "W 0378 01", "W 0378 00",
          "W 037A 00"}},
        {"cart_write_ram",
         [](LptBackend& b) { b.cart_write_ram(0x3C); },
         {"W 0378 3C", "W 037A 02", "W 037A 00", "W 0378 00", "W 037A 03", "W 037A 07", "W 0378 01",
          "W 0378 00", "W 037A 00"}},
        {"cart_write_vin",
         [](LptBackend& b) { b.cart_write_vin(0xAA); },
         {"W 0378 AA", "W 037A 02", "W 037A 00", "W 0378 00", "W 037A 03", "W 0378 02", "W 0378 00",
          "W 037A 00"}},
        {"cart_write_wr",
         [](LptBackend& b) { b.cart_write_wr(0x55); },
         {"W 0378 55", "W 037A 02", "W 037A 00", "W 0378 00", "W 037A 03", "W 0378 01", "W 0378 00",
          "W 037A 00"}},
        {"cart_set_addr_low",
         [](LptBackend& b) { b.cart_set_addr_low(0x34); },
         {"W 0378 34", "W 037A 09", "W 037A 00"}},
        {"cart_set_addr_high",
         [](LptBackend& b) { b.cart_set_addr_high(0x12); },
         {"W 0378 12", "W 037A 08", "W 037A 00"}},
    };
    open();
    for (const Case& c : cases) {
        platform_.clear();
        c.operation(bus_);
        EXPECT_EQ(platform_.ports(), c.ports) << c.name;
        // Every port write pays the wait count, nothing else is delayed.
        EXPECT_EQ(platform_.events.size(), 2 * c.ports.size()) << c.name;
    }
}

TEST_F(LptBackendTest, ReleaseAndAbortClearTheEnableLatch) {
    open();
    EXPECT_THROW(
        {
            try {
                bus_.bus_release();
            } catch (const ProgramEnd& end) {
                EXPECT_EQ(end.status, 0);
                throw;
            }
        },
        ProgramEnd);
    EXPECT_EQ(platform_.ports(), (Events{"W 0378 00", "W 037A 01", "W 037A 00"}));
    platform_.clear();
    try {
        bus_.bus_abort();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
    }
    EXPECT_EQ(platform_.ports(), (Events{"W 0378 00", "W 037A 01", "W 037A 00"}));
}

TEST_F(LptBackendTest, AbortBeforeAnyOpenWritesNoPort) {
    try {
        bus_.bus_abort();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
    }
    EXPECT_TRUE(platform_.events.empty());
}

TEST_F(LptBackendTest, DelayIsTheWaitCountPlusOneTakenUnsigned) {
    open();
    for (const auto& [wait, passes] :
         {std::pair<int16_t, std::string>{0, "D 1"}, {-1, "D 65536"}, {2000, "D 2001"}}) {
        wait_count_ = wait;
        platform_.clear();
        bus_.cart_set_addr_low(0);
        EXPECT_EQ(platform_.events[1], passes);
    }
}

struct OpenCase {
    uint16_t n;
    uint16_t lpt[4];
    const char* message;
    int status;  // -1: opened
    const char* first_write;
};

class LptOpenTest : public LptBackendTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(LptOpenTest, FindsThePortInTheBiosTable) {
    const OpenCase& c = GetParam();
    std::copy(std::begin(c.lpt), std::end(c.lpt), platform_.lpt);
    int status = -1;
    try {
        bus_.bus_open(c.n);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out(), c.message);
    if (c.first_write != nullptr) {
        ASSERT_FALSE(platform_.events.empty());
        EXPECT_EQ(platform_.events.front(), c.first_write);
    } else {
        EXPECT_TRUE(platform_.events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ports, LptOpenTest,
    ::testing::Values(
        OpenCase{1, {0x378, 0, 0, 0}, "", -1, "W 0378 01"},
        OpenCase{
            2, {0x378, 0x278, 0, 0}, "Parallel port 2 is located at 278-27A\n", -1, "W 0278 01"},
        OpenCase{1, {0x3BC, 0, 0, 0}, "Parallel port 1 is located at 3BC-3BE\n", -1, "W 03BC 01"},
        OpenCase{1, {0, 0, 0, 0}, "Can't find address of parallel port 1...\n", 1, nullptr},
        OpenCase{
            4, {0x378, 0, 0, 0x2BC}, "Parallel port 4 is located at 2BC-2BE\n", -1, "W 02BC 01"},
        // Outside the four-entry table nothing is read, whatever lies beyond it.
        OpenCase{0,
                 {0x378, 0x278, 0x3BC, 0x2BC},
                 "Can't find address of parallel port 0...\n",
                 1,
                 nullptr},
        OpenCase{5,
                 {0x378, 0x278, 0x3BC, 0x2BC},
                 "Can't find address of parallel port 5...\n",
                 1,
                 nullptr},
        OpenCase{0xFFFF,
                 {0x378, 0x278, 0x3BC, 0x2BC},
                 "Can't find address of parallel port -1...\n",
                 1,
                 nullptr}),
    [](const ::testing::TestParamInfo<OpenCase>& param) {
        return "port" + std::to_string(param.param.n) + "_" + std::to_string(param.index);
    });

}  // namespace
}  // namespace vorpelt::testing
