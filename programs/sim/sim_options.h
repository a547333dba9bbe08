// SPDX-License-Identifier: MIT
// vorpelt-sim's own command line: everything before "--". What follows it is the
// deliverable's command line, passed on unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "programs/deliverables.h"
#include "sim/carts/cart_factory.h"
#include "sim/connector.h"
#include "sim/pc/sim_pc.h"

namespace vorpelt::simhost {

enum class XcMode { EPP, SPP, NONE };
enum class FaultKind { STUCK_BYTE, ERASE_FAIL, SLOW_ERASE, NEVER_READY, PULL_AFTER, PROTECTED };
// The other readings of the points the references leave open (the chip models' settings).
enum class OtherReading {
    SHARP_BIT2,
    INTEL_COUNT,
    AMD_A14,
    AUTOSELECT_COMMANDS,
    A10_UNLOCK,
    TAMA5_BEFORE_UNLOCK,
};
// The tables --list prints, for the window and for scripts.
enum class ListKind { CHIPS, MAPPERS, INTERFACES };

struct Fault {
    FaultKind kind = FaultKind::ERASE_FAIL;
    uint64_t arg = 0;
};

struct SimOptions {
    // The program that runs, with its interface: --interface names its row.
    const Deliverable* deliverable = DELIVERABLES.data();
    std::array<uint16_t, 4> lpt{0x378, 0, 0, 0};
    int attach = 1;
    std::optional<uint16_t> card_base;
    XcMode xc_mode = XcMode::EPP;
    std::string rom;
    std::optional<sim::Mapper> mapper;  // none: from the ROM's header
    std::string sram;
    std::optional<std::array<unsigned, 4>> rtc;  // hours, minutes, seconds, day
    std::string module64;
    std::string flash_chip;
    sim::Strobe we = sim::Strobe::VIN;
    int nintendo_flash = 0;
    std::string flash_image;
    // How long the --flash chip's chip erase takes (none: its data sheet's typical time).
    std::optional<uint32_t> erase_ms;
    bool no_cart = false;
    std::vector<Fault> faults;
    std::vector<OtherReading> other_readings;
    std::optional<std::string> keys;
    std::string trace;
    std::string vcd;  // empty: no waveform
    uint64_t vcd_from = 0;
    uint64_t vcd_count = 0;  // 0: every access after vcd_from
    bool vcd_lines_only = false;
    bool hw_time = false;
    // How long the machine's steps take. --io-cycle sets a port access's time; the fuzz
    // targets run on a coarser clock throughout, so that the waits of seconds take
    // thousands of cycles, not millions.
    sim::SimTiming timing;
    // Port accesses after which the run is cut, as if interrupted (0: never). No option
    // sets it either: the fuzz targets bound each run's work with it.
    uint64_t access_budget = 0;
    // The largest flash chip built, in bytes (0: every chip its own size); a larger chip
    // is built this small. No option sets it: it keeps the fuzz targets' machines small.
    uint32_t flash_bytes_cap = 0;
    bool help = false;
    bool version = false;
    std::optional<ListKind> list;  // print that table's names and end
    // argv[0] of the deliverable followed by its options.
    std::vector<std::string> program_args;
};

// Fills options from argv; on a bad line returns false with a message in error. Both
// "--name value" and "--name=value" are accepted.
bool parse_sim_options(int argc, const char* const* argv, SimOptions& options, std::string& error);

// The summary that --help prints: the synopsis, then one line for each option.
std::string sim_usage();

// What --list prints: the words --flash, --mapper or --interface take, one a line, in
// their tables' order.
std::string sim_list(ListKind kind);

}  // namespace vorpelt::simhost
