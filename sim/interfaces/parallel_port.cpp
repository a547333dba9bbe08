// SPDX-License-Identifier: MIT
#include "sim/interfaces/parallel_port.h"

#include <cstdio>

namespace vorpelt::sim {
namespace {

// How long the port waits for an EPP answer before it gives up.
constexpr uint64_t EPP_TIMEOUT_NS = 10000;

}  // namespace

// BUSY reads its pin inverted; nothing attached, every pin floats high.
uint8_t ParallelPort::status() const {
    const uint8_t pins =
        device_ != nullptr ? device_->status_pins(control_) & STATUS_PINS : STATUS_PINS;
    return static_cast<uint8_t>((pins ^ STATUS_BUSY) | status_low_);
}

// The device hears of a change unless the control lines end where it is unmoved.
void ParallelPort::tell(uint8_t control) {
    if (device_ != nullptr && !device_->unmoved_under(control)) device_->port_lines(data_, control);
}

// An EPP cycle moves the same pins as the control register; either can pull a line low.
void ParallelPort::drive(uint8_t cycle_lines) {
    const auto control = static_cast<uint8_t>(control_ | cycle_lines);
    if (wave_ != nullptr) [[unlikely]] {
        recorded_drive(control);
        return;
    }
    tell(control);
}

// With a waveform the accesses go the recording way; without one they pay one branch.
// The data and control registers, which every cartridge cycle writes, go to the device
// straight away.
void ParallelPort::port_write(uint16_t port, uint8_t value) {
    if (wave_ != nullptr) [[unlikely]] {
        recorded_write(port, value);
        return;
    }
    const unsigned offset = port - base_;
    if (offset == 0) {
        data_ = value;
    } else if (offset == 2) {
        control_ = value;
    } else {
        write_register(port, value);
        return;
    }
    tell(control_);
}

// The status register, which every cartridge read reads, is looked at first.
uint8_t ParallelPort::port_read(uint16_t port) {
    if (wave_ != nullptr) [[unlikely]]
        return recorded_read(port);
    if (port - base_ == 1) return status();
    return read_register(port);
}

void ParallelPort::write_register(uint16_t port, uint8_t value) {
    switch (port - base_) {
        case 0:
            data_ = value;
            drive(0);
            break;
        case 1:
            // The status register is an input; EPP chips clear their time-out flag when
            // it is written with bit 0 set.
            if (mode_ == PortMode::EPP && (value & STATUS_EPP_TIMEOUT) != 0)
                status_low_ &= static_cast<uint8_t>(~STATUS_EPP_TIMEOUT);
            break;
        case 2:
            control_ = value;
            drive(0);
            break;
        case 3:
            if (mode_ == PortMode::EPP) epp_cycle(CONTROL_SELECTIN, value);
            break;
        case 4:
            if (mode_ == PortMode::EPP) epp_cycle(CONTROL_AUTOFD, value);
            break;
        default:
            break;
    }
}

uint8_t ParallelPort::read_register(uint16_t port) {
    switch (port - base_) {
        case 0:
            return data_;
        case 1:
            return status();
        case 2:
            return control_;
        case 3:
            return mode_ == PortMode::EPP ? epp_cycle(CONTROL_SELECTIN, std::nullopt) : 0xFF;
        case 4:
            return mode_ == PortMode::EPP ? epp_cycle(CONTROL_AUTOFD, std::nullopt) : 0xFF;
        default:
            return 0xFF;
    }
}

// What a read found: the status pins, or the byte of an EPP cycle.
uint8_t ParallelPort::recorded_read(uint16_t port) {
    const uint8_t value = read_register(port);
    const unsigned offset = port - base_;
    const bool epp = mode_ == PortMode::EPP;
    if (offset == 1) wave_->set(signals_.status, value);
    if (offset == 3 && epp) wave_->set(signals_.epp_address, value);
    if (offset == 4 && epp) wave_->set(signals_.epp_data, value);
    return value;
}

// The registers as the PC last wrote or read them; the control lines at their pins, with
// the strobes of EPP cycles. The status register is shown as each read found it: the
// pins behind it are only looked at when the PC reads them, as a look may cost a
// cartridge read.
void ParallelPort::attach_waveform(Waveform& wave) {
    wave_ = &wave;
    char scope[16];
    std::snprintf(scope, sizeof scope, "lpt%X", base_);
    signals_.data = wave.declare(scope, "data", 8, {data_});
    signals_.status = wave.declare(scope, "status", 8, Level::unknown());
    signals_.control = wave.declare(scope, "control", 8, {control_});
    if (mode_ == PortMode::EPP) {
        signals_.epp_address = wave.declare(scope, "epp_address", 8, Level::unknown());
        signals_.epp_data = wave.declare(scope, "epp_data", 8, Level::unknown());
    }
    signals_.strobe = wave.declare(scope, "STROBE", 1);
    signals_.autofd = wave.declare(scope, "AUTOFD", 1);
    signals_.init = wave.declare(scope, "INIT", 1);
    signals_.selectin = wave.declare(scope, "SELECTIN", 1);
    // The device's answer to an EPP cycle, at its pin, as each cycle found it.
    if (mode_ == PortMode::EPP) signals_.busy = wave.declare(scope, "BUSY", 1, Level::unknown());
    report_pins(control_);
    if (device_ != nullptr) device_->attach_waveform(wave);
}

// A status write reaches no line (it only clears the EPP time-out flag), and an SPP
// port has no registers beyond control.
void ParallelPort::recorded_write(uint16_t port, uint8_t value) {
    const unsigned offset = port - base_;
    const bool epp = mode_ == PortMode::EPP;
    if (offset == 0) wave_->set(signals_.data, value);
    if (offset == 2) wave_->set(signals_.control, value);
    if (offset == 3 && epp) wave_->set(signals_.epp_address, value);
    if (offset == 4 && epp) wave_->set(signals_.epp_data, value);
    write_register(port, value);
}

void ParallelPort::report_pins(uint8_t control) {
    const auto inverted = [&](uint8_t bit) { return (control & bit) != 0 ? 0u : 1u; };
    wave_->set(signals_.strobe, inverted(CONTROL_STROBE));
    wave_->set(signals_.autofd, inverted(CONTROL_AUTOFD));
    wave_->set(signals_.init, (control & CONTROL_INIT) != 0 ? 1u : 0u);
    wave_->set(signals_.selectin, inverted(CONTROL_SELECTIN));
}

void ParallelPort::recorded_drive(uint8_t control) {
    report_pins(control);
    tell(control);
}

// The port waits for the wait line to be low, asserts the strobe (with the write line
// for a write), waits for the device to raise the wait line, takes the data on a read
// and releases the strobe. A wait line that never moves ends the cycle in a time-out;
// a read then sees the data lines floating. Made twice, with a waveform and without, so
// that a cycle with none tests for one once.
// Where nothing records the phases, a device that answers at once takes the whole cycle.
uint8_t ParallelPort::epp_cycle(uint8_t strobe, std::optional<uint8_t> written) {
    if (wave_ != nullptr) [[unlikely]]
        return epp_cycle_as<true>(strobe, written);
    if (device_ != nullptr) {
        const int value = device_->take_epp_cycle(control_, strobe, written);
        if (value != ParallelPeripheral::NO_CYCLE) {
            if (written) data_ = *written;
            return static_cast<uint8_t>(value);
        }
    }
    return epp_cycle_as<false>(strobe, written);
}

template <bool RECORDING>
uint8_t ParallelPort::epp_cycle_as(uint8_t strobe, std::optional<uint8_t> written) {
    ParallelPeripheral* const device = device_;
    const bool write = written.has_value();
    const uint8_t write_line = write ? CONTROL_STROBE : 0;
    if (write) {
        data_ = *written;
        if constexpr (RECORDING) wave_->set(signals_.data, data_);
    }
    // One port access makes the whole handshake: each phase is a step of its own, or a
    // dump would show the strobe rise and fall at one instant.
    const auto phase = [&](uint8_t lines) {
        const auto control = static_cast<uint8_t>(control_ | lines);
        if constexpr (RECORDING) {
            wave_->next_step();
            report_pins(control);
        }
        if (device != nullptr && !device->unmoved_under(control))
            device->port_lines(data_, control);
    };
    // The wait line (BUSY, pin 11) as the cycle samples it; with nothing attached it
    // floats high.
    const auto wait_line = [&](uint8_t lines) {
        const uint8_t pins = device != nullptr
                                 ? device->status_pins(static_cast<uint8_t>(control_ | lines))
                                 : STATUS_PINS;
        const bool high = (pins & STATUS_BUSY) != 0;
        if constexpr (RECORDING) wave_->set(signals_.busy, high ? 1u : 0u);
        return high;
    };
    uint8_t value = 0xFF;
    phase(write_line);
    bool answered = !wait_line(write_line);
    if (answered) {
        phase(write_line | strobe);
        answered = wait_line(write_line | strobe);
        if (answered && !write && device != nullptr) value = device->data_out().value_or(0xFF);
        phase(write_line);
    }
    phase(0);
    // Only for the waveform: the device withdrawing its answer once the strobe is gone.
    if constexpr (RECORDING) wait_line(0);
    if (!answered) {
        status_low_ |= STATUS_EPP_TIMEOUT;
        if (clock_ != nullptr) clock_->now_ns += EPP_TIMEOUT_NS;
    }
    return value;
}

}  // namespace vorpelt::sim
