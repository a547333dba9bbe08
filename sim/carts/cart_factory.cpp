// SPDX-License-Identifier: MIT
#include "sim/carts/cart_factory.h"

#include "sim/carts/camera_cart.h"
#include "sim/carts/huc1_cart.h"
#include "sim/carts/huc3_cart.h"
#include "sim/carts/mbc1_cart.h"
#include "sim/carts/mbc2_cart.h"
#include "sim/carts/mbc3_cart.h"
#include "sim/carts/mbc5_cart.h"
#include "sim/carts/mmm01_cart.h"
#include "sim/carts/rom_cart.h"
#include "sim/carts/tama5_cart.h"

namespace vorpelt::sim {

namespace {

constexpr Board PLAIN_ROM{0x00, Mapper::NONE, false, false, false};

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

uint8_t byte_at(const std::vector<uint8_t>& rom, std::size_t offset) {
    return offset < rom.size() ? rom[offset] : 0;
}

// Where the header that describes the board sits. An MMM01 cartridge starts on its menu,
// the last 32 KB of the ROM, and it is the menu's header that names the board and its
// RAM; the first game's, at the start, describes that game alone.
std::size_t board_header(const std::vector<uint8_t>& rom) {
    if (rom.size() <= 0x8000) return 0;
    const std::size_t menu = rom.size() - 0x8000;
    return board_of_type(byte_at(rom, menu + 0x147)).mapper == Mapper::MMM01 ? menu : 0;
}

}  // namespace

std::unique_ptr<Cartridge> make_rom_cartridge(std::vector<uint8_t> rom,
                                              std::optional<Mapper> mapper, const SimClock& clock,
                                              const ClockTime& rtc, const OpenReadings& readings) {
    const std::size_t header = board_header(rom);
    const uint8_t type = byte_at(rom, header + 0x147);
    const std::size_t ram = ram_bytes_of_code(byte_at(rom, header + 0x149));
    Board board = board_of_type(type);
    if (mapper && *mapper != board.mapper) board = {type, *mapper, true, true, false};
    switch (board.mapper) {
        case Mapper::NONE:
            return std::make_unique<RomCart>(std::move(rom), ram, board.battery);
        case Mapper::MBC1:
            return std::make_unique<Mbc1Cart>(std::move(rom), ram, board.battery);
        case Mapper::MBC2:
            return std::make_unique<Mbc2Cart>(std::move(rom), board.battery);
        case Mapper::MBC3:
            return std::make_unique<Mbc3Cart>(std::move(rom), ram, board.battery,
                                              Mbc3Clock(clock, rtc, board.crystal));
        case Mapper::MBC5:
            return std::make_unique<Mbc5Cart>(std::move(rom), ram, board.battery, board.rumble);
        case Mapper::MMM01:
            return std::make_unique<Mmm01Cart>(std::move(rom), ram, board.battery);
        case Mapper::HUC1:
            return std::make_unique<Huc1Cart>(std::move(rom), ram, board.battery);
        case Mapper::CAMERA:
            return std::make_unique<CameraCart>(std::move(rom), ram, board.battery);
        case Mapper::HUC3:
            return std::make_unique<Huc3Cart>(std::move(rom), ram, board.battery);
        case Mapper::TAMA5:
            return std::make_unique<Tama5Cart>(std::move(rom), board.battery,
                                               readings.tama5_before_unlock);
    }
    return nullptr;
}

}  // namespace vorpelt::sim
