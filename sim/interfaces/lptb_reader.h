// SPDX-License-Identifier: MIT
// The second-wiring reader on a parallel port of its own. Having no enable latch it
// drives the cartridge from power-up; its program leaves the port in the write state
// with no strobe bit (control 3, data 0), which is how the machine finds it.
#pragma once

#include <memory>

#include "sim/interfaces/parallel_port.h"
#include "sim/interfaces/reader.h"

namespace vorpelt::sim {

class LptbReader : public ParallelPort {
  public:
    LptbReader(uint16_t base, Connector& connector) : ParallelPort(base, PortMode::SPP) {
        preset(0x00, 0x03);
        plug(std::make_unique<Reader>(connector, ReaderWiring::LPTB));
    }
};

}  // namespace vorpelt::sim
