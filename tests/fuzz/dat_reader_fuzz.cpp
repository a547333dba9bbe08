// SPDX-License-Identifier: MIT
// The database reader on arbitrary bytes (Logiqx XML, ClrMamePro text, or either inside
// a zip, 7-Zip or gzip file), then the matching and both reports over what it accepted.
// A refused database adds nothing and says why; an accepted one gives only roms with a
// name, a size and well-formed hashes, which any file can be matched against and reported
// on, whatever bytes the names hold. Bytes that begin as an archive are also read as an
// archive of ROMs, every member of it checked. The bytes are also a ROM file, whose
// reshapings (a copier header, an overdump, padding) must add up to its length.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/archive.h"
#include "check/dat_reader.h"
#include "check/input.h"
#include "check/match.h"
#include "check/report.h"
#include "check/rom_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool lower_hex(const std::string& text, std::size_t digits) {
    if (text.empty()) return true;
    return text.size() == digits && std::ranges::all_of(text, [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0 || (c >= 'a' && c <= 'f');
           });
}

void check_rom(const vorpelt::check::DatRom& rom) {
    using vorpelt::fuzz::fail;
    if (rom.game.empty() || rom.file_name.empty()) fail("an accepted rom without a name");
    if (rom.crc32.empty() && rom.md5.empty() && rom.sha1.empty() && rom.sha256.empty()) {
        fail("an accepted rom without a hash");
    }
    if (!lower_hex(rom.crc32, 8) || !lower_hex(rom.md5, 32) || !lower_hex(rom.sha1, 40) ||
        !lower_hex(rom.sha256, 64)) {
        fail("an accepted hash that is not lower-case hex of its length");
    }
}

// A file that some entries resemble: the title, size and file name of the first accepted
// rom (the name alone is evidence enough, also for a file too short for a header).
vorpelt::check::RomFacts facts_like(const vorpelt::check::DatRom& rom) {
    vorpelt::check::RomFacts facts;
    facts.path = "fuzz.gb";
    facts.file_name = rom.file_name;
    facts.header.bytes.fill(0);
    for (std::size_t i = 0; i < rom.game.size() && i < vorpelt::CartHeader::GAME_NAME_LENGTH; ++i) {
        facts.header.bytes[vorpelt::CartHeader::GAME_NAME + i] = static_cast<uint8_t>(rom.game[i]);
    }
    facts.length = rom.size;
    facts.digests.crc32 = rom.crc32.empty() ? "00000000" : rom.crc32;
    return facts;
}

// Each member as the ROM it would be; a member that cannot be read says why.
void check_rom_archive(std::string_view bytes) {
    std::string error;
    const bool read = vorpelt::check::read_archive(
        bytes, "fuzz.zip", vorpelt::check::ROM_LIMIT, [](const std::string&) { return true; },
        [](vorpelt::check::Member& member) {
            if (!member.error.empty()) {
                if (!member.bytes.empty()) vorpelt::fuzz::fail("a failed member with bytes");
                return;
            }
            const vorpelt::check::RomFacts facts =
                vorpelt::check::rom_facts(member.bytes, "fuzz.zip:" + member.name, member.name);
            if (facts.copier_header + facts.length != member.bytes.size()) {
                vorpelt::fuzz::fail("a member misread");
            }
        },
        error);
    if (!read && error.empty()) vorpelt::fuzz::fail("an archive refused without a reason");
}

void check_rom_file(std::string_view bytes) {
    using vorpelt::check::SizeVerdict;
    const vorpelt::check::RomFacts facts = vorpelt::check::rom_facts(bytes, "fuzz.gb", "fuzz.gb");
    if (facts.copier_header != 0 && facts.copier_header != vorpelt::check::COPIER_HEADER) {
        vorpelt::fuzz::fail("a copier header of another size");
    }
    if (facts.copier_header + facts.length != bytes.size()) vorpelt::fuzz::fail("a ROM misread");
    const SizeVerdict size = facts.size();
    if (size == SizeVerdict::OVERDUMP && facts.copies * facts.rom_length != facts.length) {
        vorpelt::fuzz::fail("an overdump that is not the ROM over and over");
    }
    if ((size == SizeVerdict::PADDED || size == SizeVerdict::OVERDUMP ||
         size == SizeVerdict::LONGER) !=
        (facts.has_header() && facts.rom_length != 0 && facts.length > facts.rom_length)) {
        vorpelt::fuzz::fail("a longer file not told as one");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_rom_file(text);
    if (vorpelt::check::is_archive(text)) check_rom_archive(text);
    std::vector<vorpelt::check::DatRom> roms(1);
    std::string error;
    if (!vorpelt::check::read_dat_bytes(text, "fuzz.dat", roms, error)) {
        if (roms.size() != 1) vorpelt::fuzz::fail("a refused datafile added roms");
        if (!error.starts_with("DAT")) vorpelt::fuzz::fail("a refusal that names no DAT");
        return 0;
    }
    roms.erase(roms.begin());
    if (roms.empty()) vorpelt::fuzz::fail("an accepted datafile without a rom");
    for (const vorpelt::check::DatRom& rom : roms)
        check_rom(rom);

    const vorpelt::check::RomFacts facts = facts_like(roms.front());
    const vorpelt::check::Match match = vorpelt::check::match_rom(facts, roms);
    if (match.verdict == vorpelt::check::DumpVerdict::UNKNOWN) {
        vorpelt::fuzz::fail("a file of an entry's name is not even close to it");
    }
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) vorpelt::fuzz::fail("cannot open /dev/null");
    vorpelt::Console console(sink);
    vorpelt::check::print_report(console, facts, &match);
    std::fclose(sink);
    // Names may hold any bytes; the JSON must still come out.
    const std::string json =
        vorpelt::check::json_report(facts, &match)
            .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (json.empty()) vorpelt::fuzz::fail("no JSON");
    return 0;
}
