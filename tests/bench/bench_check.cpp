// SPDX-License-Identifier: MIT
// Checking a shelf of dumps against a whole database: 100 ROMs against 2,000 games, in
// each form a database comes in, and the audit of a collection's folder, 1,000 ROMs
// against 5,000 games. Every ROM is in it, so that the run ends with status 0.
#include <filesystem>
#include <string>
#include <vector>

#include "check/rom_file.h"
#include "sim/carts/rom_image.h"
#include "tests/bench/bench_support.h"

namespace vorpelt::bench {
namespace {

struct ShelfSize {
    int roms;
    int games;
};

constexpr ShelfSize SHELF{100, 2000};
constexpr ShelfSize COLLECTION{1000, 5000};
// As many games as the largest databases list: 76 MB as XML, 44 MB as text.
constexpr ShelfSize WHOLE_DATABASE{1, 250000};

struct Entry {
    std::string title;
    std::string file;
    std::size_t size;
    check::Digests digests;
};

// The ROMs in folder, and the database's entries: theirs first, then made-up games of
// the same sizes (the most the matching has to look through).
std::vector<Entry> shelf(const std::string& folder, std::vector<std::string>& args,
                         ShelfSize size = SHELF) {
    std::vector<Entry> entries;
    const std::string prefix = folder + "/";
    for (int i = 0; i < size.roms; ++i) {
        const std::string title = "GAME " + std::to_string(i);
        const std::vector<uint8_t> rom = sim::make_rom(
            {.title = title, .rom_code = static_cast<uint8_t>(i % 3), .seed = 100U + i});
        const std::string file = "game" + std::to_string(i) + ".gb";
        testing::write_bytes(prefix + file, rom);
        args.push_back(file);
        const check::RomFacts facts = check::rom_facts(
            std::string_view(reinterpret_cast<const char*>(rom.data()), rom.size()), file, file);
        entries.push_back({title + " (World)", file, rom.size(), facts.digests});
    }
    for (int i = size.roms; i < size.games; ++i) {
        check::Digests made_up{std::string(8, 'a'), std::string(32, 'b'), std::string(40, 'c'),
                               std::string(64, 'd')};
        entries.push_back({"Other " + std::to_string(i) + " (Japan)",
                           "Other " + std::to_string(i) + ".gb", std::size_t{0x8000} << (i % 3),
                           made_up});
    }
    return entries;
}

std::string logiqx(const std::vector<Entry>& entries) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<datafile>\n<header><name>Bench</name>"
        "<version>1</version></header>\n";
    for (const Entry& e : entries) {
        text += "<game name=\"" + e.title + "\"><description>" + e.title +
                "</description><rom name=\"" + e.file + "\" size=\"" + std::to_string(e.size) +
                "\" crc=\"" + e.digests.crc32 + "\" md5=\"" + e.digests.md5 + "\" sha1=\"" +
                e.digests.sha1 + "\" sha256=\"" + e.digests.sha256 + "\"/></game>\n";
    }
    return text + "</datafile>\n";
}

std::string clrmamepro(const std::vector<Entry>& entries) {
    std::string text = "clrmamepro (\n\tname \"Bench\"\n\tversion 1\n)\n";
    for (const Entry& e : entries) {
        text += "\ngame (\n\tname \"" + e.title + "\"\n\trom ( name \"" + e.file + "\" size " +
                std::to_string(e.size) + " crc " + e.digests.crc32 + " md5 " + e.digests.md5 +
                " sha1 " + e.digests.sha1 + " )\n)\n";
    }
    return text;
}

// With piped, the database comes through a pipe on standard input.
void check_shelf(benchmark::State& state, const std::string& name,
                 std::string (*form)(const std::vector<Entry>&), ShelfSize size = SHELF,
                 bool piped = false) {
    const std::string folder = scratch_folder(name);
    std::vector<std::string> args{"--dat", piped ? "-" : "games.dat"};
    const std::string text = form(shelf(folder, args, size));
    testing::write_bytes(folder + "/games.dat", std::vector<uint8_t>(text.begin(), text.end()));
    measure(state, built("vorpelt-check"), args, folder, piped ? folder + "/games.dat" : "");
}

void BM_Check100RomsAgainst2000GamesXml(benchmark::State& state) {
    check_shelf(state, "check_xml", logiqx);
}
BENCHMARK(BM_Check100RomsAgainst2000GamesXml)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Check100RomsAgainst2000GamesClrMamePro(benchmark::State& state) {
    check_shelf(state, "check_clrmamepro", clrmamepro);
}
BENCHMARK(BM_Check100RomsAgainst2000GamesClrMamePro)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One ROM against a database of 250,000 games: the peak is what the run keeps of them,
// not the text (a rom's 80 bytes with its title's place, 32 more for a SHA-256, and its
// names: 36 MB as XML, 28 MB as text), and the program's own 6 MB. About 0.45 s and a
// 41 MB peak as XML, 0.24 s and 33 MB as text, on the 15-core development machine; 327 MB
// and 142 MB while the text was held and parsed whole.
void BM_Check1RomAgainst250000GamesXml(benchmark::State& state) {
    check_shelf(state, "check_whole_xml", logiqx, WHOLE_DATABASE);
}
BENCHMARK(BM_Check1RomAgainst250000GamesXml)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same database through a pipe, as a download comes: read as it comes, it peaks as
// the file does. About 0.46 s and 41 MB on the 15-core development machine; 0.59 s and
// 189 MB while a pipe was read whole first.
void BM_Check1RomAgainst250000GamesXmlThroughAPipe(benchmark::State& state) {
    check_shelf(state, "check_piped_xml", logiqx, WHOLE_DATABASE, true);
}
BENCHMARK(BM_Check1RomAgainst250000GamesXmlThroughAPipe)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Check1RomAgainst250000GamesClrMamePro(benchmark::State& state) {
    check_shelf(state, "check_whole_clrmamepro", clrmamepro, WHOLE_DATABASE);
}
BENCHMARK(BM_Check1RomAgainst250000GamesClrMamePro)->UseManualTime()->Unit(benchmark::kMillisecond);

// The folder scanned, with the audit at the end: each ROM read once, matched against
// every entry, and each entry counted. About 265 ms and a 14 MB peak on the 15-core
// development machine (the 100 against 2,000 above: 31 ms, 8 MB).
void BM_Audit1000RomsAgainst5000Games(benchmark::State& state) {
    const std::string folder = scratch_folder("check_audit");
    const std::string roms = folder + "/roms";
    std::filesystem::create_directories(roms);
    std::vector<std::string> unused;
    const std::string text = logiqx(shelf(roms, unused, COLLECTION));
    testing::write_bytes(folder + "/games.dat", std::vector<uint8_t>(text.begin(), text.end()));
    measure(state, built("vorpelt-check"), {"--dat", "games.dat", "--audit", "roms"}, folder);
}
BENCHMARK(BM_Audit1000RomsAgainst5000Games)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorpelt::bench
