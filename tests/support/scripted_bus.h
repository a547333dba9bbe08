// SPDX-License-Identifier: MIT
// A bus that records the cartridge operations the core asks for and answers reads from
// a callback: for checking register sequences and output of single operations without
// a backend in between.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "run/context.h"
#include "tests/support/memory_console.h"
#include "tests/support/recording_platform.h"

namespace vorpelt::testing {

class ScriptedBus : public Bus {
  public:
    ScriptedBus(Platform& platform, Console& console, const int16_t& wait_count)
        : Bus(platform, console, wait_count) {}

    // "write 0A 0000" (value, address) and "ram 55 @A000" (likewise vin, wr: value and
    // current address); latches and reads are counted, not logged, to keep logs short.
    std::vector<std::string> writes;
    // The byte at an address; cs as the read asserts it.
    std::function<uint8_t(uint16_t address, uint8_t cs)> memory = [](uint16_t, uint8_t) {
        return uint8_t{0xFF};
    };
    uint16_t address = 0;
    long reads = 0;
    long high_latches = 0;

    uint8_t cart_read_byte(uint8_t cs) override {
        ++reads;
        return memory(address, cs);
    }
    void cart_write_byte(uint8_t value, uint16_t at) override {
        writes.push_back(text("write %02X %04X", value, at));
    }
    void cart_write_ram(uint8_t value) override {
        writes.push_back(text("ram %02X @%04X", value, address));
    }
    void cart_write_vin(uint8_t value) override {
        writes.push_back(text("vin %02X @%04X", value, address));
    }
    void cart_write_wr(uint8_t value) override {
        writes.push_back(text("wr %02X @%04X", value, address));
    }
    void cart_set_addr_low(uint8_t value) override {
        address = static_cast<uint16_t>((address & 0xFF00) | value);
    }
    void cart_set_addr_high(uint8_t value) override {
        ++high_latches;
        address = static_cast<uint16_t>((address & 0x00FF) | value << 8);
    }
    void bus_open(uint16_t) override { opened_ = true; }
    void bus_print_usage() override {}
    void bus_line_test() override {}

  protected:
    void idle_sequence() override {}

  private:
    static std::string text(const char* format, unsigned value, unsigned at) {
        char line[32];
        std::snprintf(line, sizeof line, format, value, at);
        return line;
    }
};

// An operation's world: the scripted bus, a console into memory and the run's values.
class OperationBench {
  public:
    OperationBench() = default;
    OperationBench(const OperationBench&) = delete;
    OperationBench& operator=(const OperationBench&) = delete;

    Context ctx() { return Context{bus, memory_.console(), run, platform}; }
    std::string out() { return memory_.text(); }

    RecordingPlatform platform;
    RunState run;

  private:
    MemoryConsole memory_;

  public:
    ScriptedBus bus{platform, memory_.console(), run.wait_count};
};

}  // namespace vorpelt::testing
