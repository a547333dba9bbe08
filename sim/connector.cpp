// SPDX-License-Identifier: MIT
#include "sim/connector.h"

namespace vorpelt::sim {

void Connector::insert(Cartridge* cartridge) {
    cartridge_ = cartridge;
    if (wave_ != nullptr) [[unlikely]]
        report();
}

// With a waveform the lines are reported before the writes they deliver.
void Connector::recorded_drive(CartLines lines) {
    const CartLines before = lines_;
    lines_ = lines;
    report();
    deliver_writes(before);
    if ((!before.rd && lines.rd) || (!before.cs && lines.cs)) start_read_cycle();
}

void Connector::deliver_writes(CartLines before) {
    if (cartridge_ == nullptr) return;
    // Both strobes may end at once; each is a write of its own.
    const uint8_t data = before.data_driven ? before.data : 0xFF;
    if (before.wr && !lines_.wr) cartridge_->write(before.address, data, Strobe::WR, before.cs);
    if (before.vin && !lines_.vin) cartridge_->write(before.address, data, Strobe::VIN, before.cs);
}

uint8_t Connector::recorded_sample() const {
    const uint8_t value = cartridge_->read(lines_.address, lines_.cs);
    if (cartridge_drives()) wave_->set(signals_.data, value);
    return value;
}

// A cartridge answers /RD in its ROM area, and in its RAM area with /CS.
bool Connector::cartridge_drives() const {
    if (cartridge_ == nullptr || !lines_.rd || lines_.data_driven) return false;
    const uint16_t address = lines_.address;
    return address < 0x8000 || (address >= 0xA000 && address <= 0xBFFF && lines_.cs);
}

// Lines are shown at their pin levels: the control lines are low while asserted.
void Connector::attach_waveform(Waveform& wave) {
    wave_ = &wave;
    signals_.address = wave.declare_with_lines("cart", "A", 16);
    signals_.data = wave.declare_with_lines("cart", "D", 8, Level::undriven());
    signals_.data_by_pc = wave.declare("cart", "D_by_pc", 1);
    signals_.data_by_cart = wave.declare("cart", "D_by_cart", 1);
    signals_.rd = wave.declare("cart", "RD", 1, {1});
    signals_.wr = wave.declare("cart", "WR", 1, {1});
    signals_.cs = wave.declare("cart", "CS", 1, {1});
    signals_.vin = wave.declare("cart", "VIN", 1, {1});
    report();
}

// The cartridge is read only when something samples the bus (a read may change a
// flash chip's status), so until then the data it drives shows as unknown. Once read,
// the value stands while the address and /RD do.
void Connector::report() {
    Waveform& wave = *wave_;
    wave.next_step();
    wave.set(signals_.address, lines_.address);
    const bool by_cart = cartridge_drives();
    if (lines_.data_driven) {
        wave.set(signals_.data, lines_.data);
    } else if (!by_cart) {
        wave.set(signals_.data, Level::undriven());
    } else if (!reported_by_cart_ || reported_address_ != lines_.address) {
        wave.set(signals_.data, Level::unknown());
    }
    reported_by_cart_ = by_cart;
    reported_address_ = lines_.address;
    wave.set(signals_.data_by_pc, lines_.data_driven ? 1u : 0u);
    wave.set(signals_.data_by_cart, by_cart ? 1u : 0u);
    wave.set(signals_.rd, lines_.rd ? 0u : 1u);
    wave.set(signals_.wr, lines_.wr ? 0u : 1u);
    wave.set(signals_.cs, lines_.cs ? 0u : 1u);
    wave.set(signals_.vin, lines_.vin ? 0u : 1u);
}

}  // namespace vorpelt::sim
