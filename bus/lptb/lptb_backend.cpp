// SPDX-License-Identifier: MIT
#include "bus/lptb/lptb_backend.h"

namespace vorpelt {

uint8_t LptbBackend::cart_read_byte(uint8_t cs) {
    const auto select = static_cast<uint8_t>(cs << 2);
    out(control_port_, CTRL_READ_LOW | select);
    const uint8_t first = in(status_port_);
    out(control_port_, CTRL_READ_HIGH | select);
    const uint8_t second = in(status_port_);
    out(control_port_, CTRL_IDLE);
    return assemble_nibbles(first, second);
}

void LptbBackend::bus_open(uint16_t n) {
    // Nothing to enable and nothing to settle: the port is left as it stands until the
    // first operation writes it.
    find_port(n);
    opened_ = true;
}

void LptbBackend::idle_sequence() {
    out(data_port_, 0);
    out(control_port_, CTRL_WRITE);
}

}  // namespace vorpelt
