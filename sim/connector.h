// SPDX-License-Identifier: MIT
// The Game Boy cartridge connector: the lines an interface drives, and the cartridge
// that sees them. A write happens on the rising edge of /WR or VIN; the cartridge drives
// data only while /RD is low; an undriven bus reads 0xFF.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/pc/waveform.h"

namespace vorpelt::sim {

// Line levels as the interface drives them; true means asserted (the pin is low).
struct CartLines {
    uint16_t address = 0;
    uint8_t data = 0xFF;
    bool data_driven = false;
    bool rd = false;
    bool wr = false;
    bool cs = false;
    bool vin = false;

    bool operator==(const CartLines&) const = default;
};
static_assert(sizeof(CartLines) == sizeof(uint64_t), "the connector moves the lines as one word");

enum class Strobe { WR, VIN };

class Cartridge {
  public:
    virtual ~Cartridge() = default;
    // The byte on D0-D7 while /RD is low at address (cs: /CS low too); 0xFF where the
    // cartridge drives nothing.
    virtual uint8_t read(uint16_t address, bool cs) = 0;
    // A write taken at the end of a /WR or VIN pulse, with the lines as they stood.
    virtual void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) = 0;
    // The memory that outlives a run (battery RAM, flash), for loading and saving it.
    virtual std::vector<uint8_t>* persistent_memory() { return nullptr; }
    // /RD or /CS has just been asserted: a new read cycle begins, on whose edge a flash
    // chip's toggle bits move; samples of the bus within one cycle see them stand.
    virtual void start_read_cycle() {}
    // The run is over, the cartridge still powered: what it would finish by itself (a
    // flash chip's erase) is finished before its memory is saved.
    virtual void power_down() {}
};

class Connector {
  public:
    void insert(Cartridge* cartridge);
    void pull() { insert(nullptr); }

    // The interface's new line levels; a released strobe delivers its write. Most
    // changes release none, and they take the short way.
    void drive(CartLines lines) {
        if (wave_ != nullptr) [[unlikely]] {
            recorded_drive(lines);
            return;
        }
        // The lines are loaded and stored as one word, and compared as one: stored field
        // by field and loaded whole by the next drive, they would stall the processor.
        const CartLines was = lines_;
        lines_ = lines;
        const uint64_t before = word(was);
        const uint64_t after = word(lines);
        if ((before & ~after & STROBE_BITS) != 0) deliver_writes(was);
        if ((after & ~before & CYCLE_BITS) != 0) start_read_cycle();
    }
    // D0-D7 as they read now.
    uint8_t sample_data() const {
        if (lines_.data_driven) return lines_.data;
        if (!lines_.rd || cartridge_ == nullptr) return 0xFF;
        if (wave_ != nullptr) [[unlikely]]
            return recorded_sample();
        return cartridge_->read(lines_.address, lines_.cs);
    }
    const CartLines& lines() const { return lines_; }

    // Every pin's level goes into wave from now on; it takes every drive, even one that
    // changes no line.
    void attach_waveform(Waveform& wave);

  private:
    // The bits of the lines as one word whose fall delivers a write, and whose rise starts
    // a read cycle.
    static constexpr uint64_t STROBE_BITS =
        std::bit_cast<uint64_t>(CartLines{.address = 0, .data = 0, .wr = true, .vin = true});
    static constexpr uint64_t CYCLE_BITS =
        std::bit_cast<uint64_t>(CartLines{.address = 0, .data = 0, .rd = true, .cs = true});
    // The lines as one word. Copied rather than cast, so that a fuzzing build, which
    // leaves the connector uninstrumented, need not call the instrumented library for it.
    static uint64_t word(const CartLines& lines) {
        uint64_t bits = 0;
        std::memcpy(&bits, &lines, sizeof bits);
        return bits;
    }

    struct WaveSignals {
        SignalId address;
        SignalId data;
        SignalId data_by_pc;
        SignalId data_by_cart;
        SignalId rd;
        SignalId wr;
        SignalId cs;
        SignalId vin;
    };
    void recorded_drive(CartLines lines);
    void deliver_writes(CartLines before);
    void start_read_cycle() {
        if (cartridge_ != nullptr) cartridge_->start_read_cycle();
    }
    uint8_t recorded_sample() const;
    bool cartridge_drives() const;
    void report();

    CartLines lines_;
    Cartridge* cartridge_ = nullptr;
    Waveform* wave_ = nullptr;
    WaveSignals signals_{};
    bool reported_by_cart_ = false;
    uint16_t reported_address_ = 0;
};

}  // namespace vorpelt::sim
