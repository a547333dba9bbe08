// SPDX-License-Identifier: MIT
// The pieces of vorpelt-check in process, on images the simulator's ROM builder makes
// (its own checksum code, not the checker's): what a file's pass finds, how datafiles
// are read, and which entry is the closest.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "check/dat_clrmamepro.h"
#include "check/dat_reader.h"
#include "check/dat_xml.h"
#include "check/match.h"
#include "check/report.h"
#include "check/rom_file.h"
#include "check/shown_text.h"
#include "check/title_evidence.h"
#include "sim/carts/rom_image.h"
#include "tests/support/memory_console.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

using check::DatRom;
using check::DumpVerdict;
using check::RomFacts;
using check::SizeVerdict;

RomFacts facts_of(const std::vector<uint8_t>& bytes) {
    TempDir dir;
    write_bytes(dir.file("rom.gb"), bytes);
    RomFacts facts;
    std::string error;
    EXPECT_TRUE(check::read_rom(dir.file("rom.gb"), facts, error)) << error;
    return facts;
}

struct LengthCase {
    const char* name;
    std::size_t length;  // the 64 KB image cut or padded with 0xFF to this
    SizeVerdict size;
    bool global_ok;
};

TEST(RomFile, LengthAgainstTheHeaderAndTheGlobalSumOverTheHeadersRom) {
    const std::vector<uint8_t> rom = sim::make_rom({.title = "SIZES", .rom_code = 1});
    const LengthCase cases[] = {
        {"exact", 0x10000, SizeVerdict::MATCHES, true},
        {"padded", 0x18000, SizeVerdict::PADDED, true},
        {"one_byte_more", 0x10001, SizeVerdict::PADDED, true},
        {"one_byte_less", 0xFFFF, SizeVerdict::CUT, false},
        {"one_bank", 0x4000, SizeVerdict::CUT, false},
    };
    for (const LengthCase& c : cases) {
        std::vector<uint8_t> bytes = rom;
        bytes.resize(c.length, 0xFF);
        const RomFacts facts = facts_of(bytes);
        EXPECT_EQ(facts.length, c.length) << c.name;
        EXPECT_EQ(facts.rom_length, 0x10000U) << c.name;
        EXPECT_EQ(facts.size(), c.size) << c.name;
        EXPECT_TRUE(facts.header_sum_ok()) << c.name;
        EXPECT_EQ(facts.global_sum_ok(), c.global_ok) << c.name;
    }
}

TEST(RomFile, ChecksumBytesAndHeaderBytesBreakTheirOwnSums) {
    const std::vector<uint8_t> rom = sim::make_rom({.title = "SUMS"});
    EXPECT_TRUE(facts_of(rom).header_sum_ok());
    EXPECT_TRUE(facts_of(rom).global_sum_ok());

    // The global sum leaves out its own bytes: damaging them changes only what is stored.
    std::vector<uint8_t> stored = rom;
    stored[0x14F] ^= 0xFF;
    const RomFacts damaged = facts_of(stored);
    EXPECT_FALSE(damaged.global_sum_ok());
    EXPECT_EQ(damaged.global_sum_computed, facts_of(rom).global_sum_computed);
    EXPECT_TRUE(damaged.header_sum_ok());

    // A header byte inside 0134-014C breaks the header sum, and the global sum with it.
    std::vector<uint8_t> title = rom;
    title[0x134] ^= 0x01;
    EXPECT_FALSE(facts_of(title).header_sum_ok());
    EXPECT_FALSE(facts_of(title).global_sum_ok());
    // 014D itself is outside its own sum, and the bytes before 0134 too.
    std::vector<uint8_t> logo = rom;
    logo[0x104] ^= 0x01;
    EXPECT_TRUE(facts_of(logo).header_sum_ok());
}

