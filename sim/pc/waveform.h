// SPDX-License-Identifier: MIT
// A Value Change Dump of the machine's lines over virtual time, for GTKWave, PulseView
// and the like. The PC, the interface and the connector declare their signals, then
// report levels as they change; the dump holds the changes inside a window of port
// accesses. A machine without a dump holds no Waveform, so none of this costs anything
// then.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/pc/sim_clock.h"

namespace vorpelt::sim {

// Which port accesses the dump covers: the first `from` are left out, then `count`
// are kept (0: all that follow). lines_only leaves every vector out and keeps its single
// lines, for readers that take nothing wider than one bit (libsigrok 0.5 stops reading
// at the first vector).
struct WaveWindow {
    uint64_t from = 0;
    uint64_t count = 0;
    bool lines_only = false;
};

// A signal's index, as declare() handed it out.
using SignalId = std::size_t;

// A level: a value on every bit, or the whole signal undriven ('z') or driven with a
// value the machine has not looked at ('x').
struct Level {
    enum Kind : uint8_t { VALUE, UNDRIVEN, UNKNOWN };
    uint32_t value = 0;
    Kind kind = VALUE;

    static Level undriven() { return {0, UNDRIVEN}; }
    static Level unknown() { return {0, UNKNOWN}; }
    bool operator==(const Level&) const = default;
};

class Waveform {
  public:
    // out stays the caller's; clock gives every change its time.
    Waveform(std::FILE* out, const SimClock& clock, WaveWindow window, uint64_t io_cycle_ns);

    // Before start(): a signal of width bits (1-32) in scope, starting at level initial.
    SignalId declare(const std::string& scope, const std::string& name, unsigned width,
                     Level initial = {});
    // The same, and each of its bits as a line of its own, named name + bit number.
    SignalId declare_with_lines(const std::string& scope, const std::string& name, unsigned width,
                                Level initial = {});
    // Writes the header; the dump itself begins with the window's first access.
    void start();

    // The PC begins port access number (counted from 0), at start_ns.
    void begin_access(uint64_t number, uint64_t start_ns);
    // What is reported after this happens later than what was reported before, within
    // the same port access: the steps of one hardware cycle stay apart and in order.
    void next_step();
    // The rest of the access happens no earlier than halfway through its cycle.
    void settle();
    void end_access() { in_access_ = false; }
    void set(SignalId signal, Level level);
    void set(SignalId signal, uint32_t value) { set(signal, Level{value, Level::VALUE}); }

    // Ends the dump at the clock's time; false if anything could not be written.
    bool finish();

    // A GTKWave save file at save_path for the dump at dump_path (both absolute): every
    // signal the dump holds, one group per scope (the PC, the port, the interface, the
    // connector), in the dump's order. A vector's own lines are left to the vector,
    // except in a dump of lines only. The save file names itself too, so that GTKWave
    // finds a dump moved with it at the same place beside it.
    void write_view(std::FILE* out, const std::string& dump_path,
                    const std::string& save_path) const;

  private:
    struct Signal {
        std::string scope;
        std::string name;
        unsigned width;
        std::string code;
        Level level;
        std::size_t lines = 0;  // how many single lines follow it
    };

    bool writing() const { return open_ && !closed_; }
    bool shown(const Signal& signal) const { return !lines_only_ || signal.width == 1; }
    void change(Signal& signal, Level level);
    uint64_t step_time() const;
    void stamp(uint64_t time);
    void write_level(const Signal& signal);
    void dump_all();

    std::FILE* out_;
    const SimClock& clock_;
    WaveWindow window_;
    bool lines_only_;
    uint64_t step_ns_;
    std::vector<Signal> signals_;
    bool open_ = false;    // the window has begun
    bool closed_ = false;  // the window has ended
    bool in_access_ = false;
    uint64_t access_start_ = 0;
    uint64_t step_ = 0;
    bool step_used_ = false;
    uint64_t last_time_ = 0;
    bool stamped_ = false;
};

}  // namespace vorpelt::sim
