// SPDX-License-Identifier: MIT
#include "check/report.h"

#include "cartinfo/code_tables.h"
#include "cartinfo/licensees.h"
#include "cartinfo/print_header.h"
#include "check/shown_text.h"

namespace vorpelt::check {
namespace {

using Json = nlohmann::ordered_json;

const char* size_word(SizeVerdict size) {
    switch (size) {
        case SizeVerdict::MATCHES:
            return "matches";
        case SizeVerdict::PADDED:
            return "padded";
        case SizeVerdict::OVERDUMP:
            return "overdump";
        case SizeVerdict::LONGER:
            return "longer";
        case SizeVerdict::CUT:
            return "cut";
        case SizeVerdict::UNKNOWN:
            break;
    }
    return "unknown";
}

const char* verdict_word(DumpVerdict verdict) {
    switch (verdict) {
        case DumpVerdict::GOOD:
            return "good";
        case DumpVerdict::BAD:
            return "bad";
        case DumpVerdict::UNKNOWN:
            break;
    }
    return "unknown";
}

unsigned long long ull(uint64_t value) {
    return static_cast<unsigned long long>(value);
}

void print_checksums(Console& console, const RomFacts& facts) {
    if (facts.header_sum_ok()) {
        console.print("Header check  : ok (0x%02X)\n", facts.header_sum_stored);
    } else {
        console.print("Header check  : wrong (0x%02X in the header, 0x%02X computed)\n",
                      facts.header_sum_stored, facts.header_sum_computed);
    }
    if (facts.global_sum_ok()) {
        console.print("Global check  : ok (0x%04X)\n", facts.global_sum_stored);
    } else {
        console.print("Global check  : wrong (0x%04X in the header, 0x%04X computed)\n",
                      facts.global_sum_stored, facts.global_sum_computed);
    }
}

void print_length(Console& console, const RomFacts& facts) {
    switch (facts.size()) {
        case SizeVerdict::MATCHES:
            console.print("File length   : %llu bytes, as the header says\n", ull(facts.length));
            return;
        case SizeVerdict::OVERDUMP:
            console.print(
                "File length   : %llu bytes, overdump: the header's %llu bytes %llu times\n",
                ull(facts.length), ull(facts.rom_length), ull(facts.copies));
            return;
        case SizeVerdict::PADDED:
        case SizeVerdict::LONGER:
        case SizeVerdict::CUT:
            console.print("File length   : %llu bytes, %s: the header says %llu\n",
                          ull(facts.length), size_word(facts.size()), ull(facts.rom_length));
            return;
        case SizeVerdict::UNKNOWN:
            break;
    }
    console.print("File length   : %llu bytes, the header's ROM size is unknown\n",
                  ull(facts.length));
}

// The header as print_header shows it, with the title's control bytes as '?': a byte
// for a byte, so that the title keeps its length and its end.
CartHeader shown_header(const CartHeader& header) {
    CartHeader shown = header;
    for (std::size_t i = 0; i < CartHeader::GAME_NAME_LENGTH; ++i) {
        uint8_t& byte = shown.bytes[CartHeader::GAME_NAME + i];
        if ((byte != 0 && byte < 0x20) || (byte >= 0x7F && byte <= 0x9F)) byte = '?';
    }
    return shown;
}

void print_source(Console& console, const DatRom& entry) {
    if (!entry.source) return;
    if (entry.source->version.empty()) {
        console.print("              : from %s\n", shown(entry.source->name).c_str());
    } else {
        console.print("              : from %s, version %s\n", shown(entry.source->name).c_str(),
                      shown(entry.source->version).c_str());
    }
}

void print_logo(Console& console, const CartHeader& header) {
    const std::size_t differing = logo_bytes_differing(header);
    if (differing == 0) {
        console.print("Logo          : right\n");
    } else {
        console.print("Logo          : wrong: %zu byte%s\n", differing,
                      differing == 1 ? " differs" : "s differ");
    }
}

// "title, CRC32, file name"
std::string listed(const std::vector<const char*>& words) {
    std::string text;
    for (const char* word : words)
        text += (text.empty() ? "" : ", ") + std::string(word);
    return text;
}

void print_match(Console& console, const Match& match) {
    switch (match.verdict) {
        case DumpVerdict::GOOD:
            console.print("Verdict       : good dump: %s\n", shown(match.entry->game).c_str());
            print_source(console, *match.entry);
            if (match.other_name) {
                console.print("              : named %s in the database\n",
                              shown(match.entry->file_name).c_str());
            }
            return;
        case DumpVerdict::BAD:
            console.print("Verdict       : bad dump, closest: %s\n",
                          shown(match.entry->game).c_str());
            print_source(console, *match.entry);
            if (!match.evidence.empty()) {
                console.print("              : chosen by its %s\n", listed(match.evidence).c_str());
            }
            for (const Difference& difference : match.differences) {
                console.print("              : %s %s, database %s\n", difference.field,
                              difference.file.c_str(), difference.database.c_str());
            }
            if (match.differences.empty() && match.entry->known_bad) {
                console.print("              : the database lists this dump as bad\n");
            }
            return;
        case DumpVerdict::UNKNOWN:
            break;
    }
    console.print("Verdict       : not in the database\n");
    if (match.same_size == 0) {
        console.print("              : no entry has its size\n");
    } else if (match.same_size == 1) {
        console.print(
            "              : 1 entry has its size, but not its title, a hash or its name\n");
    } else if (match.same_size > 1) {
        console.print(
            "              : %zu entries have its size, but none its title, a hash or its name\n",
            match.same_size);
    }
}

Json header_json(const RomFacts& facts) {
    const CartHeader& header = facts.header;
    const uint16_t licensee = licensee_code_of(header);
    const char* licensee_text = licensee_name(licensee);
    const auto& b = header.bytes;
    return Json{
        {"title", json_bytes(game_title(header))},
        {"licensee_code", json_bytes(std::string{static_cast<char>(licensee >> 8),
                                                 static_cast<char>(licensee & 0xFF)})},
        {"licensee", licensee_text != nullptr ? Json(licensee_text) : Json(nullptr)},
        {"cgb_flag", b[CartHeader::CGB_FLAG]},
        {"sgb_flag", b[CartHeader::SGB_FLAG]},
        {"dest_code", b[CartHeader::DEST_CODE]},
        {"cart_type", header.cart_type()},
        {"cart_type_name", cart_type_name(header.cart_type())},
        {"rom_size", header.rom_size()},
        {"rom_kb", rom_kb_of(header.rom_size())},
        {"ram_size", header.ram_size()},
        {"ram_kb", ram_kb_of(header.ram_size())},
    };
}

// An overdump's first part, the header's size of it, against the databases.
void print_first_part(Console& console, const RomFacts& facts, const Match& first) {
    if (first.verdict == DumpVerdict::GOOD) {
        console.print(
            "              : its first %llu bytes, the header's size, are a good dump: %s\n",
            ull(facts.rom_length), shown(first.entry->game).c_str());
    } else {
        console.print(
            "              : its first %llu bytes, the header's size, are no good dump "
            "either\n",
            ull(facts.rom_length));
    }
}

Json checksum_json(unsigned stored, unsigned computed) {
    return Json{{"stored", stored}, {"computed", computed}, {"ok", stored == computed}};
}

Json words_json(const std::vector<const char*>& words) {
    Json list = Json::array();
    for (const char* word : words)
        list.push_back(word);
    return list;
}

Json first_part_json(const Match* first) {
    if (first == nullptr) return nullptr;
    return Json{{"verdict", first->verdict == DumpVerdict::GOOD ? "good" : "not good"},
                {"name", first->verdict == DumpVerdict::GOOD ? Json(json_text(first->entry->game))
                                                             : Json(nullptr)}};
}

Json match_json(const Match& match, const Match* first_part) {
    Json differences = Json::array();
    for (const Difference& difference : match.differences) {
        differences.push_back({{"field", difference.field},
                               {"file", difference.file},
                               {"database", difference.database}});
    }
    const std::optional<DatRom>& entry = match.entry;
    Json from = nullptr;
    if (entry && entry->source) {
        from = {
            {"name", json_text(entry->source->name)},
            {"version", entry->source->version.empty() ? Json(nullptr)
                                                       : Json(json_text(entry->source->version))}};
    }
    return Json{
        {"verdict", verdict_word(match.verdict)},
        {"name", entry ? Json(json_text(entry->game)) : Json(nullptr)},
        {"rom", entry ? Json(json_text(entry->file_name)) : Json(nullptr)},
        {"from", from},
        {"known_bad", entry && entry->known_bad},
        {"differences", differences},
        {"same_size", match.same_size},
        {"evidence", words_json(match.evidence)},
        {"other_name", match.other_name},
        {"first_part", first_part_json(first_part)},
    };
}

}  // namespace

void print_report(Console& console, const RomFacts& facts, const Match* match,
                  const Match* first_part) {
    console.print("File          : %s\n", shown(facts.path).c_str());
    if (facts.copier_header != 0) {
        console.print("Copier header : %llu bytes before the ROM, which is checked without them\n",
                      ull(facts.copier_header));
    }
    if (facts.has_header()) {
        // The programs' own analysis, less the clock: a file has none to read.
        CartHeader header = shown_header(facts.header);
        print_header(console, header, {});
        print_logo(console, facts.header);
        print_checksums(console, facts);
        print_length(console, facts);
    } else {
        console.print("Header        : none, the file is too short to hold one\n");
        console.print("File length   : %llu bytes\n", ull(facts.length));
    }
    console.print("CRC32         : %s\n", facts.digests.crc32.c_str());
    console.print("MD5           : %s\n", facts.digests.md5.c_str());
    console.print("SHA-1         : %s\n", facts.digests.sha1.c_str());
    console.print("SHA-256       : %s\n", facts.digests.sha256.c_str());
    if (match == nullptr) return;
    print_match(console, *match);
    if (first_part != nullptr) print_first_part(console, facts, *first_part);
    if (facts.copier_header != 0) {
        console.print(
            "              : copier header of %llu bytes: the file is not the dump as "
            "it stands\n",
            ull(facts.copier_header));
    }
}

Json json_report(const RomFacts& facts, const Match* match, const Match* first_part) {
    const bool header = facts.has_header();
    const std::size_t logo_differing = header ? logo_bytes_differing(facts.header) : 0;
    return Json{
        {"file", json_text(facts.path)},
        {"length", facts.length},
        {"copier_header", facts.copier_header},
        {"header", header ? header_json(facts) : Json(nullptr)},
        {"logo",
         header ? Json{{"ok", logo_differing == 0}, {"differing", logo_differing}} : Json(nullptr)},
        {"header_checksum", header
                                ? checksum_json(facts.header_sum_stored, facts.header_sum_computed)
                                : Json(nullptr)},
        {"global_checksum", header
                                ? checksum_json(facts.global_sum_stored, facts.global_sum_computed)
                                : Json(nullptr)},
        {"size",
         {{"rom_length", header && facts.rom_length != 0 ? Json(facts.rom_length) : Json(nullptr)},
          {"verdict", size_word(facts.size())},
          {"copies", facts.size() == SizeVerdict::OVERDUMP ? Json(facts.copies) : Json(nullptr)}}},
        {"crc32", facts.digests.crc32},
        {"md5", facts.digests.md5},
        {"sha1", facts.digests.sha1},
        {"sha256", facts.digests.sha256},
        {"database", match != nullptr ? match_json(*match, first_part) : Json(nullptr)},
        {"good", passes(facts, match)},
    };
}

Json json_error(const std::string& path, const std::string& error) {
    return Json{{"file", json_text(path)}, {"error", json_text(error)}};
}

std::string json_document(const Json& json) {
    // Every character beyond ASCII as an escape: nothing raw reaches a terminal that
    // shows the report, and the text is the same whatever its reader's encoding.
    return json.dump(2, ' ', true);
}

}  // namespace vorpelt::check
