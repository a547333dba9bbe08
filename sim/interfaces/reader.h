// SPDX-License-Identifier: MIT
// The parallel-port cartridge reader, seen from its own side: a data latch and two
// address latches loaded through control functions, a write state whose data bits strobe
// /WR and VIN, and a nibble multiplexer onto the status lines. The first wiring also has
// an enable latch; the second has none and always drives the cartridge.
#pragma once

#include "sim/connector.h"
#include "sim/interfaces/parallel_port.h"

namespace vorpelt::sim {

enum class ReaderWiring { LPT, LPTB };

class Reader : public ParallelPeripheral {
  public:
    Reader(Connector& connector, ReaderWiring wiring)
        : connector_(connector), enable_(wiring == ReaderWiring::LPTB), wiring_(wiring) {}

    void port_lines(uint8_t data, uint8_t control) override;
    uint8_t status_pins(uint8_t control) override;
    void attach_waveform(Waveform& wave) override;

  private:
    Connector& connector_;
    bool enable_;
    ReaderWiring wiring_;
    uint8_t data_latch_ = 0;
    // Both address latches in one word, loaded and stored whole: a byte stored beside a
    // word loaded at once stalls the processor on every access.
    uint16_t address_ = 0;
    bool recording_ = false;  // a waveform takes every port change
    Waveform* wave_ = nullptr;
    SignalId wave_enable_ = 0;
};

}  // namespace vorpelt::sim