TEST(RomFile, ShortFilesAndUnknownSizeCodes) {
    // Shorter than the header: the missing bytes read 0xFF, as the programs read them, and
    // the size code with them is beyond the table.
    const RomFacts stub = facts_of(std::vector<uint8_t>(0x140, 0x00));
    EXPECT_EQ(stub.header.bytes[0x4F], 0xFF);
    EXPECT_EQ(stub.header.bytes[0x3F], 0x00);
    EXPECT_EQ(stub.size(), SizeVerdict::UNKNOWN);
    EXPECT_EQ(stub.global_sum_stored, 0xFFFF);

    const RomFacts empty = facts_of({});
    EXPECT_EQ(empty.length, 0U);
    EXPECT_EQ(empty.digests.crc32, "00000000");
    EXPECT_EQ(empty.digests.md5, "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(empty.digests.sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(empty.digests.sha256,
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    // A size code beyond the table: the whole file is summed and the size is unknown.
    std::vector<uint8_t> odd = sim::make_rom({.title = "ODD"});
    odd[0x148] = 0x52;
    sim::fix_checksums(odd);
    const RomFacts facts = facts_of(odd);
    EXPECT_EQ(facts.size(), SizeVerdict::UNKNOWN);
    EXPECT_TRUE(facts.global_sum_ok());
    EXPECT_TRUE(check::passes(facts, nullptr)) << "an unknown size is no fault of the file";
}

TEST(Report, ShowsTheHeaderAsTheProgramsDoWithoutAClockLine) {
    std::vector<uint8_t> rom =
        sim::make_rom({.title = "CLOCK", .cart_type = 0x10, .rom_code = 0, .ram_code = 3});
    const RomFacts facts = facts_of(rom);
    MemoryConsole out;
    check::print_report(out.console(), facts, nullptr);
    const std::string text = out.text();
    EXPECT_NE(text.find("Game name     : CLOCK\n"
                        "Licencee      : Nintendo\n"
                        "              : Non-Japanese Game\n"
                        "Cartridge type: 16(ROM+MBC3(Timer)+SRAM(Battery))\n"
                        "ROM size      : 0(32 kB)\n"
                        "RAM size      : 3(32 kB)\n"
                        "Logo          : "),
              std::string::npos)
        << text;
}

const char* const GOOD_DAT = R"dat(<?xml version="1.0"?>
<datafile>
  <header><name>x</name></header>
  <machine name="Upper (World)">
    <rom name="upper.gb" size="32768" crc="00ABCDEF" SHA1="ignored" md5="0123456789ABCDEF0123456789ABCDEF"/>
  </machine>
  <game name="Short crc">
    <rom name="short.gb" size="16" crc="abc"/>
    <rom name="missing.gb" size="16" status="nodump"/>
    <rom name="bad.gb" size="16" sha256="aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" status="baddump"/>
  </game>
</datafile>
)dat";

TEST(DatReader, ReadsGamesAndMachinesWithTheirHashesInLowerCase) {
    std::vector<DatRom> roms(1);  // whatever is there stays
    std::string error;
    ASSERT_TRUE(check::parse_dat(GOOD_DAT, "x.dat", roms, error)) << error;
    ASSERT_EQ(roms.size(), 4U) << "the nodump rom has nothing to compare";
    EXPECT_EQ(roms[1].game, "Upper (World)");
    EXPECT_EQ(roms[1].file_name, "upper.gb");
    EXPECT_EQ(roms[1].size, 32768U);
    EXPECT_EQ(roms[1].crc32, "00abcdef");
    EXPECT_EQ(roms[1].md5, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(roms[1].sha1, "") << "attribute names are case-sensitive";
    EXPECT_EQ(roms[2].crc32, "00000abc") << "a CRC may drop its leading zeros";
    EXPECT_FALSE(roms[2].known_bad);
    EXPECT_EQ(roms[3].file_name, "bad.gb");
    EXPECT_TRUE(roms[3].known_bad);

    // A faulty datafile adds nothing, also when its fault comes after good entries.
    const std::string faulty = std::string(GOOD_DAT).replace(
        std::string(GOOD_DAT).find("size=\"16\" crc"), 9, "size=\"-1\"");
    EXPECT_FALSE(check::parse_dat(faulty, "x.dat", roms, error));
    EXPECT_EQ(error, "line 8: rom short.gb has a size that is not a number: -1");
    EXPECT_EQ(roms.size(), 4U);
}

const char* const CLRMAMEPRO_DAT = R"dat(clrmamepro (
	name "Nintendo - Game Boy"
	description "Nintendo - Game Boy"
	version 20240101-000000
)

