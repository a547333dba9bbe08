// SPDX-License-Identifier: MIT
// What the whole-program tests on the five interfaces share: a small cartridge image and
// runs of vorpelt-sim on a chosen interface.
#pragma once

#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/expected_text.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {

// A 32 KB ROM-only cartridge in dir, and what -a prints for it.
inline const char* const PLAIN_TITLE = "PLAIN CART";
inline void write_plain_cart(const TempDir& dir, const std::string& name = "cart.gb") {
    write_bytes(dir.file(name),
                sim::make_rom({.title = PLAIN_TITLE, .cart_type = 0x00, .rom_code = 0, .seed = 3}));
}
inline std::string plain_analysis() {
    return header_text(PLAIN_TITLE, "0(ROM ONLY)", "0(32 kB)", "0(0 kB)");
}

// vorpelt-sim's arguments: the interface, then extra simulator options, "--" and the
// program's options.
inline std::vector<std::string> sim_args(const std::string& interface,
                                         const std::vector<std::string>& sim_options,
                                         const std::vector<std::string>& program_options) {
    std::vector<std::string> args{"--interface", interface};
    args.insert(args.end(), sim_options.begin(), sim_options.end());
    args.emplace_back("--");
    args.insert(args.end(), program_options.begin(), program_options.end());
    return args;
}

}  // namespace vorpelt::testing
