// SPDX-License-Identifier: MIT
// The cartridge a ROM image is sold on: its mapper (from the header's type code unless
// one is named), RAM of the size the header gives, a battery and a clock crystal where
// the type code says so.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/carts/mbc3_clock.h"
#include "sim/chips/flash_chip.h"
#include "sim/connector.h"
#include "sim/pc/sim_clock.h"

namespace vorpelt::sim {

// The bank controllers a ROM cartridge can be built with.
enum class Mapper { NONE, MBC1, MBC2, MBC3, MBC5, MMM01, HUC1, CAMERA, HUC3, TAMA5 };

// Each controller's word, as --mapper takes it and the manual lists it, in this order.
struct MapperName {
    std::string_view word;
    Mapper mapper;
};
inline constexpr std::array<MapperName, 10> MAPPER_NAMES{{
    {"none", Mapper::NONE},
    {"mbc1", Mapper::MBC1},
    {"mbc2", Mapper::MBC2},
    {"mbc3", Mapper::MBC3},
    {"mbc5", Mapper::MBC5},
    {"mmm01", Mapper::MMM01},
    {"huc1", Mapper::HUC1},
    {"camera", Mapper::CAMERA},
    {"huc3", Mapper::HUC3},
    {"tama5", Mapper::TAMA5},
}};

// The row of that word, or nullptr.
constexpr const MapperName* find_mapper(std::string_view word) {
    for (const MapperName& name : MAPPER_NAMES) {
        if (name.word == word) return &name;
    }
    return nullptr;
}

// What a header type code puts on the board besides its ROM.
struct Board {
    uint8_t type;
    Mapper mapper;
    bool battery;
    bool crystal;  // MBC3 clock
    bool rumble;
};

// The boards of the header type codes, one row each; codes not listed carry plain ROM.
// clang-format off
inline constexpr std::array<Board, 26> BOARDS{{
    {0x00, Mapper::NONE,  false, false, false},  // ROM
    {0x01, Mapper::MBC1,  false, false, false},  // MBC1
    {0x02, Mapper::MBC1,  false, false, false},  // MBC1+RAM
    {0x03, Mapper::MBC1,  true,  false, false},  // MBC1+RAM+BATTERY
    {0x05, Mapper::MBC2,  false, false, false},  // MBC2 (its RAM is on the chip)
    {0x06, Mapper::MBC2,  true,  false, false},  // MBC2+BATTERY
    {0x08, Mapper::NONE,  false, false, false},  // ROM+RAM
    {0x09, Mapper::NONE,  true,  false, false},  // ROM+RAM+BATTERY
    {0x0B, Mapper::MMM01, false, false, false},  // MMM01
    {0x0C, Mapper::MMM01, false, false, false},  // MMM01+RAM
    {0x0D, Mapper::MMM01, true,  false, false},  // MMM01+RAM+BATTERY
    {0x0F, Mapper::MBC3,  true,  true,  false},  // MBC3+TIMER+BATTERY
    {0x10, Mapper::MBC3,  true,  true,  false},  // MBC3+TIMER+RAM+BATTERY
    {0x11, Mapper::MBC3,  false, false, false},  // MBC3
    {0x12, Mapper::MBC3,  false, false, false},  // MBC3+RAM
    {0x13, Mapper::MBC3,  true,  false, false},  // MBC3+RAM+BATTERY
    {0x19, Mapper::MBC5,  false, false, false},  // MBC5
    {0x1A, Mapper::MBC5,  false, false, false},  // MBC5+RAM
    {0x1B, Mapper::MBC5,  true,  false, false},  // MBC5+RAM+BATTERY
    {0x1C, Mapper::MBC5,  false, false, true},   // MBC5+RUMBLE
    {0x1D, Mapper::MBC5,  false, false, true},   // MBC5+RUMBLE+RAM
    {0x1E, Mapper::MBC5,  true,  false, true},   // MBC5+RUMBLE+RAM+BATTERY
    {0xFC, Mapper::CAMERA, true, false, false},  // POCKET CAMERA
    {0xFD, Mapper::TAMA5, true,  false, false},  // TAMA5 (its clock not modelled)
    {0xFE, Mapper::HUC3,  true,  false, false},  // HuC3 (its clock not modelled)
    {0xFF, Mapper::HUC1,  true,  false, false},  // HuC1+RAM+BATTERY
}};
// clang-format on

// mapper: the header's choice when empty. A named mapper that differs from the header's
// gets that mapper's fullest board (battery, clock). rtc: where an MBC3 clock starts, on
// the virtual time of clock. readings: the open points read the other way.
std::unique_ptr<Cartridge> make_rom_cartridge(std::vector<uint8_t> rom,
                                              std::optional<Mapper> mapper, const SimClock& clock,
                                              const ClockTime& rtc = {},
                                              const OpenReadings& readings = {});

}  // namespace vorpelt::sim
