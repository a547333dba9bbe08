// vorpelt-sim's own command line: everything before "--". What follows it is the
// deliverable's command line, passed on unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorpelt::simhost {

struct Fault {
    std::string kind;  // stuck-byte, erase-fail, never-ready, pull-after
    uint64_t arg = 0;
};

struct SimOptions {
    std::string interface = "lpt";
    std::array<uint16_t, 4> lpt{0x378, 0, 0, 0};
    int attach = 1;
    std::optional<uint16_t> card_base;
    std::string xc_mode = "epp";
    std::string rom;
    std::string mapper;  // empty: from the ROM's header
    std::string sram;
    std::optional<std::array<unsigned, 4>> rtc;  // hours, minutes, seconds, day
    std::string module64;
    std::string flash_chip;
    std::string we = "vin";
    int nintendo_flash = 0;
    std::string flash_image;
    bool no_cart = false;
    std::vector<Fault> faults;
    std::optional<std::string> keys;
    std::string trace;
    std::string vcd;  // empty: no waveform
    uint64_t vcd_from = 0;
    uint64_t vcd_count = 0;  // 0: every access after vcd_from
    bool hw_time = false;
    // argv[0] of the deliverable followed by its options.
    std::vector<std::string> program_args;
};

// Fills options from argv; on a bad line returns false with a message in error.
bool parse_sim_options(int argc, const char* const* argv, SimOptions& options, std::string& error);

extern const char* const SIM_USAGE;

}  // namespace vorpelt::simhost
