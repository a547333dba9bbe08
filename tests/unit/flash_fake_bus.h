// SPDX-License-Identifier: MIT
// A scripted cartridge bus for the flash operations: it logs every cartridge access with
// the address it acts on, and leaves the answers to the test. Its clock moves on by one
// millisecond at every look, so a wait that is never satisfied runs into its limit.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "run/context.h"

namespace vorpelt::testing {

class FlashFakePlatform : public Platform {
  public:
    uint32_t now_ms = 0;
    void port_out(uint16_t, uint8_t) override {}
    uint8_t port_in(uint16_t) override { return 0xFF; }
    uint16_t bios_word(uint16_t) override { return 0; }
    void delay(uint32_t) override {}
    uint32_t millis() override { return now_ms++; }
    int read_key() override { return -1; }
};

class FlashFakeBus : public Bus {
  public:
    // "W 2100 01": cart_write_byte; "V 5555 AA": cart_write_vin, "X 4000 FF": cart_write_wr
    // and "M A000 00": cart_write_ram at the latched address; "R 0000" and "S 4002" (with
    // chip select): reads.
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

    FlashFakeBus(Platform& platform, Console& console, const int16_t& wait_count)
        : Bus(platform, console, wait_count) {}

    uint8_t cart_read_byte(uint8_t cs) override {
        record(cs != 0 ? 'S' : 'R', latched);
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
        latched = static_cast<uint16_t>((latched & 0x00FF) | (value << 8));
    }
    void bus_open(uint16_t) override { opened_ = true; }
    void bus_print_usage() override {}
    void bus_line_test() override {}

    bool logged(const std::string& entry) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line == entry; });
    }

  protected:
    void idle_sequence() override {}

  private:
    void record(char kind, uint16_t address, int value = -1) {
        if (!logging) return;
        char text[16];
        if (value < 0) {
            std::snprintf(text, sizeof text, "%c %04X", kind, address);
        } else {
            std::snprintf(text, sizeof text, "%c %04X %02X", kind, address, value);
        }
        log.emplace_back(text);
    }
};

// One run's worth of context over the fake bus, with the program's text captured.
class FlashRig {
  public:
    FlashRig() : console_(out_file_) { bus.bus_open(1); }
    ~FlashRig() {
        std::fclose(out_file_);
        std::free(out_data_);
    }
    FlashRig(const FlashRig&) = delete;
    FlashRig& operator=(const FlashRig&) = delete;

    // Runs operation; returns the status it ended the run with, or -1 when it returned.
    int run(const std::function<void(Context&)>& operation) {
        try {
            operation(ctx);
        } catch (const ProgramEnd& end) {
            return end.status;
        }
        return -1;
    }
    std::string out() {
        std::fflush(out_file_);
        return std::string(out_data_, out_size_);
    }

  private:
    char* out_data_ = nullptr;
    std::size_t out_size_ = 0;
    std::FILE* out_file_ = open_memstream(&out_data_, &out_size_);
    Console console_;

  public:
    FlashFakePlatform platform;
    RunState state;
    FlashFakeBus bus{platform, console_, state.wait_count};
    Context ctx{bus, console_, state, platform};
};

}  // namespace vorpelt::testing
