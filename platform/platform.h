// SPDX-License-Identifier: MIT
// The only door to the machine: ports, the BIOS data area, the pacing loop, the clock and
// the keyboard. The core and the backends see nothing else of the PC they run on.
#pragma once

#include <cstdint>

namespace vorpelt {

// What a deliverable's interface hangs on: one of the machine's parallel ports, or a
// plug-in card at fixed ports.
enum class PortKind { PARALLEL_PORT, IO_CARD };

// Milliseconds since the program started; the flash waits and the start-up pause poll it.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint32_t millis() = 0;
    // Busy-waits until a look reads target or later (a target past the clock's end never
    // comes). A clock that knows nothing else happens meanwhile may go straight to the
    // look that ends the wait.
    virtual void wait_until(int64_t target) {
        while (int64_t{millis()} < target) {
        }
    }
};

class Platform : public Clock {
  public:
    virtual void port_out(uint16_t port, uint8_t value) = 0;
    virtual uint8_t port_in(uint16_t port) = 0;
    // A 16-bit word of the BIOS data area (segment 0x40) at the given byte offset.
    virtual uint16_t bios_word(uint16_t offset) = 0;
    // The busy loop behind io_delay: the given number of decrement passes.
    virtual void delay(uint32_t passes) = 0;
    // One key from the console, without echo.
    virtual int read_key() = 0;
};

}  // namespace vorpelt
