// SPDX-License-Identifier: MIT
// The cartridge bus: every operation through which the core reaches a cartridge. Each
// deliverable makes exactly one backend of this class; the core sees only this header.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/program_end.h"
#include "console/stop_signal.h"
#include "platform/platform.h"

namespace vorpelt {

class Bus {
  public:
    // wait_count is the run's value, read at every port write so that -w and the
    // programming options take effect at once.
    Bus(Platform& platform, Console& console, const int16_t& wait_count)
        : platform_(platform), console_(console), wait_count_(wait_count) {}
    virtual ~Bus() = default;
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    virtual uint8_t cart_read_byte(uint8_t cs) = 0;
    virtual void cart_write_byte(uint8_t value, uint16_t address) = 0;
    virtual void cart_write_ram(uint8_t value) = 0;
    virtual void cart_write_vin(uint8_t value) = 0;
    virtual void cart_write_wr(uint8_t value) = 0;
    virtual void cart_set_addr_low(uint8_t value) = 0;
    virtual void cart_set_addr_high(uint8_t value) = 0;

    virtual void bus_open(uint16_t n) = 0;
    // The fatal end: the idle sequence (unless the bus was never opened), status 1.
    [[noreturn]] void bus_abort() { end_run(1); }
    // The normal end: the idle sequence, status 0.
    [[noreturn]] void bus_release() {
        ending_ = true;
        idle_sequence();
        throw ProgramEnd{0};
    }
    virtual void bus_print_usage() = 0;
    virtual void bus_line_test() = 0;

    // count + 1 passes, the count taken as unsigned: 0 gives one pass, 65535 gives 65536.
    void io_delay(uint16_t count) { platform_.delay(uint32_t{count} + 1u); }

  protected:
    // Leaves the interface's lines released; each backend has its own.
    virtual void idle_sequence() = 0;

    // Where a run that must stop early stops: a signal has come, or the program's text
    // can no longer be written. Each byte's read or write (and the opening) looks first,
    // before its first access, so that a run stops within one byte and never in the
    // middle of one; an address latch needs no look of its own, as the read or write it
    // prepares follows. The idle sequence
    // runs as for any other end, and the stack unwinds, so no temporary file is left
    // behind.
    void check_stop() {
        // One test on the common path, where nothing has happened.
        if ((stop_signal() | static_cast<int>(console_.failed())) == 0) [[likely]]
            return;
        if (ending_) return;
        const int signal = stop_signal();
        end_run(signal != 0 ? signal_status(signal) : 1);
    }

    Platform& platform_;
    Console& console_;
    const int16_t& wait_count_;
    // Set by a successful bus_open.
    bool opened_ = false;

  private:
    [[noreturn]] void end_run(int status) {
        ending_ = true;
        if (opened_) idle_sequence();
        throw ProgramEnd{status};
    }

    // The idle sequence of the end is under way: its own operations go through.
    bool ending_ = false;
};

// A backend's port accesses on the platform class P. Built for the one final class of a
// program (the native platform, the simulated PC), each access and each delay is known
// when compiling and costs no call; built for Platform itself, as the tests' recording
// platforms need, they are virtual calls.
template <class P>
class BusOn : public Bus {
  public:
    BusOn(P& platform, Console& console, const int16_t& wait_count)
        : Bus(platform, console, wait_count), ports_(platform) {}

    void io_delay(uint16_t count) { ports_.delay(uint32_t{count} + 1u); }

  protected:
    // A port write always pays the run's wait.
    void out(uint16_t port, uint8_t value) {
        ports_.port_out(port, value);
        io_delay(static_cast<uint16_t>(wait_count_));
    }
    uint8_t in(uint16_t port) { return ports_.port_in(port); }

  private:
    P& ports_;
};

}  // namespace vorpelt