game (
	name "Tetris (World) (Rev 1)"
	description "Tetris (World) (Rev 1)"
	rom ( name "Tetris (World) (Rev 1).gb" size 32768 crc 46DF91AD md5 982ed5d2b12a0377eb14bcdc4123744e sha1 74591cc9501af93873f9a5d3eb12da12c0723bbc )
)

game ( name Two disk ( name "x" sha1 0 ) rom ( name a.gb size 16 crc 1 flags baddump ) rom ( name b.gb size 16 status nodump ) rom ( name c.gb size 32 sha256 AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA ) )
resource ( name "other" rom ( name x size x ) )
)dat";

TEST(DatReader, ReadsTheClrMameProTextFormWithItsHeader) {
    std::vector<DatRom> roms;
    std::string error;
    ASSERT_TRUE(check::parse_dat(CLRMAMEPRO_DAT, "gb.dat", roms, error)) << error;
    ASSERT_EQ(roms.size(), 3U) << "the nodump rom and the resource block are left out";
    EXPECT_EQ(roms[0].game, "Tetris (World) (Rev 1)");
    EXPECT_EQ(roms[0].file_name, "Tetris (World) (Rev 1).gb");
    EXPECT_EQ(roms[0].size, 32768U);
    EXPECT_EQ(roms[0].crc32, "46df91ad");
    EXPECT_EQ(roms[0].sha1, "74591cc9501af93873f9a5d3eb12da12c0723bbc");
    EXPECT_EQ(roms[0].source->name, "Nintendo - Game Boy");
    EXPECT_EQ(roms[0].source->version, "20240101-000000");
    EXPECT_EQ(roms[1].game, "Two");
    EXPECT_EQ(roms[1].crc32, "00000001");
    EXPECT_TRUE(roms[1].known_bad);
    EXPECT_EQ(roms[2].file_name, "c.gb");
    EXPECT_EQ(roms[2].sha256, std::string(64, 'a'));

    // A header without a name, or none at all: the file's name names the database.
    roms.clear();
    ASSERT_TRUE(
        check::parse_dat("game ( name G rom ( name g.gb size 1 crc 0 ) )", "gb.dat", roms, error))
        << error;
    EXPECT_EQ(roms[0].source->name, "gb.dat");
    EXPECT_EQ(roms[0].source->version, "");
    roms.clear();
    ASSERT_TRUE(check::parse_dat(R"(<datafile><header><name>N</name><version>7</version></header>
<game name="G"><rom name="g.gb" size="1" crc="0"/></game></datafile>)",
                                 "gb.dat", roms, error))
        << error;
    EXPECT_EQ(roms[0].source->name, "N");
    EXPECT_EQ(roms[0].source->version, "7");
}

