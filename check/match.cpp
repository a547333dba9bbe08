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

constexpr HashField HASH_FIELDS[] = {
    {"CRC32", &Digests::crc32, &DatRom::crc32},
    {"MD5", &Digests::md5, &DatRom::md5},
    {"SHA-1", &Digests::sha1, &DatRom::sha1},
    {"SHA-256", &Digests::sha256, &DatRom::sha256},
};

bool equal_hash(const Digests& digests, const DatRom& rom, const HashField& hash) {
    const std::string& given = rom.*hash.database;
    return !given.empty() && given == digests.*hash.file;
}

int equal_hashes(const Digests& digests, const DatRom& rom) {
    return static_cast<int>(std::ranges::count_if(
        HASH_FIELDS, [&](const HashField& hash) { return equal_hash(digests, rom, hash); }));
}

bool all_hashes_equal(const Digests& digests, const DatRom& rom) {
    return std::ranges::all_of(HASH_FIELDS, [&](const HashField& hash) {
        const std::string& given = rom.*hash.database;
        return given.empty() || given == digests.*hash.file;
    });
}

// The same file name, case aside.
bool same_name(const std::string& file, const std::string& database) {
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
                                  const DatRom& rom) {
    std::vector<const char*> found;
    if (title.matches(rom.game)) found.push_back(EVIDENCE_TITLE);
    for (const HashField& hash : HASH_FIELDS) {
        if (equal_hash(facts.digests, rom, hash)) found.push_back(hash.label);
    }
    if (same_name(facts.file_name, rom.file_name)) found.push_back(EVIDENCE_FILE_NAME);
    return found;
}

}  // namespace

Match match_rom(const RomFacts& facts, const std::vector<DatRom>& roms) {
    Match match;
    for (std::size_t i = 0; i < roms.size(); ++i) {
        const DatRom& rom = roms[i];
        if (rom.size != facts.length || !all_hashes_equal(facts.digests, rom)) continue;
        if (match.dumps.empty()) {
            match.verdict = rom.known_bad ? DumpVerdict::BAD : DumpVerdict::GOOD;
            match.entry = rom;
            match.index = i;
            match.other_name = !facts.file_name.empty() && facts.file_name != rom.file_name;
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
    const DatRom* closest = nullptr;
    for (const DatRom& rom : roms) {
        const bool same_size = rom.size == facts.length;
        const Rank rank{title.matches(rom.game), equal_hashes(facts.digests, rom),
                        same_name(facts.file_name, rom.file_name), same_size};
        if (same_size) ++match.same_size;
        // Only evidence of the same game makes a candidate; the first of equals stays.
        const bool evidence = std::get<0>(rank) || std::get<1>(rank) > 0 || std::get<2>(rank);
        if (evidence && rank > best) {
            best = rank;
            closest = &rom;
        }
    }
    if (closest != nullptr) {
        match.entry = *closest;
        match.index = static_cast<std::size_t>(closest - roms.data());
        match.verdict = DumpVerdict::BAD;
        match.evidence = evidence(facts, title, *closest);
        match.differences = differences(facts, *match.entry);
        match.same_size = 0;
    }
    return match;
}

bool passes(const RomFacts& facts, const Match* match) {
    if (facts.copier_header != 0) return false;
    if (match != nullptr) return match->verdict == DumpVerdict::GOOD;
    const SizeVerdict size = facts.size();
    return facts.has_header() && facts.header_sum_ok() && facts.global_sum_ok() &&
           (size == SizeVerdict::MATCHES || size == SizeVerdict::UNKNOWN);
}

}  // namespace vorpelt::check
