// SPDX-License-Identifier: MIT
// The 8255 programming card (IO-48, IO-56): the cartridge connector wired straight to two
// 8255s at base..base+7. The first drives A0-A7 (port A), A8-A15 (port B) and D0-D7
// (port C, only while it is an output); the second's port C carries /WR, /RD, /CS and
// VIN in bits 0-3, active low. Lines the card does not drive float high (released).
#pragma once

#include <array>

#include "sim/connector.h"
#include "sim/interfaces/ppi8255.h"
#include "sim/pc/sim_pc.h"

namespace vorpelt::sim {

class Io8255Card : public PortDevice {
  public:
    Io8255Card(uint16_t base, Connector& connector);

    uint8_t port_read(uint16_t port) override;
    void port_write(uint16_t port, uint8_t value) override;
    void attach_waveform(Waveform& wave) override;

    uint16_t base() const { return base_; }
    uint16_t last_port() const { return static_cast<uint16_t>(base_ + 7); }

  private:
    // The lines a chip drives, from its pins: the first 8255's address and data, the
    // second's control lines.
    [[gnu::always_inline]] inline bool settle_address();
    [[gnu::always_inline]] inline bool settle_data();
    [[gnu::always_inline]] inline bool settle_control();

    uint16_t base_;
    Connector& connector_;
    Ppi8255 bus_;                      // address and data
    Ppi8255 control_;                  // the control lines
    CartLines lines_;                  // as the pins stand
    uint16_t control_levels_ = 0x100;  // the second 8255's port C pins behind them; none yet
    bool driven_ = false;              // the connector has had lines_ since they last changed
    Waveform* wave_ = nullptr;
    std::array<SignalId, 8> wave_ports_{};
};

}  // namespace vorpelt::sim