TEST(DatReader, AFaultyClrMameProFileSaysWhereAndAddsNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"game ( name G\nrom ( name g.gb size 1 crc 0 )\n",
         "line 1: a block opened here is never closed"},
        {"game ( name \"G\nrom ( )", "line 1: a quoted name without its closing quote"},
        {"game ( name G\n rom ( name g.gb crc 0 ) )", "line 2: rom g.gb has no size"},
        {"game ( name G rom ( name g.gb size 1 ) )",
         "line 1: rom g.gb has no crc, md5, sha1 or sha256"},
        {"game ( name G rom ( size 1 crc 0 ) )", "line 1: rom without a name"},
        {"game ( name G rom ( name g.gb size 1 crc xyz ) )",
         "line 1: rom g.gb has a crc that is not a hash: xyz"},
        {"game ( name G rom ( name g.gb size 1k crc 0 ) )",
         "line 1: rom g.gb has a size that is not a number: 1k"},
        {"game ( rom ( name g.gb size 1 crc 0 ) )", "line 1: game without a name"},
        {"game ( name G rom ( name g.gb size 1 crc 0 ) ) \n)",
         "line 2: not a block: a name and '(' were expected"},
        {"game ( name )", "line 1: name without its value"},
        {"clrmamepro ( name x )", "line 1: the DAT lists no rom"},
        {"just words",
         "neither a Logiqx XML datafile (<datafile>) nor a ClrMamePro DAT "
         "(clrmamepro ( ... )), the forms it reads"},
        {"", "neither a Logiqx XML datafile"},
    };
    for (const Case& c : cases) {
        std::vector<DatRom> roms(1);
        std::string error;
        EXPECT_FALSE(check::parse_dat(c.text, "x.dat", roms, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << c.text << "\n" << error;
        EXPECT_EQ(roms.size(), 1U) << c.text;
    }
}

TEST(ShownText, ControlCharactersAreMaskedAndJsonKeepsTheBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
        std::string json;  // the JSON string's characters, as UTF-8
    };
    const Case cases[] = {
        {"ascii", "Tetris (World)", "Tetris (World)", "Tetris (World)"},
        {"c0_and_del", "a\x1b[8m\x07\n\x7f", "a?[8m???", "a\x1b[8m\x07\n\x7f"},
        {"c1_byte",
         "a\x9b"
         "0m",
         "a?0m",
         "a\xc2\x9b"
         "0m"},
        {"c1_utf8",
         "a\xc2\x9b"
         "0m",
         "a?0m",
         "a\xc2\x9b"
         "0m"},
        {"utf8_kept", "Pok\xc3\xa9mon \xe3\x81\x82", "Pok\xc3\xa9mon \xe3\x81\x82",
         "Pok\xc3\xa9mon \xe3\x81\x82"},
        {"latin1_byte", "caf\xe9", "caf\xe9", "caf\xc3\xa9"},
        {"overlong", "\xc0\x80", "\xc0?", "\xc3\x80\xc2\x80"},
        {"cut_sequence", "\xe3\x81", "\xe3?", "\xc3\xa3\xc2\x81"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check::shown(c.text), c.shown) << c.name;
        EXPECT_EQ(check::json_text(c.text), c.json) << c.name;
    }
    // A title is bytes: every one of them is a character of its value, 0x80 as U+0080.
    EXPECT_EQ(check::json_bytes("AB\x80\xc3\xa9"), "AB\xc2\x80\xc3\x83\xc2\xa9");
    // Written out, nothing but ASCII is left, and the escapes give the characters back.
    const std::string document =
        check::json_document(nlohmann::ordered_json{{"t", check::json_bytes("\x1b\x7f\x9b\x80")}});
    EXPECT_NE(document.find(R"("\u001b\u007f\u009b\u0080")"), std::string::npos) << document;
}

// What a database gives, read as it comes in pieces of any size, each in the bytes of
// the one before (as a file is read into one buffer), is what it gives read whole: the
// roms and, for a fault, its line.
TEST(DatReader, PiecesOfAnySizeGiveWhatTheWholeGives) {
    const auto as_whole = [](std::string_view text, std::string& error) {
        std::vector<DatRom> roms;
        if (!check::parse_dat(text, "x.dat", roms, error)) roms.clear();
        return roms;
    };
    const auto in_pieces = [](std::string_view text, std::size_t size, std::string& error) {
        std::string buffer(size, '\0');
        std::size_t at = 0;
        check::TextStream stream([&](std::string_view& piece, std::string&) {
            const std::size_t taken = std::min(size, text.size() - at);
            std::fill(buffer.begin(), buffer.end(), '#');  // the bytes before are gone
            std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), taken, buffer.begin());
            at += taken;
            piece = std::string_view(buffer).substr(0, taken);
            return true;
        });
        check::DatRoms kept;
        const bool parsed = text.starts_with("<")
                                ? check::parse_xml(stream, "x.dat", kept, error)
                                : check::parse_clrmamepro(stream, "x.dat", kept, error);
        std::vector<DatRom> roms;
        for (std::size_t i = 0; parsed && i < kept.size(); ++i)
            roms.push_back(kept[i]);
        return roms;
    };
    const std::string texts[] = {
        GOOD_DAT,
        CLRMAMEPRO_DAT,
        std::string(GOOD_DAT).replace(std::string(GOOD_DAT).find("size=\"16\" crc"), 9,
                                      "size=\"-1\""),
        "game ( name \"G\nH\" rom ( name \"g\n.gb\" size 1 crc 0 ) )\n\ngame ( name G\n",
    };
    for (const std::string& text : texts) {
        std::string whole_error;
        const std::vector<DatRom> whole = as_whole(text, whole_error);
        for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
            std::string error;
            const std::vector<DatRom> pieces = in_pieces(text, size, error);
            EXPECT_EQ(error, whole_error) << size << "\n" << text;
            ASSERT_EQ(pieces.size(), whole.size()) << size << "\n" << text;
            for (std::size_t i = 0; i < whole.size(); ++i) {
                const auto fields = [](const DatRom& rom) {
                    return std::tie(rom.game, rom.file_name, rom.size, rom.crc32, rom.md5, rom.sha1,
                                    rom.sha256, rom.known_bad, rom.source->name,
                                    rom.source->version);
                };
                EXPECT_EQ(fields(pieces[i]), fields(whole[i])) << size << " " << i;
            }
        }
    }
}

