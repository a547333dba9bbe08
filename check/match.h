// SPDX-License-Identifier: MIT
// Naming a ROM file against the roms of the dump databases.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "check/dat_reader.h"
#include "check/rom_file.h"

namespace vorpelt::check {

enum class DumpVerdict { GOOD, BAD, UNKNOWN };

// One field of the closest entry that the file does not match.
struct Difference {
    const char* field;  // "size", "CRC32", "MD5", "SHA-1", "SHA-256"
    std::string file;
    std::string database;
};

struct Match {
    DumpVerdict verdict = DumpVerdict::UNKNOWN;
    std::optional<DatRom> entry;  // the good or the closest entry; none when unknown
    std::vector<Difference> differences;
    std::size_t same_size = 0;  // when unknown: the entries that share its size, and no more
};

// GOOD: an entry of the file's size whose every given hash is the file's (the first such
// entry). BAD: otherwise the closest of the entries that show it is the same game (the
// header's title as TitleEvidence weighs it, an equal hash or the same file name; a size
// alone is no evidence), ranked by title, then equal hashes, then name, then size; a good
// match with an entry the database marks as a bad dump is BAD too. UNKNOWN: no such entry.
Match match_rom(const RomFacts& facts, const std::vector<DatRom>& roms);

// The file passes: a good dump when databases were given (match), else both checksums
// hold and the length is not padded or cut.
bool passes(const RomFacts& facts, const Match* match);

}  // namespace vorpelt::check
