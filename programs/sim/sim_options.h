// SPDX-License-Identifier: MIT
// vorpelt-sim's own command line: everything before "--". What follows it is the
// deliverable's command line, passed on unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/carts/cart_factory.h"
#include "sim/connector.h"

namespace vorpelt::simhost {

enum class InterfaceKind { LPT, LPTB, IO48, IO56, XC };
enum class XcMode { EPP, SPP, NONE };
enum class FaultKind { STUCK_BYTE, ERASE_FAIL, NEVER_READY, PULL_AFTER };

// The word that names each kind on the command line (and, for an interface, the
// deliverable "vorpelt-" + word).
const char* interface_word(InterfaceKind kind);

struct Fault {
    FaultKind kind = FaultKind::ERASE_FAIL;
    uint64_t arg = 0;
};

struct SimOptions {
    InterfaceKind interface = InterfaceKind::LPT;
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
    bool no_cart = false;
    std::vector<Fault> faults;
    std::optional<std::string> keys;
    std::string trace;
    std::string vcd;  // empty: no waveform
    uint64_t vcd_from = 0;
    uint64_t vcd_count = 0;  // 0: every access after vcd_from
    bool vcd_lines_only = false;
    bool hw_time = false;
    bool help = false;
    bool version = false;
    // argv[0] of the deliverable followed by its options.
    std::vector<std::string> program_args;
};

// Fills options from argv; on a bad line returns false with a message in error. Both
// "--name value" and "--name=value" are accepted.
bool parse_sim_options(int argc, const char* const* argv, SimOptions& options, std::string& error);

// The summary that --help prints: the synopsis, then one line for each option.
std::string sim_usage();

}  // namespace vorpelt::simhost
