// SPDX-License-Identifier: MIT
// Naming a ROM file against the roms of the dump databases.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "check/dat_roms.h"
#include "check/rom_file.h"

namespace vorpelt::check {

enum class DumpVerdict { GOOD, BAD, UNKNOWN };

// One field of the closest entry that the file does not match.
struct Difference {
    const char* field;  // "size", "CRC32", "MD5", "SHA-1", "SHA-256"
    std::string file;
    std::string database;
};

// What made an entry the closest: the words the report gives them.
inline constexpr const char* EVIDENCE_TITLE = "title";
inline constexpr const char* EVIDENCE_FILE_NAME = "file name";

struct Match {
    DumpVerdict verdict = DumpVerdict::UNKNOWN;
    std::optional<DatRom> entry;  // the good or the closest entry; none when unknown
    std::size_t index = 0;        // the entry's place in the roms matched against
    // GOOD: every entry (the first one too) that lists this very dump, as several
    // databases may; their places in the roms.
    std::vector<std::size_t> dumps;
    // GOOD under a file name other than the entry's own.
    bool other_name = false;
    // BAD: why the closest was chosen: EVIDENCE_TITLE, the labels of its equal hashes,
    // EVIDENCE_FILE_NAME, in that order.
    std::vector<const char*> evidence;
    std::vector<Difference> differences;
    std::size_t same_size = 0;  // when unknown: the entries that share its size, and no more
};

// GOOD: an entry of the file's size whose every given hash is the file's (the first such
// entry). BAD: otherwise the closest of the entries that show it is the same game (the
// header's title as TitleEvidence weighs it, an equal hash or the same file name; a size
// alone is no evidence), ranked by title, then equal hashes, then name, then size; a good
// match with an entry the database marks as a bad dump is BAD too. UNKNOWN: no such entry.
Match match_rom(const RomFacts& facts, const DatRoms& roms);
// The same against roms one by one.
Match match_rom(const RomFacts& facts, const std::vector<DatRom>& roms);

// The file passes: a good dump when databases were given (match), else both checksums
// hold and the length is the header's; never a file behind a copier header, which is
// not the dump as it stands.
bool passes(const RomFacts& facts, const Match* match);

}  // namespace vorpelt::check
