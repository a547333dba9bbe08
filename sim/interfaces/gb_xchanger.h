// SPDX-License-Identifier: MIT
// The GB-Xchanger seen from its own side: four registers reached by register-select and
// data cycles on the parallel port's lines, whether an EPP port makes the cycles or a
// program makes them by hand. Register 0 and 1 hold the cartridge address and read back;
// register 2 switches the device on and picks the write strobe; register 3 is the
// cartridge's data, each access one cartridge cycle.
#pragma once

#include <optional>

#include "sim/connector.h"
#include "sim/interfaces/parallel_port.h"

namespace vorpelt::sim {

class GbXchanger : public ParallelPeripheral {
  public:
    explicit GbXchanger(Connector& connector) : connector_(connector) {}

    void port_lines(uint8_t data, uint8_t control) override;
    uint8_t status_pins(uint8_t control) override;
    std::optional<uint8_t> data_out() override { return presented_; }
    int take_epp_cycle(uint8_t control, uint8_t strobe, std::optional<uint8_t> written) override;
    void attach_waveform(Waveform& wave) override;

  private:
    void write_register(uint8_t value);
    uint8_t read_register();
    // One cartridge cycle at the address in registers 0 and 1.
    void write_cartridge(uint8_t value);
    uint8_t read_cartridge();
    // Register 2's bit 7 switches the device onto the cartridge.
    bool on() const { return (mode_ & 0x80) != 0; }
    uint16_t address() const { return static_cast<uint16_t>(address_high_ << 8 | address_low_); }
    // The lines between cartridge cycles: the address while on, nothing while off.
    CartLines idle_lines() const {
        CartLines lines;
        if (on()) lines.address = address();
        return lines;
    }
    // The device asserts /CS itself for the RAM area; no register carries it.
    CartLines cycle_lines() const {
        CartLines lines = idle_lines();
        lines.cs = lines.address >= 0xA000 && lines.address <= 0xBFFF;
        return lines;
    }

    Connector& connector_;
    uint8_t control_lines_ = 0;
    uint8_t selected_ = 0;
    uint8_t address_low_ = 0;
    uint8_t address_high_ = 0;
    uint8_t mode_ = 0;
    std::optional<uint8_t> presented_;  // the byte of a read while its strobe stands
    Waveform* wave_ = nullptr;
    SignalId wave_selected_ = 0;
    SignalId wave_mode_ = 0;
};

}  // namespace vorpelt::sim
