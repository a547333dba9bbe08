// The parallel-port cartridge reader, first wiring, seen from its own side: an enable
// latch, a data latch and two address latches loaded through control functions, a write
// state whose data bits strobe /WR and VIN, and a nibble multiplexer onto the status lines.
#pragma once

#include "sim/connector.h"
#include "sim/pc/sim_pc.h"

namespace vorpelt::sim {

class ReaderA : public PortDevice {
  public:
    ReaderA(uint16_t base, Connector& connector) : base_(base), connector_(connector) {}

    uint8_t port_read(uint16_t port) override;
    void port_write(uint16_t port, uint8_t value) override;

    bool enabled() const { return enable_; }

  private:
    void settle();
    uint8_t status() const;

    uint16_t base_;
    Connector& connector_;
    uint8_t data_port_ = 0;
    uint8_t control_ = 0;
    bool enable_ = false;
    uint8_t data_latch_ = 0;
    uint8_t address_low_ = 0;
    uint8_t address_high_ = 0;
};

}  // namespace vorpelt::sim
