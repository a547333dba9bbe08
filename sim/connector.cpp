// SPDX-License-Identifier: MIT
#include "sim/connector.h"

namespace vorpelt::sim {

void Connector::drive(const CartLines& lines) {
    const CartLines before = lines_;
    lines_ = lines;
    if (cartridge_ == nullptr) return;
    // Both strobes may end at once; each is a write of its own.
    const uint8_t data = before.data_driven ? before.data : 0xFF;
    if (before.wr && !lines.wr) cartridge_->write(before.address, data, Strobe::WR, before.cs);
    if (before.vin && !lines.vin) cartridge_->write(before.address, data, Strobe::VIN, before.cs);
}

uint8_t Connector::sample_data() const {
    if (lines_.data_driven) return lines_.data;
    if (lines_.rd && cartridge_ != nullptr) return cartridge_->read(lines_.address, lines_.cs);
    return 0xFF;
}

}  // namespace vorpelt::sim
