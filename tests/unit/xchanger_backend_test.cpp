// SPDX-License-Identifier: MIT
// The GB-Xchanger backend: register cycles in EPP and through the SPP handshake, the
// probe that picks the mode at every opening, and the operation the device lacks.
#include "bus/xchanger/xchanger_backend.h"

#include <gtest/gtest.h>

#include "tests/unit/backend_harness.h"

namespace vorpelt::testing {
namespace {

// The documented register cycles at base 0x378, as port accesses without delays.
struct Cycles {
    bool spp;
    Events ports;

    void control(unsigned v) { ports.push_back(write_event(0x37A, v)); }
    void select(unsigned reg) {
        control(1);
        if (spp) {
            ports.push_back(write_event(0x378, reg));
            control(9);
            control(1);
        } else {
            ports.push_back(write_event(0x37B, reg));
        }
    }
    void write(unsigned value) {
        if (spp) {
            ports.push_back(write_event(0x378, value));
            control(3);
            control(1);
        } else {
            control(1);
            ports.push_back(write_event(0x37C, value));
        }
    }
    // The data-register write of the RAM and audio-in writes.
    void data_cycle(unsigned value) {
        select(3);
        control(1);
        if (spp) {
            ports.push_back(write_event(0x378, value));
            control(3);
            control(1);
        } else {
            ports.push_back(write_event(0x37C, value));
        }
    }
    void reg(unsigned r, unsigned value) {
        select(r);
        write(value);
    }
    // The read of the selected register; in SPP the status values carry the nibbles.
    void read(unsigned value) {
        control(0);
        if (!spp) {
            ports.push_back(read_event(0x37C, value));
            return;
        }
        control(0);
        control(2);
        ports.push_back(read_event(0x379, (value & 0x0F) << 3));
        control(6);
        ports.push_back(read_event(0x379, (value >> 4) << 3));
        control(0);
    }
    void off() {
        reg(2, 0x00);
        control(4);
    }
};

// Status values that carry value through the SPP handshake.
std::deque<uint8_t> spp_answer(uint8_t value) {
    return {static_cast<uint8_t>((value & 0x0F) << 3), static_cast<uint8_t>((value >> 4) << 3)};
}

class XchangerBackendTest : public ::testing::Test {
  protected:
    // Opens port 1 with the device answering in EPP only or in SPP only.
    void open(bool spp) {
        if (spp) {
            for (uint8_t v : {XchangerBackend::XC_PROBE_HIGH, XchangerBackend::XC_PROBE_LOW})
                for (uint8_t s : spp_answer(v))
                    platform_.reads.push_back(s);
        } else {
            platform_.reads = {0xFF, 0xFF, XchangerBackend::XC_PROBE_HIGH,
                               XchangerBackend::XC_PROBE_LOW};
        }
        bus_.bus_open(1);
        ASSERT_EQ(bus_.uses_spp(), spp);
        platform_.clear();
        platform_.reads.clear();
    }

