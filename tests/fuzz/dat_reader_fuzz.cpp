// SPDX-License-Identifier: MIT
// The datafile reader on arbitrary text, then the matching and both reports over what it
// accepted. A refused datafile adds nothing and says why; an accepted one gives only
// roms with a name, a size and well-formed hashes, which any file can be matched against
// and reported on, whatever bytes the names hold.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/dat_reader.h"
#include "check/match.h"
#include "check/report.h"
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

// A file that some entries resemble: the title and size of the first accepted rom.
vorpelt::check::RomFacts facts_like(const vorpelt::check::DatRom& rom) {
    vorpelt::check::RomFacts facts;
    facts.path = "fuzz.gb";
    facts.header.bytes.fill(0);
    for (std::size_t i = 0; i < rom.game.size() && i < vorpelt::CartHeader::GAME_NAME_LENGTH; ++i) {
        facts.header.bytes[vorpelt::CartHeader::GAME_NAME + i] = static_cast<uint8_t>(rom.game[i]);
    }
    facts.length = rom.size;
    facts.digests.crc32 = rom.crc32.empty() ? "00000000" : rom.crc32;
    return facts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<vorpelt::check::DatRom> roms(1);
    std::string error;
    if (!vorpelt::check::parse_dat(text, roms, error)) {
        if (roms.size() != 1) vorpelt::fuzz::fail("a refused datafile added roms");
        if (error.rfind("line ", 0) != 0) vorpelt::fuzz::fail("a refusal without its line");
        return 0;
    }
    roms.erase(roms.begin());
    if (roms.empty()) vorpelt::fuzz::fail("an accepted datafile without a rom");
    for (const vorpelt::check::DatRom& rom : roms)
        check_rom(rom);

    const vorpelt::check::RomFacts facts = facts_like(roms.front());
    const vorpelt::check::Match match = vorpelt::check::match_rom(facts, roms);
    if (match.verdict == vorpelt::check::DumpVerdict::UNKNOWN) {
        vorpelt::fuzz::fail("a file of an entry's size is not even close to it");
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
