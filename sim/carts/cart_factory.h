// SPDX-License-Identifier: MIT
// The cartridge a ROM image is sold on: its mapper (from the header's type code unless
// one is named), RAM of the size the header gives, a battery and a clock crystal where
// the type code says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/carts/mbc3_clock.h"
#include "sim/connector.h"
#include "sim/pc/sim_clock.h"

namespace vorpelt::sim {

// mapper: "none", "mbc1", "mbc2", "mbc3", "mbc5", or empty for the header's choice. A
// named mapper that differs from the header's gets that mapper's fullest board (battery,
// clock). rtc: where an MBC3 clock starts, on the virtual time of clock. Returns nullptr
// for a mapper this simulator does not have.
std::unique_ptr<Cartridge> make_rom_cartridge(std::vector<uint8_t> rom, const std::string& mapper,
                                              const SimClock& clock, const ClockTime& rtc = {});

}  // namespace vorpelt::sim