    RecordingPlatform platform_;
    int16_t wait_count_ = 9;
    MemoryConsole console_out_;
    Console console_{console_out_.stream()};
    XchangerBackend bus_{platform_, console_, wait_count_};
};

TEST_F(XchangerBackendTest, OperationsAreRegisterCyclesInEitherMode) {
    for (bool spp : {false, true}) {
        SCOPED_TRACE(spp ? "spp" : "epp");
        platform_ = RecordingPlatform{};
        open(spp);

        Cycles expected{spp, {}};
        bus_.cart_set_addr_low(0x34);
        expected.reg(0, 0x34);
        bus_.cart_set_addr_high(0x12);
        expected.reg(1, 0x12);
        bus_.cart_write_byte(0x5A, 0x2100);
        expected.reg(2, 0x80);
        expected.reg(0, 0x00);
        expected.reg(1, 0x21);
        expected.reg(3, 0x5A);
        if (spp) {
            platform_.reads = spp_answer(0x9C);
        } else {
            platform_.reads = {0x9C};
        }
        EXPECT_EQ(bus_.cart_read_byte(1), 0x9C);
        expected.select(3);
        expected.read(0x9C);
        EXPECT_EQ(platform_.ports(), expected.ports);
    }
}

TEST_F(XchangerBackendTest, SppNibblesComeOnStatusBitsThreeToSix) {
    open(true);
    // Bits 7 and 0-2 carry nothing; nothing is inverted.
    platform_.reads = {0x87, 0x78};
    EXPECT_EQ(bus_.cart_read_byte(0), 0xF0);
    platform_.reads = {0x28, 0xD0};
    EXPECT_EQ(bus_.cart_read_byte(0), 0xA5);
}

TEST_F(XchangerBackendTest, RamAndAudioInWritesStrobeTheDataRegister) {
    for (bool spp : {false, true}) {
        SCOPED_TRACE(spp ? "spp" : "epp");
        platform_ = RecordingPlatform{};
        open(spp);
        const std::size_t delay_events = spp ? 1 : 0;  // the SPP write's extra delay

        Cycles ram{spp, {}};
        ram.reg(2, 0x80);
        ram.data_cycle(0x3C);
        bus_.cart_write_ram(0x3C);
        EXPECT_EQ(platform_.ports(), ram.ports);
        EXPECT_EQ(platform_.events.size(), 2 * ram.ports.size() + delay_events);

        platform_.clear();
        Cycles vin{spp, {}};
        vin.reg(2, 0x82);
        vin.data_cycle(0xAA);
        vin.reg(2, 0x80);
        bus_.cart_write_vin(0xAA);
        EXPECT_EQ(platform_.ports(), vin.ports);
        EXPECT_EQ(platform_.events.size(), 2 * vin.ports.size() + delay_events);
    }
}

TEST_F(XchangerBackendTest, WrWriteIsRefusedAndTurnsTheDeviceOff) {
    for (bool spp : {false, true}) {
        platform_ = RecordingPlatform{};
        open(spp);
        const std::size_t printed = console_out_.text().size();
        EXPECT_EQ(end_status([&] { bus_.cart_write_wr(0x55); }), 1);
        EXPECT_EQ(console_out_.text().substr(printed), "  Not supported by Bung GB-Xchanger !\n");
        Cycles off{spp, {}};
        off.off();
        EXPECT_EQ(platform_.ports(), off.ports);
    }
}

TEST_F(XchangerBackendTest, ReleaseAndAbortTurnTheDeviceOff) {
    open(false);
    Cycles off{false, {}};
    off.off();
    EXPECT_EQ(end_status([&] { bus_.bus_release(); }), 0);
    EXPECT_EQ(platform_.ports(), off.ports);
    platform_.clear();
    EXPECT_EQ(end_status([&] { bus_.bus_abort(); }), 1);
    EXPECT_EQ(platform_.ports(), off.ports);
}

// The whole opening in the mode that answers: wake-up, both probes, message, restart.
TEST_F(XchangerBackendTest, OpeningProbesSppThenEppAndPrefersEpp) {
    platform_.reads = {0x50, 0x28, 0x18, 0x60, 0x5A, 0xC3};  // SPP answers, then EPP too
    bus_.bus_open(1);
    EXPECT_FALSE(bus_.uses_spp());
    EXPECT_EQ(console_out_.text(), "GB-Xchanger found at port 378\n\n");

    Cycles epp{false, {}};
    Cycles spp{true, {}};
    Events expected{"W 0379 01"};
    auto append = [&expected](const Cycles& c) {
        expected.insert(expected.end(), c.ports.begin(), c.ports.end());
    };
    epp.reg(2, 0x00);
    epp.reg(2, 0x80);
    append(epp);
    spp.reg(1, 0x5A);
    spp.reg(0, 0xC3);
    spp.select(1);
    spp.read(0x5A);
    spp.select(0);
    spp.read(0xC3);
    spp.off();
    append(spp);
    epp.ports.clear();
    epp.reg(1, 0x5A);
    epp.reg(0, 0xC3);
    epp.select(1);
    epp.read(0x5A);
    epp.select(0);
    epp.read(0xC3);
    epp.off();
    append(epp);
    expected.emplace_back("W 0379 01");
    epp.ports.clear();
    epp.reg(2, 0x00);
    epp.reg(2, 0x80);
    append(epp);
    EXPECT_EQ(platform_.ports(), expected);
}

struct ProbeCase {
    const char* name;
    std::deque<uint8_t> reads;  // SPP status reads first, then the EPP data reads
    const char* message;
    int status;  // -1: opened
    bool spp;
};

TEST(XchangerOpen, ModeFollowsWhichProbeAnswers) {
    const uint8_t hi = XchangerBackend::XC_PROBE_HIGH;
    const uint8_t lo = XchangerBackend::XC_PROBE_LOW;
    auto spp = [](uint8_t a, uint8_t b) {
        std::deque<uint8_t> reads = spp_answer(a);
        for (uint8_t s : spp_answer(b))
            reads.push_back(s);
        return reads;
    };
    auto then = [](std::deque<uint8_t> reads, std::initializer_list<uint8_t> more) {
        reads.insert(reads.end(), more);
        return reads;
    };
    const ProbeCase cases[] = {
        {"epp only", {0xFF, 0xFF, hi, lo}, "GB-Xchanger found at port 378\n\n", -1, false},
        {"spp only", then(spp(hi, lo), {0xFF}), "GB-Xchanger found at port 378\n\n", -1, true},
        {"both", then(spp(hi, lo), {hi, lo}), "GB-Xchanger found at port 378\n\n", -1, false},
        {"silent", {}, "\nNo GB-Xchanger present !\a\n\n", 1, false},
        // Register 1 reads back, register 0 does not: no answer in either mode.
        {"half", then(spp(hi, 0x00), {hi, 0x00}), "\nNo GB-Xchanger present !\a\n\n", 1, false},
        {"echo", then(spp(lo, lo), {lo, lo}), "\nNo GB-Xchanger present !\a\n\n", 1, false},
    };
    for (const ProbeCase& c : cases) {
        RecordingPlatform platform;
        platform.reads = c.reads;
        MemoryConsole out;
        Console console(out.stream());
        int16_t wait_count = 0;
        XchangerBackend bus(platform, console, wait_count);
        EXPECT_EQ(end_status([&] { bus.bus_open(1); }), c.status) << c.name;
        EXPECT_EQ(out.text(), c.message) << c.name;
        if (c.status < 0) {
            EXPECT_EQ(bus.uses_spp(), c.spp) << c.name;
        }
        if (c.status > 0) {
            // No off sequence after the failed probes: the last writes are the EPP probe's.
            ASSERT_FALSE(platform.ports().empty());
            EXPECT_EQ(platform.ports().back()[0], 'R') << c.name;
        }
    }
}

TEST(XchangerOpen, EveryOpeningIsAnnouncedAndASilentPortEndsTheRun) {
    RecordingPlatform platform;
    platform.lpt[1] = 0x278;
    platform.lpt[2] = 0x3BC;
    MemoryConsole out;
    Console console(out.stream());
    int16_t wait_count = 0;
    XchangerBackend bus(platform, console, wait_count);
    platform.reads = {0xFF, 0xFF, XchangerBackend::XC_PROBE_HIGH, XchangerBackend::XC_PROBE_LOW};
    bus.bus_open(1);
    platform.reads = {0xFF, 0xFF, XchangerBackend::XC_PROBE_HIGH, XchangerBackend::XC_PROBE_LOW};
    bus.bus_open(2);
    EXPECT_EQ(platform.ports().back(), "W 027C 80");  // the device restarted at 0x278
    platform.clear();
    EXPECT_EQ(end_status([&] { bus.bus_open(3); }), 1);
    EXPECT_EQ(out.text(),
              "GB-Xchanger found at port 378\n\n"
              "GB-Xchanger found at port 278\n\n"
              "\nNo GB-Xchanger present !\a\n\n");
    // The wake-up at the new port runs in the mode the last opening chose.
    EXPECT_EQ(platform.ports().at(1), "W 03BE 01");
    EXPECT_EQ(platform.ports().at(2), "W 03BF 02");
    EXPECT_EQ(end_status([&] { bus.bus_open(4); }), 1);
    EXPECT_EQ(out.text().substr(out.text().rfind('\n', out.text().size() - 2) + 1),
              "Can't find address of SPP/EPP parallel port 4...\n");
}

TEST(XchangerUsage, UsageAndLineTest) {
    RecordingPlatform platform;
    MemoryConsole out;
    Console console(out.stream());
    int16_t wait_count = 0;
    XchangerBackend bus(platform, console, wait_count);
    bus.bus_print_usage();
    bus.bus_line_test();
    EXPECT_EQ(out.text(),
              "\t-l\tSpecify the SPP/EPP port to use (default is 1 = LPT1)\n"
              "\n\n\nno Testprocedure implemented !\n\n");
    EXPECT_TRUE(platform.events.empty());
}

}  // namespace
}  // namespace vorpelt::testing
