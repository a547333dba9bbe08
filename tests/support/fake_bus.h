// SPDX-License-Identifier: MIT
// A cartridge bus with nothing behind it, for the operations of the core on their own:
// it logs every write with the address it acts on, counts the reads and leaves the answers
// to the test. The rig around it gives an operation its whole world: the bus, a console
// into memory, the run's values and a clock that moves on by one millisecond at every
// look, so a wait that is never satisfied runs into its limit.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "run/context.h"
#include "tests/support/end_status.h"
#include "tests/support/memory_console.h"
#include "tests/support/recording_platform.h"

namespace vorpelt::testing {

class FakeBus : public Bus {
  public:
    FakeBus(Platform& platform, Console& console, const int16_t& wait_count)
        : Bus(platform, console, wait_count) {}

    // "W 2100 01": cart_write_byte(0x01, 0x2100); "V 5555 AA": cart_write_vin, "X 4000 FF":
    // cart_write_wr and "M A000 00": cart_write_ram, each at the latched address.
    std::vector<std::string> log;
    bool logging = true;
    // The cartridge: what a read at address returns, and what it makes of a write
    // (strobe 'W' for /WR, 'V' for audio-in).
    std::function<uint8_t(uint16_t address, uint8_t cs)> answer = [](uint16_t, uint8_t) {
        return uint8_t{0xFF};
    };
    std::function<void(char strobe, uint16_t address, uint8_t value)> take = [](char, uint16_t,
                                                                                uint8_t) {};
    uint16_t latched = 0;
    // Reads and high-byte latches are counted, not logged, to keep logs short.
    long reads = 0;
    long high_latches = 0;

    uint8_t cart_read_byte(uint8_t cs) override {
        ++reads;
        return answer(latched, cs);
    }
    void cart_write_byte(uint8_t value, uint16_t address) override {
        record('W', address, value);
        take('W', address, value);
    }
    void cart_write_ram(uint8_t value) override { record('M', latched, value); }
    void cart_write_vin(uint8_t value) override {
        record('V', latched, value);
        take('V', latched, value);
    }
    void cart_write_wr(uint8_t value) override {
        record('X', latched, value);
        take('W', latched, value);
    }
    void cart_set_addr_low(uint8_t value) override {
        latched = static_cast<uint16_t>((latched & 0xFF00) | value);
    }
    void cart_set_addr_high(uint8_t value) override {
        ++high_latches;
        latched = static_cast<uint16_t>((latched & 0x00FF) | (value << 8));
    }
    void bus_open(uint16_t) override { opened_ = true; }
    void bus_print_usage() override {}
    void bus_line_test() override {}

    bool logged(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

  protected:
    void idle_sequence() override {}

  private:
    void record(char kind, uint16_t address, uint8_t value) {
        if (logging) log.push_back(entry(kind, address, value));
    }

  public:
    // One log entry, as the tests write what they expect.
    static std::string entry(char kind, unsigned address, unsigned value) {
        char text[16];
        std::snprintf(text, sizeof text, "%c %04X %02X", kind, address & 0xFFFF, value & 0xFF);
        return text;
    }
};

// One run's worth of context over the fake bus, with the program's text captured.
class BusRig {
  public:
    BusRig() { bus.bus_open(1); }
    BusRig(const BusRig&) = delete;
    BusRig& operator=(const BusRig&) = delete;

    // Runs operation; returns the status it ended the run with, or -1 when it returned.
    int run(const std::function<void(Context&)>& operation) {
        return end_status([&] { operation(ctx); });
    }
    std::string out() { return memory_.text(); }

  private:
    MemoryConsole memory_;

  public:
    RecordingPlatform platform;
    RunState state;
    FakeBus bus{platform, memory_.console(), state.wait_count};
    Context ctx{bus, memory_.console(), state, platform};
};

}  // namespace vorpelt::testing
