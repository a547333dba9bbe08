// SPDX-License-Identifier: MIT
// The cartridge reader on a PC parallel port, second wiring: the first wiring's latches,
// control values and nibble multiplexer, but no enable latch. The reader rests in the
// write state with no strobe bit set, and a read switches straight from one nibble to
// the other.
#pragma once

#include "bus/lpt/lpt_backend.h"

namespace vorpelt {

class LptbBackend : public LptBackend {
  public:
    using LptBackend::LptBackend;

    uint8_t cart_read_byte(uint8_t cs) override;
    void bus_open(uint16_t n) override;
    void bus_line_test() override;

  protected:
    void idle_sequence() override;
};

}  // namespace vorpelt
