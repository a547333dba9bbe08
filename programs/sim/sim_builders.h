// SPDX-License-Identifier: MIT
// The pieces of a simulated machine, each built from the simulator's options. One file
// per piece, so that each kind of hardware is put together in one place.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "bus/bus.h"
#include "programs/sim/sim_options.h"
#include "sim/chips/flash_chip.h"
#include "sim/connector.h"
#include "sim/pc/sim_pc.h"

namespace vorpelt::simhost {

// A machine that cannot be built as asked (a missing ROM file, a bad size).
struct SimError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The interface on its port (or card base), driving the connector (sim_interfaces.cpp).
void build_interface(const SimOptions& options, sim::SimPc& pc, sim::Connector& connector,
                     std::vector<std::unique_ptr<sim::PortDevice>>& devices);

// The readings --other-reading names, for every model that has an open point
// (sim_flash_carts.cpp).
sim::OpenReadings open_readings(const std::vector<OtherReading>& others);

// A ROM cartridge: --rom, --module64, or the built-in demo cartridge (sim_rom_carts.cpp).
std::unique_ptr<sim::Cartridge> build_rom_cartridge(const SimOptions& options,
                                                    const sim::SimClock& clock);

// A flash cartridge for --flash or --nintendo-flash, with its faults; nullptr when the
// options ask for neither (sim_flash_carts.cpp).
std::unique_ptr<sim::Cartridge> build_flash_cartridge(const SimOptions& options,
                                                      const sim::SimClock& clock);

// The backend of the deliverable that --interface names (sim_backends.cpp): for any
// platform (one that records the accesses on their way), or built for the simulated PC
// itself, whose accesses then cost no call.
std::unique_ptr<Bus> build_bus(const SimOptions& options, Platform& platform, Console& console,
                               const int16_t& wait_count);
std::unique_ptr<Bus> build_bus(const SimOptions& options, sim::SimPc& pc, Console& console,
                               const int16_t& wait_count);

// The largest file each option can use: the largest ROM a simulated mapper reaches, the
// largest battery RAM, the largest flash chip.
inline constexpr std::size_t ROM_FILE_LIMIT = 8u << 20;
inline constexpr std::size_t SRAM_FILE_LIMIT = 128u << 10;
inline constexpr std::size_t FLASH_FILE_LIMIT = 4u << 20;

// File helpers shared by the builders. read_file refuses a file of more than limit bytes
// with a message that names the option.
std::vector<uint8_t> read_file(const std::string& name, std::size_t limit, const char* option);
bool file_exists(const std::string& name);

}  // namespace vorpelt::simhost
