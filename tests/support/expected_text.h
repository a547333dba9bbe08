// SPDX-License-Identifier: MIT
// Expected console text of whole runs, put together from the program's own strings.
#pragma once

#include <string>

namespace vorpelt::testing {

// The analysis of a header as sim::make_rom builds it by default (licensee 0x01,
// non-Japanese, no colour or Super Game Boy flag). type, rom and ram are the values of
// their lines, as "1(ROM+MBC1)"; clock is the whole clock line when the type has one.
inline std::string header_text(const std::string& title, const std::string& type,
                               const std::string& rom, const std::string& ram,
                               const std::string& clock = "") {
    return "Game name     : " + title +
           "\n"
           "Licencee      : Nintendo\n"
           "              : Non-Japanese Game\n"
           "Cartridge type: " +
           type + "\n" + clock + "ROM size      : " + rom + "\nRAM size      : " + ram + "\n";
}

inline std::string dots(int count) {
    return std::string(static_cast<std::size_t>(count), '.');
}

// The lines of a ROM walk: verb is "Reading" or "Verify".
inline std::string rom_walk_text(const std::string& verb, int mbc_banks, int banks) {
    std::string out;
    for (int m = 0; m < mbc_banks; ++m) {
        if (mbc_banks > 1) out += verb + " MBC bank " + std::to_string(m) + "\n";
        for (int j = 0; j < banks; ++j)
            out += verb + " bank " + std::to_string(j) + "\n" + dots(64) + "\n";
    }
    return out;
}

// The lines of a RAM walk: bank_line is "Reading bank ", "Writing bank " or
// "Verify RAM bank ".
inline std::string ram_walk_text(const std::string& bank_line, int banks, int pages) {
    std::string out;
    for (int b = 0; b < banks; ++b)
        out += bank_line + std::to_string(b) + "\n" + dots(pages) + "\n";
    return out;
}

}  // namespace vorpelt::testing