// The roms keep their names in blocks: a name longer than a block, names that fill one
// to its end, and a database taken back all leave every kept name as it was given.
TEST(DatRoms, EveryNameIsKeptAsGivenAcrossBlocksAndTakingBack) {
    check::DatRoms roms;
    const uint32_t source = roms.add_source({"db", ""});
    check::RomHashes hashes;
    hashes.given = 1;
    std::vector<std::string> names;
    const auto add = [&](std::string name) {
        roms.add_game("G" + name.substr(0, 3));
        roms.add(source, name, name.size(), hashes, false);
        names.push_back(std::move(name));
    };
    add("first.gb");
    add(std::string(std::size_t{5} << 19, 'L'));  // two and a half blocks
    add("after.gb");
    const check::DatRoms::Mark mark = roms.mark();
    add(std::string(std::size_t{3} << 19, 'T'));
    add("taken back.gb");
    roms.back_to(mark);
    names.resize(3);
    for (int i = 0; i < 20000; ++i)  // three blocks of names, two of roms
        add(std::string(150 + static_cast<std::size_t>(i % 7), static_cast<char>('a' + i % 26)));
    add(std::string(std::size_t{3} << 20, 'M'));
    add("last.gb");
    ASSERT_EQ(roms.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(roms.file_name(i), names[i]) << i;
        ASSERT_EQ(roms.game(i), "G" + names[i].substr(0, 3)) << i;
        ASSERT_EQ(roms.rom_size(i), names[i].size()) << i;
    }
}

TEST(DatReader, HashesOfTheWrongLengthAreRefused) {
    const char* const values[] = {"123456789", "", "0123456789abcdef0123456789abcde",
                                  "0123456789abcdef0123456789abcdef0", "g123"};
    const char* const attributes[] = {"crc", "crc", "md5", "md5", "crc"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::string text =
            std::string(R"(<datafile><game name="a"><rom name="a" size="1" )") + attributes[i] +
            "=\"" + values[i] + "\"/></game></datafile>";
        std::vector<DatRom> roms;
        std::string error;
        EXPECT_FALSE(check::parse_dat(text, "x.dat", roms, error)) << values[i];
        EXPECT_NE(error.find("that is not a hash"), std::string::npos) << error;
    }
}

// A header with these title bytes (zero after them) and colour flag; the 16th byte of a
// title is the flag's.
CartHeader header_titled(std::string_view title, uint8_t colour_flag) {
    CartHeader header;
    header.bytes[CartHeader::CGB_FLAG] = colour_flag;
    std::copy(title.begin(), title.end(), header.bytes.begin() + CartHeader::GAME_NAME);
    return header;
}

