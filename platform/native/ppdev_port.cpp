// SPDX-License-Identifier: MIT
#include "platform/native/ppdev_port.h"

#include <linux/parport.h>

namespace vorpelt {
namespace {

constexpr uint16_t DATA = 0;
constexpr uint16_t STATUS = 1;
constexpr uint16_t CONTROL = 2;
constexpr uint16_t EPP_ADDRESS = 3;
constexpr int EPP_ADDRESS_MODE = IEEE1284_MODE_EPP | IEEE1284_ADDR;
constexpr int EPP_DATA_MODE = IEEE1284_MODE_EPP;

}  // namespace

void PpdevPort::enter_mode(int mode) {
    if (mode_ == mode) return;
    io_->set_mode(mode);
    mode_ = mode;
}

void PpdevPort::out(uint16_t port, uint8_t value) {
    switch (port - base_) {
        case DATA:
            io_->write_data(value);
            return;
        case STATUS:
            // The status register cannot be written through the driver. On a direct port
            // this write only clears a pending EPP time-out, which the kernel's EPP cycles
            // clear themselves.
            return;
        case CONTROL:
            io_->write_control(value);
            return;
        case EPP_ADDRESS:
            if (!has_epp_) return;
            enter_mode(EPP_ADDRESS_MODE);
            io_->write_cycle(value);
            return;
        default:
            if (!has_epp_) return;
            enter_mode(EPP_DATA_MODE);
            io_->write_cycle(value);
            return;
    }
}

uint8_t PpdevPort::in(uint16_t port) {
    switch (port - base_) {
        case DATA:
            return io_->read_data();
        case STATUS:
            return io_->read_status();
        case CONTROL:
            return io_->read_control();
        default: {
            if (!has_epp_) return 0xFF;
            enter_mode(port - base_ == EPP_ADDRESS ? EPP_ADDRESS_MODE : EPP_DATA_MODE);
            uint8_t value = 0;
            // A cycle nobody answers reads as an undriven bus, as it does on a direct port.
            return io_->read_cycle(value) ? value : 0xFF;
        }
    }
}

}  // namespace vorpelt
