// The cartridge a ROM image is sold on: its mapper (from the header's type code unless
// one is named) and RAM of the size the header gives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/connector.h"
#include "sim/pc/sim_clock.h"

namespace vorpelt::sim {

// mapper: "none", "mbc1", ... or empty for the header's choice. Returns nullptr for a
// mapper this simulator does not have.
std::unique_ptr<Cartridge> make_rom_cartridge(std::vector<uint8_t> rom, const std::string& mapper,
                                              const SimClock& clock);

// The mapper a header type code stands for.
std::string mapper_of_type(uint8_t cart_type);

// Bytes of cartridge RAM for a header RAM size code.
std::size_t ram_bytes_of_code(uint8_t ram_code);

}  // namespace vorpelt::sim