TEST(Titles, ATitleNamesAGameUpToAWordsEndOrTheEndOfItsField) {
    struct Case {
        const char* title;
        uint8_t colour_flag;
        const char* database;
        bool match;
    };
    const Case cases[] = {
        {"TETRIS", 0x00, "Tetris (World) (Rev 1)", true},
        {"POKEMON RED", 0x00, "Pokemon - Red Version (USA, Europe)", true},
        {"CPU_INSTRS", 0x00, "cpu_instrs (test ROM)", true},
        {"TETRIS", 0x00, "Tetris 2 (USA)", true},
        {"QIX", 0x00, "Qix (World)", true},
        {"TETRIS DX", 0x00, "Tetris (World)", false},
        {"WORLD", 0x00, "Tetris (World)", false},
        {"ZELDA", 0x00, "[BIOS] Zelda", false},
        {"", 0x00, "Anything", false},
        {"--", 0x00, "Anything", false},
        // A title that ends inside a word of the name is a different word.
        {"ALLEY", 0x00, "Alleyway (World)", false},
        {"TETRIS", 0x00, "Tetrisphere", false},
        {"TETRIS          ", 0x00, "Tetrisphere", false},  // padded to the field's end
        // Too short to tell games apart, whole name or not.
        {"A", 0x00, "Alleyway (World)", false},
        {"A", 0x00, "A (Homebrew)", false},
        {"F1", 0x00, "F1 Race (World)", false},
        // The field cut the title: the cut may fall inside a word.
        {"MYSTERIOUSDUNGEO", 0x00, "Mysterious Dungeon (Japan)", true},
        {"MYSTERIOUSDUNGE", 0x80, "Mysterious Dungeon (Japan)", true},
        {"MYSTERIOUSDUNGE", 0x00, "Mysterious Dungeon (Japan)", false},
        {"MYSTERIOUSDUNG", 0xC0, "Mysterious Dungeon (Japan)", false},
        // A colour game's 11 bytes before a manufacturer code, and only before one.
        {"MYSTERIOUSDAXYE", 0xC0, "Mysterious Dungeon (Japan)", true},
        {"MYSTERIOUSDaxye", 0xC0, "Mysterious Dungeon (Japan)", false},
        {"MYSTERIOUSDAXYE", 0x00, "Mysterious Dungeon (Japan)", false},
        {"MYSTERIOUS AXYE", 0x80, "Mysterious Island (USA)", true},
        {"MYSTERIOUS AXYE", 0x80, "Mysteriously (USA)", false},
    };
    for (const Case& c : cases) {
        const check::TitleEvidence title(header_titled(c.title, c.colour_flag));
        EXPECT_EQ(title.matches(c.database), c.match)
            << c.title << " " << int{c.colour_flag} << " / " << c.database;
    }
    EXPECT_FALSE(check::TitleEvidence().matches("Anything"));
}

DatRom entry(const char* game, uint64_t size, const char* crc) {
    DatRom rom;
    rom.game = game;
    rom.file_name = std::string(game) + ".gb";
    rom.size = size;
    rom.crc32 = crc;
    return rom;
}

TEST(Match, ASizeAloneIsNoEvidenceOfTheSameGame) {
    const RomFacts facts = facts_of(sim::make_rom({.title = "ALPHA"}));
    const std::vector<DatRom> only_size{entry("Other", 32768, "11111111"),
                                        entry("Second other", 32768, "22222222"),
                                        entry("Third", 65536, "33333333")};
    check::Match match = check::match_rom(facts, only_size);
    EXPECT_EQ(match.verdict, DumpVerdict::UNKNOWN);
    EXPECT_FALSE(match.entry);
    EXPECT_EQ(match.same_size, 2U);
    MemoryConsole out;
    check::print_report(out.console(), facts, &match);
    EXPECT_TRUE(out.text().ends_with(
        "Verdict       : not in the database\n"
        "              : 2 entries have its size, but none its title, a hash or its name\n"))
        << out.text();

    // The same file name is evidence, case aside; the first of equals stays.
    RomFacts named = facts;
    named.file_name = "OTHER.GB";
    match = check::match_rom(named, only_size);
    EXPECT_EQ(match.verdict, DumpVerdict::BAD);
    EXPECT_EQ(match.entry->game, "Other");
    EXPECT_EQ(match.same_size, 0U);
    named.file_name = "Other.gbc";
    EXPECT_EQ(check::match_rom(named, only_size).verdict, DumpVerdict::UNKNOWN);

    // A file with no header has no title to match by.
    RomFacts stub = facts_of(std::vector<uint8_t>(0x100, 0x00));
    EXPECT_EQ(check::match_rom(stub, {entry("Anything", 0x100, "11111111")}).verdict,
              DumpVerdict::UNKNOWN);
}

