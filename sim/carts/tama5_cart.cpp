// SPDX-License-Identifier: MIT
#include "sim/carts/tama5_cart.h"

namespace vorpelt::sim {
namespace {

// The register numbers.
constexpr uint8_t ROM_BANK_LOW = 0x0;
constexpr uint8_t ROM_BANK_HIGH = 0x1;
constexpr uint8_t DATA_IN_LOW = 0x4;
constexpr uint8_t DATA_IN_HIGH = 0x5;
constexpr uint8_t COMMAND = 0x6;
constexpr uint8_t RAM_ADDRESS = 0x7;
constexpr uint8_t STATUS = 0xA;  // also the unlock, written as a register number
constexpr uint8_t DATA_OUT_LOW = 0xC;
constexpr uint8_t DATA_OUT_HIGH = 0xD;

// Bits 1-3 of the command register.
constexpr uint8_t RAM_WRITE = 0;
constexpr uint8_t RAM_READ = 1;

constexpr std::size_t RAM_BYTES = 32;
constexpr uint8_t READY = 0x1;
constexpr uint8_t FLOATING = 0xF0;

}  // namespace

Tama5Cart::Tama5Cart(std::vector<uint8_t> rom, bool battery, bool before_unlock)
    : rom_(std::move(rom)), ram_(RAM_BYTES, battery), unlocked_(before_unlock) {}

uint8_t Tama5Cart::read(uint16_t address, bool cs) {
    if (address < 0x4000) return rom_.in_bank(0, address);
    if (address < 0x8000) return rom_.in_bank(bank_, address);
    if (!ram_window(address, cs) || (address & 1) != 0) return 0xFF;
    switch (reg_) {
        case STATUS:
            return FLOATING | READY;
        case DATA_OUT_LOW:
            return FLOATING | (data_out_ & 0x0F);
        case DATA_OUT_HIGH:
            return FLOATING | (data_out_ >> 4);
        default:
            return FLOATING;
    }
}

void Tama5Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR || !ram_window(address, cs)) return;
    const uint8_t nybble = data & 0x0F;
    if ((address & 1) != 0) {
        reg_ = nybble;
        unlocked_ = unlocked_ || reg_ == STATUS;
    } else if (unlocked_) {
        take_nybble(nybble);
    }
}

void Tama5Cart::take_nybble(uint8_t nybble) {
    switch (reg_) {
        case ROM_BANK_LOW:
            bank_ = static_cast<uint8_t>((bank_ & 0x10) | nybble);
            return;
        case ROM_BANK_HIGH:
            bank_ = static_cast<uint8_t>((bank_ & 0x0F) | (nybble & 0x1) << 4);
            return;
        case DATA_IN_LOW:
            data_in_ = static_cast<uint8_t>((data_in_ & 0xF0) | nybble);
            return;
        case DATA_IN_HIGH:
            data_in_ = static_cast<uint8_t>((data_in_ & 0x0F) | nybble << 4);
            return;
        case COMMAND:
            command_ = nybble;
            return;
        case RAM_ADDRESS: {
            const auto cell = static_cast<uint16_t>((command_ & 0x1) << 4 | nybble);
            if (command_ >> 1 == RAM_WRITE) ram_.write(0, cell, data_in_);
            if (command_ >> 1 == RAM_READ) data_out_ = ram_.read(0, cell);
            return;
        }
        default:
            return;
    }
}

}  // namespace vorpelt::sim
