// SPDX-License-Identifier: MIT
// The first-wiring reader on a parallel port of its own: until its enable latch is set
// it drives no cartridge line and its status lines float high.
#pragma once

#include <memory>

#include "sim/interfaces/parallel_port.h"
#include "sim/interfaces/reader.h"

namespace vorpelt::sim {

class LptReader : public ParallelPort {
  public:
    LptReader(uint16_t base, Connector& connector) : ParallelPort(base, PortMode::SPP) {
        plug(std::make_unique<Reader>(connector, ReaderWiring::LPT));
    }
};

}  // namespace vorpelt::sim