TEST(Match, TheClosestIsRankedByTitleThenEqualHashesThenSize) {
    const RomFacts facts = facts_of(sim::make_rom({.title = "ALPHA"}));
    const std::string crc = facts.digests.crc32;
    check::Match match;

    const std::vector<DatRom> ranked{entry("Other", 32768, "11111111"),
                                     entry("Same crc", 16384, crc.c_str()),
                                     entry("Alpha (World)", 65536, "33333333")};
    match = check::match_rom(facts, ranked);
    EXPECT_EQ(match.verdict, DumpVerdict::BAD);
    EXPECT_EQ(match.entry->game, "Alpha (World)");
    ASSERT_EQ(match.differences.size(), 2U);
    EXPECT_STREQ(match.differences[0].field, "size");
    EXPECT_EQ(match.differences[0].file, "32768");
    EXPECT_EQ(match.differences[0].database, "65536");
    EXPECT_STREQ(match.differences[1].field, "CRC32");
    EXPECT_EQ(match.differences[1].file, crc);

    // Without the title, a hash equal counts for more than a size.
    match = check::match_rom(facts, {ranked.begin(), ranked.begin() + 2});
    EXPECT_EQ(match.entry->game, "Same crc");

    EXPECT_EQ(check::match_rom(facts, {entry("Other", 1, "11111111")}).verdict,
              DumpVerdict::UNKNOWN);
    EXPECT_EQ(check::match_rom(facts, check::DatRoms()).verdict, DumpVerdict::UNKNOWN);
}

TEST(Match, AGoodMatchNeedsTheSizeAndEveryGivenHash) {
    const RomFacts facts = facts_of(sim::make_rom({.title = "BETA"}));
    DatRom good = entry("Beta", facts.length, facts.digests.crc32.c_str());
    good.sha256 = facts.digests.sha256;
    DatRom wrong_md5 = good;
    wrong_md5.md5 = std::string(32, '0');
    DatRom wrong_size = good;
    wrong_size.size = facts.length + 1;

    check::Match match = check::match_rom(facts, {wrong_md5, wrong_size, good});
    EXPECT_EQ(match.verdict, DumpVerdict::GOOD);
    EXPECT_EQ(match.entry->md5, "");
    EXPECT_EQ(match.entry->size, facts.length);
    EXPECT_TRUE(check::passes(facts, &match));

    match = check::match_rom(facts, {wrong_md5});
    EXPECT_EQ(match.verdict, DumpVerdict::BAD);
    ASSERT_EQ(match.differences.size(), 1U);
    EXPECT_STREQ(match.differences[0].field, "MD5");
    EXPECT_FALSE(check::passes(facts, &match));

    // The database's own word that this dump is bad stands, with its line in the report.
    DatRom known_bad = good;
    known_bad.known_bad = true;
    match = check::match_rom(facts, {known_bad});
    EXPECT_EQ(match.verdict, DumpVerdict::BAD);
    EXPECT_TRUE(match.differences.empty());
    MemoryConsole out;
    check::print_report(out.console(), facts, &match);
    EXPECT_TRUE(
        out.text().ends_with("Verdict       : bad dump, closest: Beta\n"
                             "              : the database lists this dump as bad\n"))
        << out.text();
}

TEST(Report, ControlCharactersOfADatafileNameNeverReachTheTerminal) {
    const RomFacts facts = facts_of(sim::make_rom({.title = "GAMMA"}));
    DatRom rom = entry("Gamma\x1b]0;owned\x07\n World\x7f\xc2\x9b\x9b\xc3\xa9", facts.length,
                       facts.digests.crc32.c_str());
    rom.source = std::make_shared<const check::DatSource>(check::DatSource{"Dat\x1b[8m", "1\x9b"});
    const check::Match match = check::match_rom(facts, {rom});
    MemoryConsole out;
    check::print_report(out.console(), facts, &match);
    // C1 controls as UTF-8 characters and as bytes; other UTF-8 (\xc3\xa9) stays.
    EXPECT_TRUE(
        out.text().ends_with("Verdict       : good dump: Gamma?]0;owned?? World???\xc3\xa9\n"
                             "              : from Dat?[8m, version 1?\n"
                             "              : named Gamma?]0;owned?? World???\xc3\xa9.gb in the "
                             "database\n"))
        << out.text();
}

}  // namespace
}  // namespace vorpelt::testing
