// SPDX-License-Identifier: MIT
// Small helpers for driving a simulated cartridge the way the connector does.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "sim/connector.h"

namespace vorpelt::sim::fixtures {

// A row of a bank-selection table: after writes to a ROM of banks x 16 KB, the two
// windows show these banks.
struct BankCase {
    const char* what;
    std::size_t banks;
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    unsigned low;   // bank in 0000-3FFF
    unsigned high;  // bank in 4000-7FFF
};

// banks x 16 KB, every bank starting with its own number (low byte, high byte), so the
// bank a window shows can be read off its first two bytes; the rest is 0x55.
inline std::vector<uint8_t> numbered_rom(std::size_t banks) {
    std::vector<uint8_t> rom(banks * 0x4000, 0x55);
    for (std::size_t bank = 0; bank < banks; ++bank) {
        rom[bank * 0x4000] = static_cast<uint8_t>(bank);
        rom[bank * 0x4000 + 1] = static_cast<uint8_t>(bank >> 8);
    }
    return rom;
}

// The bank number shown at window (0x0000 or 0x4000) of a numbered ROM.
inline unsigned bank_at(Cartridge& cart, uint16_t window) {
    return cart.read(window, false) | unsigned{cart.read(static_cast<uint16_t>(window + 1), false)}
                                          << 8;
}

// /WR writes to the register area (/CS high), in order.
inline void write_regs(Cartridge& cart,
                       std::initializer_list<std::pair<uint16_t, uint8_t>> writes) {
    for (const auto& [address, data] : writes)
        cart.write(address, data, Strobe::WR, false);
}

// A write to the RAM area, /CS low.
inline void write_ram(Cartridge& cart, uint16_t address, uint8_t data) {
    cart.write(address, data, Strobe::WR, true);
}

inline uint8_t read_ram(Cartridge& cart, uint16_t address) {
    return cart.read(address, true);
}

}  // namespace vorpelt::sim::fixtures
