// SPDX-License-Identifier: MIT
// Dump databases in the Logiqx XML datafile format: one <game> (or <machine>) per title,
// one <rom> per file with its size and hashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorpelt::check {

struct DatRom {
    std::string game;       // the title the database gives the set
    std::string file_name;  // the rom's own name in the set
    uint64_t size = 0;
    // Lower-case hex; empty where the database gives none (at least one is given).
    std::string crc32;
    std::string md5;
    std::string sha1;
    std::string sha256;
    bool known_bad = false;  // the database's own status="baddump"
};

// Appends the roms of the datafile held in text to roms. False, with the reason and its
// line in error, for text that is not XML, not a datafile, or a rom that lacks its name,
// size or every hash; roms is then left as it was. Nothing outside text is ever read:
// no document type, no external entity, no network.
bool parse_dat(std::string_view text, std::vector<DatRom>& roms, std::string& error);

// The same for the file at path; error names the file.
bool read_dat(const std::string& path, std::vector<DatRom>& roms, std::string& error);

}  // namespace vorpelt::check
