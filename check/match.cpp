// SPDX-License-Identifier: MIT
#include "check/match.h"

#include <algorithm>
#include <tuple>

#include "check/case_aside.h"
#include "check/title_evidence.h"

namespace vorpelt::check {
namespace {

struct HashField {
    const char* label;
    std::string Digests::*file;
    std::string DatRom::*database;
};

// In the order of DAT_HASHES, as the roms keep them.
constexpr HashField HASH_FIELDS[] = {
    {"CRC32", &Digests::crc32, &DatRom::crc32},
    {"MD5", &Digests::md5, &DatRom::md5},
    {"SHA-1", &Digests::sha1, &DatRom::sha1},
    {"SHA-256", &Digests::sha256, &DatRom::sha256},
};
constexpr std::size_t HASHES = std::size(HASH_FIELDS);

int equal_hashes(const DatRoms& roms, std::size_t i, const RomHashes& file) {
    int equal = 0;
    for (std::size_t hash = 0; hash < HASHES; ++hash)
        equal += roms.same_hash(i, hash, file) ? 1 : 0;
    return equal;
}

bool all_hashes_equal(const DatRoms& roms, std::size_t i, const RomHashes& file) {
    for (std::size_t hash = 0; hash < HASHES; ++hash) {
        if (roms.given(i, hash) && !roms.same_hash(i, hash, file)) return false;
    }
    return true;
}

// The same file name, case aside.
bool same_name(const std::string& file, std::string_view database) {
    return !file.empty() && equal_case_aside(file, database);
}

std::vector<Difference> differences(const RomFacts& facts, const DatRom& rom) {
    std::vector<Difference> found;
    if (rom.size != facts.length) {
        found.push_back({"size", std::to_string(facts.length), std::to_string(rom.size)});
    }
    for (const HashField& hash : HASH_FIELDS) {
        const std::string& given = rom.*hash.database;
        if (!given.empty() && given != facts.digests.*hash.file) {
            found.push_back({hash.label, facts.digests.*hash.file, given});
        }
    }
    return found;
}

std::vector<const char*> evidence(const RomFacts& facts, const TitleEvidence& title,
                                  const DatRoms& roms, std::size_t i, const RomHashes& file) {
    std::vector<const char*> found;
    if (title.matches(roms.game(i))) found.push_back(EVIDENCE_TITLE);
    for (std::size_t hash = 0; hash < HASHES; ++hash) {
        if (roms.same_hash(i, hash, file)) found.push_back(HASH_FIELDS[hash].label);
    }
    if (same_name(facts.file_name, roms.file_name(i))) found.push_back(EVIDENCE_FILE_NAME);
    return found;
}

}  // namespace

Match match_rom(const RomFacts& facts, const DatRoms& roms) {
    Match match;
    const RomHashes file = rom_hashes(facts.digests);
    for (std::size_t i = 0; i < roms.size(); ++i) {
        if (roms.rom_size(i) != facts.length || !all_hashes_equal(roms, i, file)) continue;
        if (match.dumps.empty()) {
            match.verdict = roms.known_bad(i) ? DumpVerdict::BAD : DumpVerdict::GOOD;
            match.entry = roms[i];
            match.index = i;
            match.other_name = !facts.file_name.empty() && facts.file_name != roms.file_name(i);
        }
        match.dumps.push_back(i);
    }
    if (!match.dumps.empty()) {
        if (match.verdict != DumpVerdict::GOOD) match.dumps.clear();
        return match;
    }

    // A file with no header has no title to show for it.
    const TitleEvidence title = facts.has_header() ? TitleEvidence(facts.header) : TitleEvidence();
    using Rank = std::tuple<bool, int, bool, bool>;
    Rank best{false, 0, false, false};  // an entry that matches in nothing is no candidate
    std::optional<std::size_t> closest;
    for (std::size_t i = 0; i < roms.size(); ++i) {
        const bool same_size = roms.rom_size(i) == facts.length;
        const Rank rank{title.matches(roms.game(i)), equal_hashes(roms, i, file),
                        same_name(facts.file_name, roms.file_name(i)), same_size};
        if (same_size) ++match.same_size;
        // Only evidence of the same game makes a candidate; the first of equals stays.
        const bool evidence = std::get<0>(rank) || std::get<1>(rank) > 0 || std::get<2>(rank);
        if (evidence && rank > best) {
            best = rank;
            closest = i;
        }
    }
    if (closest) {
        match.entry = roms[*closest];
        match.index = *closest;
        match.verdict = DumpVerdict::BAD;
        match.evidence = evidence(facts, title, roms, *closest, file);
        match.differences = differences(facts, *match.entry);
        match.same_size = 0;
    }
    return match;
}

Match match_rom(const RomFacts& facts, const std::vector<DatRom>& roms) {
    DatRoms kept;
    for (const DatRom& rom : roms)
        kept.add(rom);
    return match_rom(facts, kept);
}

bool passes(const RomFacts& facts, const Match* match) {
    if (facts.copier_header != 0) return false;
    if (match != nullptr) return match->verdict == DumpVerdict::GOOD;
    const SizeVerdict size = facts.size();
    return facts.has_header() && facts.header_sum_ok() && facts.global_sum_ok() &&
           (size == SizeVerdict::MATCHES || size == SizeVerdict::UNKNOWN);
}

}  // namespace vorpelt::check
