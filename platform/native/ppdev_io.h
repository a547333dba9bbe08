// SPDX-License-Identifier: MIT
// The few calls a claimed kernel parallel-port device answers. Everything that needs the
// real device lives behind this, so the register translation above it can be tested
// against a fake.
#pragma once

#include <cstdint>

namespace vorpelt {

class PpdevIo {
  public:
    virtual ~PpdevIo() = default;
    virtual void write_data(uint8_t value) = 0;
    virtual uint8_t read_data() = 0;
    virtual void write_control(uint8_t value) = 0;
    virtual uint8_t read_control() = 0;
    virtual uint8_t read_status() = 0;
    // The transfer mode that read_cycle and write_cycle use (IEEE 1284 mode bits).
    virtual void set_mode(int mode) = 0;
    // One byte in the current mode; false when the peripheral did not complete the
    // cycle (an EPP time-out).
    virtual bool write_cycle(uint8_t value) = 0;
    virtual bool read_cycle(uint8_t& value) = 0;
};

}  // namespace vorpelt
