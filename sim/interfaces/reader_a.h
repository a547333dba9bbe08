// The first-wiring reader on a parallel port of its own: until its enable latch is set
// it drives no cartridge line and its status lines float high.
#pragma once

#include <memory>

#include "sim/interfaces/parallel_port.h"
#include "sim/interfaces/reader.h"

namespace vorpelt::sim {

class ReaderA : public ParallelPort {
  public:
    ReaderA(uint16_t base, Connector& connector)
        : ParallelPort(base, PortKind::SPP),
          reader_(plug(std::make_unique<Reader>(connector, ReaderWiring::FIRST))) {}

    bool enabled() const { return reader_.enabled(); }

  private:
    Reader& reader_;
};

}  // namespace vorpelt::sim
