// SPDX-License-Identifier: MIT
// The command line of each deliverable: arbitrary argument vectors (any bytes, missing
// arguments, huge numbers, long names) on the simulated machine, in a scratch folder
// holding a ROM image and a save file for the options that read files.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "programs/deliverables.h"
#include "sim/carts/rom_image.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::array<std::vector<std::string>, 7>& cartridges() {
    static const std::array<std::vector<std::string>, 7> table{{
        {},  // the demo cartridge: MBC3, clock, battery RAM
        {"--rom", "a.gb"},
        {"--flash", "AM29F040"},
        {"--flash", "AM29F016B", "--we", "wr"},
        {"--nintendo-flash", "1"},
        {"--nintendo-flash", "2"},
        {"--no-cart"},
    }};
    return table;
}

const std::vector<uint8_t>& rom_image() {
    static const std::vector<uint8_t> rom = vorpelt::sim::make_rom(
        {.title = "FUZZ", .cart_type = 0x03, .rom_code = 1, .ram_code = 2, .seed = 7});
    return rom;
}

// Enough for a handful of operations in one run; more would only make runs slow.
constexpr std::size_t MAX_PROGRAM_ARGS = 12;
// The options' parsing and their first steps are what this target is for: a run is cut
// some 25 KB into a transfer (the long walks to their end are the file-input target's).
constexpr uint64_t OPTIONS_BUDGET = 250000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vorpelt::fuzz;
    if (size < 1) return 0;
    std::vector<std::string> args{
        "--interface",
        std::string(vorpelt::DELIVERABLES[(data[0] >> 3) % vorpelt::DELIVERABLES.size()].name)};
    const auto& cartridge = cartridges()[(data[0] & 7) % cartridges().size()];
    args.insert(args.end(), cartridge.begin(), cartridge.end());
    args.emplace_back("--");
    const std::vector<std::string> program = split_args(data + 1, size - 1, MAX_PROGRAM_ARGS);
    args.insert(args.end(), program.begin(), program.end());

    reset_scratch();
    write_file("a.gb", rom_image());
    write_file("a.sav", std::vector<uint8_t>(8192, 0x5A));
    const int status = run_sim(args, OPTIONS_BUDGET);
    if (status < 0 || status > 2) fail("exit status " + std::to_string(status));
    // A name the command line gave (with or without its default extension) is the user's
    // file, whatever it looks like; any other ".vorpelt-" file is a temporary one left.
    const auto named = [&program](const std::string& name) {
        return std::any_of(program.begin(), program.end(), [&name](const std::string& arg) {
            return name == arg || name == arg + ".gb" || name == arg + ".sav";
        });
    };
    const std::vector<std::string> names = scratch_names();
    if (std::any_of(names.begin(), names.end(), [&named](const std::string& name) {
            return name.rfind(".vorpelt-", 0) == 0 && !named(name);
        }))
        fail("a temporary file was left behind");
    return 0;
}
