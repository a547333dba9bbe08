// SPDX-License-Identifier: MIT
// The cartridge a ROM image is sold on: its mapper (from the header's type code unless
// one is named), RAM of the size the header gives, a battery and a clock crystal where
// the type code says so.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "sim/carts/mbc3_clock.h"
#include "sim/connector.h"
#include "sim/pc/sim_clock.h"

namespace vorpelt::sim {

// The bank controllers a ROM cartridge can be built with.
enum class Mapper { NONE, MBC1, MBC2, MBC3, MBC5, MMM01 };

// mapper: the header's choice when empty. A named mapper that differs from the header's
// gets that mapper's fullest board (battery, clock). rtc: where an MBC3 clock starts, on
// the virtual time of clock.
std::unique_ptr<Cartridge> make_rom_cartridge(std::vector<uint8_t> rom,
                                              std::optional<Mapper> mapper, const SimClock& clock,
                                              const ClockTime& rtc = {});

}  // namespace vorpelt::sim
