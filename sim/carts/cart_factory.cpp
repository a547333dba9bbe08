// SPDX-License-Identifier: MIT
#include "sim/carts/cart_factory.h"

#include "sim/carts/mbc1_cart.h"
#include "sim/carts/mbc2_cart.h"
#include "sim/carts/mbc3_cart.h"
#include "sim/carts/mbc5_cart.h"
#include "sim/carts/rom_cart.h"

namespace vorpelt::sim {

namespace {

struct Board {
    uint8_t type;
    const char* mapper;
    bool battery;
    bool crystal;  // MBC3 clock
    bool rumble;
};

// The boards of the header type codes; codes not listed carry plain ROM.
constexpr Board BOARDS[] = {
    {0x00, "none", false, false, false},  // ROM
    {0x01, "mbc1", false, false, false},  // MBC1
    {0x02, "mbc1", false, false, false},  // MBC1+RAM
    {0x03, "mbc1", true, false, false},   // MBC1+RAM+BATTERY
    {0x05, "mbc2", false, false, false},  // MBC2
    {0x06, "mbc2", true, false, false},   // MBC2+BATTERY
    {0x08, "none", false, false, false},  // ROM+RAM
    {0x09, "none", true, false, false},   // ROM+RAM+BATTERY
    {0x0B, "none", false, false, false},  // MMM01
    {0x0C, "none", false, false, false},  // MMM01+RAM
    {0x0D, "none", true, false, false},   // MMM01+RAM+BATTERY
    {0x0F, "mbc3", true, true, false},    // MBC3+TIMER+BATTERY
    {0x10, "mbc3", true, true, false},    // MBC3+TIMER+RAM+BATTERY
    {0x11, "mbc3", false, false, false},  // MBC3
    {0x12, "mbc3", false, false, false},  // MBC3+RAM
    {0x13, "mbc3", true, false, false},   // MBC3+RAM+BATTERY
    {0x19, "mbc5", false, false, false},  // MBC5
    {0x1A, "mbc5", false, false, false},  // MBC5+RAM
    {0x1B, "mbc5", true, false, false},   // MBC5+RAM+BATTERY
    {0x1C, "mbc5", false, false, true},   // MBC5+RUMBLE
    {0x1D, "mbc5", false, false, true},   // MBC5+RUMBLE+RAM
    {0x1E, "mbc5", true, false, true},    // MBC5+RUMBLE+RAM+BATTERY
};

constexpr Board PLAIN_ROM{0x00, "none", false, false, false};

const Board& board_of_type(uint8_t cart_type) {
    for (const Board& board : BOARDS) {
        if (board.type == cart_type) return board;
    }
    return PLAIN_ROM;
}

// Bytes of cartridge RAM for a header RAM size code.
std::size_t ram_bytes_of_code(uint8_t ram_code) {
    static constexpr std::size_t sizes[] = {0, 0x800, 0x2000, 0x8000, 0x20000, 0x10000};
    return ram_code < std::size(sizes) ? sizes[ram_code] : 0;
}

}  // namespace

std::unique_ptr<Cartridge> make_rom_cartridge(std::vector<uint8_t> rom, const std::string& mapper,
                                              const SimClock& clock, const ClockTime& rtc) {
    const uint8_t type = rom.size() > 0x147 ? rom[0x147] : 0;
    const std::size_t ram = ram_bytes_of_code(rom.size() > 0x149 ? rom[0x149] : 0);
    Board board = board_of_type(type);
    if (!mapper.empty() && mapper != board.mapper) {
        board = {type, mapper.c_str(), true, true, false};
    }
    const std::string kind = board.mapper;
    if (kind == "none") return std::make_unique<RomCart>(std::move(rom), ram, board.battery);
    if (kind == "mbc1") return std::make_unique<Mbc1Cart>(std::move(rom), ram, board.battery);
    if (kind == "mbc2") return std::make_unique<Mbc2Cart>(std::move(rom), board.battery);
    if (kind == "mbc3") {
        return std::make_unique<Mbc3Cart>(std::move(rom), ram, board.battery,
                                          Mbc3Clock(clock, rtc, board.crystal));
    }
    if (kind == "mbc5") {
        return std::make_unique<Mbc5Cart>(std::move(rom), ram, board.battery, board.rumble);
    }
    return nullptr;
}

}  // namespace vorpelt::sim
