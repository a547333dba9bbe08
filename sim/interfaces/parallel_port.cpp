// SPDX-License-Identifier: MIT
#include "sim/interfaces/parallel_port.h"

namespace vorpelt::sim {
namespace {

// How long the port waits for an EPP answer before it gives up.
constexpr uint64_t EPP_TIMEOUT_NS = 10000;
// Status bits 0-2 are not wired; on an EPP port bit 0 is the time-out flag.
constexpr uint8_t STATUS_UNUSED = 0x07;

}  // namespace

void ParallelPort::port_write(uint16_t port, uint8_t value) {
    switch (port - base_) {
        case 0:
            data_ = value;
            drive(0);
            break;
        case 1:
            // The status register is an input; EPP chips clear their time-out flag when
            // it is written with bit 0 set.
            if (kind_ == PortKind::EPP && (value & STATUS_EPP_TIMEOUT) != 0) timed_out_ = false;
            break;
        case 2:
            control_ = value;
            drive(0);
            break;
        case 3:
            if (kind_ == PortKind::EPP) epp_cycle(CONTROL_SELECTIN, value);
            break;
        case 4:
            if (kind_ == PortKind::EPP) epp_cycle(CONTROL_AUTOFD, value);
            break;
        default:
            break;
    }
}

uint8_t ParallelPort::port_read(uint16_t port) {
    switch (port - base_) {
        case 0:
            return data_;
        case 1:
            return status();
        case 2:
            return control_;
        case 3:
            return kind_ == PortKind::EPP ? epp_cycle(CONTROL_SELECTIN, std::nullopt) : 0xFF;
        case 4:
            return kind_ == PortKind::EPP ? epp_cycle(CONTROL_AUTOFD, std::nullopt) : 0xFF;
        default:
            return 0xFF;
    }
}

// BUSY reads its pin inverted; nothing attached, every pin floats high.
uint8_t ParallelPort::status() const {
    const uint8_t pins = device_ ? device_->status_pins() & STATUS_PINS : STATUS_PINS;
    uint8_t unused = STATUS_UNUSED;
    if (kind_ == PortKind::EPP && !timed_out_) unused &= ~STATUS_EPP_TIMEOUT;
    return static_cast<uint8_t>((pins ^ STATUS_BUSY) | unused);
}

// An EPP cycle moves the same pins as the control register; either can pull a line low.
void ParallelPort::drive(uint8_t cycle_lines) {
    if (device_) device_->port_lines(data_, static_cast<uint8_t>(control_ | cycle_lines));
}

bool ParallelPort::wait_line_high() const {
    const uint8_t pins = device_ ? device_->status_pins() : STATUS_PINS;
    return (pins & STATUS_BUSY) != 0;
}

// The port waits for the wait line to be low, asserts the strobe (with the write line
// for a write), waits for the device to raise the wait line, takes the data on a read
// and releases the strobe. A wait line that never moves ends the cycle in a time-out;
// a read then sees the data lines floating.
uint8_t ParallelPort::epp_cycle(uint8_t strobe, std::optional<uint8_t> written) {
    const bool write = written.has_value();
    const uint8_t write_line = write ? CONTROL_STROBE : 0;
    if (write) data_ = *written;
    uint8_t value = 0xFF;
    drive(write_line);
    bool answered = !wait_line_high();
    if (answered) {
        drive(write_line | strobe);
        answered = wait_line_high();
        if (answered && !write && device_) value = device_->data_out().value_or(0xFF);
        drive(write_line);
    }
    drive(0);
    if (!answered) {
        timed_out_ = true;
        if (clock_ != nullptr) clock_->now_ns += EPP_TIMEOUT_NS;
    }
    return value;
}

}  // namespace vorpelt::sim
