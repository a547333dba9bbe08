// SPDX-License-Identifier: MIT
#include "sim/carts/camera_cart.h"

#include <algorithm>

namespace vorpelt::sim {
namespace {

constexpr uint8_t REGISTER_BANK = 0x10;
constexpr uint8_t CAPTURE_RUNNING = 0x01;

// The registers repeat every 80h of A000-BFFF (A000-A07F decoded by A0-A6); an index
// beyond the 36h the notes list is no register.
constexpr std::size_t register_index(uint16_t address) {
    return address & 0x7Fu;
}

}  // namespace

CameraCart::CameraCart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery)
    : rom_(std::move(rom)), ram_(std::min<std::size_t>(ram_bytes, 0x20000), battery) {}

uint8_t CameraCart::read(uint16_t address, bool cs) {
    if (address < 0x4000) return rom_.in_bank(0, address);
    if (address < 0x8000) return rom_.in_bank(bank_, address);
    if (!ram_window(address, cs)) return 0xFF;
    if (ram_bank_ >= REGISTER_BANK) {
        // Only A000 reads back, its capture bit low: the hardware is ready.
        return register_index(address) == 0 ? registers_[0] & ~CAPTURE_RUNNING : 0x00;
    }
    return ram_enabled_ ? ram_.read(ram_bank_, address) : 0xFF;
}

void CameraCart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;
    switch (address >> 13) {
        case 0:
            ram_enabled_ = (data & 0x0F) == 0x0A;
            return;
        case 1:
            bank_ = data & 0x3F;
            return;
        case 2:
            ram_bank_ = data & 0x1F;
            return;
        case 5:
            if (!cs) return;
            if (ram_bank_ >= REGISTER_BANK) {
                const std::size_t index = register_index(address);
                if (index < registers_.size()) registers_[index] = data;
            } else if (ram_enabled_) {
                ram_.write(ram_bank_, address, data);
            }
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
