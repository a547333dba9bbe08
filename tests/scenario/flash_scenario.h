// SPDX-License-Identifier: MIT
// Helpers for flash programming runs on the simulated machine: ROM images to program,
// the flash contents afterwards, and the program's progress texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {

// A ROM image of 32 KB << rom_code with a valid header, its contents drawn from seed.
inline std::vector<uint8_t> flash_test_rom(uint8_t rom_code, uint32_t seed, uint8_t cart_type = 1) {
    sim::RomSpec spec;
    spec.title = "FLASHTEST";
    spec.cart_type = cart_type;
    spec.rom_code = rom_code;
    spec.seed = seed;
    return sim::make_rom(spec);
}

// The flash holds image at offset and nothing but erased bytes outside the images given.
struct Placed {
    uint32_t offset;
    const std::vector<uint8_t>* image;
};
inline std::vector<uint8_t> expected_flash(std::size_t size, const std::vector<Placed>& placed) {
    std::vector<uint8_t> flash(size, 0xFF);
    for (const Placed& p : placed)
        std::copy(p.image->begin(), p.image->end(), flash.begin() + p.offset);
    return flash;
}

// The bank counter as the programming walk shows it: each number overwrites the last.
inline std::string bank_counter(int banks) {
    std::string text;
    char number[16];
    for (int bank = 0; bank < banks; ++bank) {
        std::snprintf(number, sizeof number, "\b\b\b%3d", bank);
        text += number;
    }
    return text;
}

// The virtual time a run took, from vorpelt-sim's --hw-time line; -1 without one.
inline double hardware_seconds(const SimRunResult& run) {
    const std::string key = "hardware time ";
    const std::size_t at = run.err.find(key);
    return at == std::string::npos ? -1.0 : std::stod(run.err.substr(at + key.size()));
}

inline bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The index of the first difference, or -1: keeps a failing comparison of megabytes short.
inline long first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

}  // namespace vorpelt::testing
