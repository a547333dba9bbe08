// SPDX-License-Identifier: MIT
// A PC parallel port: its data, status and control registers, and on an EPP port the
// address and data registers whose every access is one handshaked cycle. Whatever hangs
// on the port sees only its lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "sim/pc/sim_clock.h"
#include "sim/pc/sim_pc.h"

namespace vorpelt::sim {

// Control register bits, named by the lines they drive. STROBE, AUTOFD and SELECTIN are
// inverted at their pins, so a set bit is an asserted (low) line; INIT is not inverted.
constexpr uint8_t CONTROL_STROBE = 0x01;    // pin 1, the EPP write line
constexpr uint8_t CONTROL_AUTOFD = 0x02;    // pin 14, the EPP data strobe
constexpr uint8_t CONTROL_INIT = 0x04;      // pin 16
constexpr uint8_t CONTROL_SELECTIN = 0x08;  // pin 17, the EPP address strobe

// Status register bits 3-7 are pins 15, 13, 12, 10 and 11.
constexpr uint8_t STATUS_PINS = 0xF8;
constexpr uint8_t STATUS_BUSY = 0x80;  // pin 11, the EPP wait line, read inverted
constexpr uint8_t STATUS_EPP_TIMEOUT = 0x01;
// Status bits 0-2 are not wired and read 1; on an EPP port bit 0 is the time-out flag.
constexpr uint8_t STATUS_UNUSED = 0x07;

// Something hanging on a parallel port, seen through its lines.
class ParallelPeripheral {
  public:
    virtual ~ParallelPeripheral() = default;
    // The port's outputs changed: the data lines, and the control lines as control
    // register bits (the port's own value with any EPP cycle's strobes added).
    virtual void port_lines(uint8_t data, uint8_t control) = 0;
    // Pins 15, 13, 12, 10 and 11 at their levels (1 = high) in status bits 3-7, while the
    // port drives the control lines control (as port_lines has them).
    virtual uint8_t status_pins(uint8_t /*control*/) { return STATUS_PINS; }
    // The byte the device drives onto the data lines, if any, when the port lets go of
    // them (an EPP read cycle).
    virtual std::optional<uint8_t> data_out() { return std::nullopt; }
    // A device that answers every EPP cycle at once may take a whole cycle in one call,
    // where nothing records its phases: the cycle on strobe (CONTROL_SELECTIN or
    // CONTROL_AUTOFD) that the port makes with its control register at control, a write
    // of written or else a read. It leaves the device as the port's phases one by one
    // would have (ParallelPort::epp_cycle) and returns the byte read (0xFF for a write),
    // or NO_CYCLE where it does not, and the port makes the phases.
    static constexpr int NO_CYCLE = -1;
    virtual int take_epp_cycle(uint8_t /*control*/, uint8_t /*strobe*/,
                               std::optional<uint8_t> /*written*/) {
        return NO_CYCLE;
    }
    // Declares the device's own signals in wave and reports them from now on.
    virtual void attach_waveform(Waveform& /*wave*/) {}

    // True where a change of the port's outputs that leaves the control lines at control
    // moves nothing of the device: the port need not tell it.
    bool unmoved_under(uint8_t control) const {
        return (unmoving_controls_ >> (control & 0x0F) & 1u) != 0;
    }

  protected:
    // The control values (bit n for control bits 0-3 = n) under which the device is
    // unmoved by any change of the outputs, as its state now stands.
    void set_unmoving_controls(uint16_t controls) { unmoving_controls_ = controls; }

  private:
    uint16_t unmoving_controls_ = 0;  // none unless the device says so
};

enum class PortMode { SPP, EPP };

class ParallelPort : public PortDevice {
  public:
    // clock, when given, is charged the wait of each EPP cycle that times out.
    ParallelPort(uint16_t base, PortMode mode, SimClock* clock = nullptr)
        : base_(base),
          mode_(mode),
          clock_(clock),
          status_low_(mode == PortMode::EPP ? STATUS_UNUSED & ~STATUS_EPP_TIMEOUT : STATUS_UNUSED) {
    }

    // The registers as the machine's last user left them, before anything is plugged in.
    void preset(uint8_t data, uint8_t control) {
        data_ = data;
        control_ = control;
    }
    // Hangs device on the port; it sees the lines as they stand at once.
    void plug(std::unique_ptr<ParallelPeripheral> device) {
        owned_device_ = std::move(device);
        device_ = owned_device_.get();
        device_->port_lines(data_, control_);
    }

    uint16_t base() const { return base_; }
    // The last port this one answers at: base+2, or base+4 on an EPP port.
    uint16_t last_port() const {
        return static_cast<uint16_t>(base_ + (mode_ == PortMode::EPP ? 4 : 2));
    }

    uint8_t port_read(uint16_t port) override;
    void port_write(uint16_t port, uint8_t value) override;
    void attach_waveform(Waveform& wave) override;

  private:
    struct WaveSignals {
        SignalId data;
        SignalId status;
        SignalId control;
        SignalId epp_address;
        SignalId epp_data;
        SignalId strobe;
        SignalId autofd;
        SignalId init;
        SignalId selectin;
        SignalId busy;  // EPP only
    };
    [[gnu::always_inline]] inline void write_register(uint16_t port, uint8_t value);
    [[gnu::always_inline]] inline uint8_t read_register(uint16_t port);
    uint8_t recorded_read(uint16_t port);
    void recorded_drive(uint8_t control);
    void recorded_write(uint16_t port, uint8_t value);
    void report_pins(uint8_t control);

    [[gnu::always_inline]] inline uint8_t status() const;
    [[gnu::always_inline]] inline void drive(uint8_t cycle_lines);
    [[gnu::always_inline]] inline void tell(uint8_t control);
    // One EPP cycle on strobe: a write of written, or else a read. Returns the byte read
    // (0xFF for a write).
    uint8_t epp_cycle(uint8_t strobe, std::optional<uint8_t> written);
    template <bool RECORDING>
    [[gnu::noinline]] uint8_t epp_cycle_as(uint8_t strobe, std::optional<uint8_t> written);

    uint16_t base_;
    PortMode mode_;
    SimClock* clock_;
    std::unique_ptr<ParallelPeripheral> owned_device_;
    // The same device as a plain pointer, which every access reaches it by: a fuzzing
    // build would call into the instrumented library for each look through the owner.
    ParallelPeripheral* device_ = nullptr;
    uint8_t data_ = 0;
    uint8_t control_ = 0;
    // Status bits 0-2 as a read finds them, the EPP time-out flag among them: kept as
    // they read, so that a status read only adds the pins.
    uint8_t status_low_;
    Waveform* wave_ = nullptr;
    WaveSignals signals_{};
};

}  // namespace vorpelt::sim
