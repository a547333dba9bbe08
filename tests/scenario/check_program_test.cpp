// SPDX-License-Identifier: MIT
// vorpelt-check as its users run it: the real test ROMs named against a datafile that the
// test writes with hashes from coreutils and Python's zlib, damaged copies, malformed
// datafiles, several datafiles at once, the JSON parsed back, and its exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_roms.h"

namespace vorpelt::testing {
namespace {

const std::string& ROMS = test_roms();
const std::string CHECK = binary_dir() + "/vorpelt-check";

const char* const ROM_NAMES[] = {"cpu_instrs.gb", "mem_timing.gb",   "dmg_sound.gb",
                                 "cgb_sound.gb",  "instr_timing.gb", "02-write_timing.gb",
                                 "halt_bug.gb"};

struct Hashes {
    std::string crc32;
    std::string md5;
    std::string sha1;
};

// The first word of a tool's output.
std::string first_word(const std::string& command) {
    const CommandResult run = run_command(command);
    EXPECT_EQ(run.status, 0) << command << run.err;
    return run.out.substr(0, run.out.find_first_of(" \n"));
}

Hashes hashes_of(const std::string& path) {
    const std::string file = shell_quote(path);
    return {first_word("python3 -c 'import sys, zlib; "
                       "print(\"%08x\" % zlib.crc32(open(sys.argv[1], \"rb\").read()))' " +
                       file),
            first_word("md5sum " + file), first_word("sha1sum " + file)};
}

// The set name a test datafile gives a ROM: its file name, as the header's title mostly is.
std::string set_name(const std::string& rom) {
    return rom.substr(0, rom.rfind('.')) + " (test ROM)";
}

std::string dat_entry(const std::string& rom) {
    const std::string path = ROMS + rom;
    const Hashes hashes = hashes_of(path);
    return "  <game name=\"" + set_name(rom) + "\">\n    <description>" + set_name(rom) +
           "</description>\n    <rom name=\"" + rom + "\" size=\"" +
           std::to_string(std::filesystem::file_size(path)) + "\" crc=\"" + hashes.crc32 +
           "\" md5=\"" + hashes.md5 + "\" sha1=\"" + hashes.sha1 + "\"/>\n  </game>\n";
}

std::string datafile(const std::vector<std::string>& roms) {
    std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
        "<datafile>\n  <header><name>test ROMs</name></header>\n";
    for (const std::string& rom : roms)
        text += dat_entry(rom);
    return text + "</datafile>\n";
}

void write_text(const std::string& path, const std::string& text) {
    write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string files_of(const std::vector<std::string>& paths) {
    std::string words;
    for (const std::string& path : paths)
        words += " " + shell_quote(path);
    return words;
}

CommandResult check(const std::string& options, const std::vector<std::string>& paths) {
    return run_command(shell_quote(CHECK) + " " + options + files_of(paths));
}

std::size_t lines_of(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class CheckProgram : public ::testing::Test {
  protected:
    // Any file to check, for the cases that do not depend on what it holds.
    std::string any_file() {
        std::string path = dir.file("any.gb");
        write_bytes(path, std::vector<uint8_t>(32768, 0x5A));
        return path;
    }

    // A datafile with these ROMs, in the scratch folder.
    std::string dat(const std::string& name, const std::vector<std::string>& roms) {
        std::string path = dir.file(name);
        write_text(path, datafile(roms));
        return path;
    }

    static std::vector<std::string> all_roms() {
        return std::vector<std::string>(std::begin(ROM_NAMES), std::end(ROM_NAMES));
    }

    TempDir dir;
};

TEST_F(CheckProgram, EveryTestRomIsAGoodDumpWithItsIndependentHashes) {
    VORPELT_NEED_TEST_ROMS();
    const std::string all = dat("all.dat", all_roms());
    std::vector<std::string> paths;
    for (const char* rom : ROM_NAMES)
        paths.push_back(ROMS + rom);
    const CommandResult run = check("--dat " + shell_quote(all), paths);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    // Each file's report in the order given, each with its own hashes and verdict.
    std::size_t from = 0;
    for (const char* rom : ROM_NAMES) {
        const Hashes hashes = hashes_of(ROMS + rom);
        for (const std::string& line :
             {"File          : " + ROMS + rom + "\n", "CRC32         : " + hashes.crc32 + "\n",
              "MD5           : " + hashes.md5 + "\n", "SHA-1         : " + hashes.sha1 + "\n",
              "Verdict       : good dump: " + set_name(rom) + "\n"}) {
            const std::size_t at = run.out.find(line, from);
            ASSERT_NE(at, std::string::npos) << line << run.out.substr(from);
            from = at;
        }
    }
}

// Without a datafile the checksums and the length decide.
TEST_F(CheckProgram, WithoutADatafileTheChecksumsAndLengthDecide) {
    VORPELT_NEED_TEST_ROMS();
    const CommandResult valid = check("", {ROMS + "dmg_sound.gb"});
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    EXPECT_NE(valid.out.find("File          : " + ROMS +
                             "dmg_sound.gb\n"
                             "Game name     : DMG_SOUND\n"
                             "Licencee      : 3030 unknown\n"
                             "              : Japanese Game\n"
                             "Cartridge type: 3(ROM+MBC1+SRAM(Battery))\n"
                             "ROM size      : 1(64 kB)\n"
                             "RAM size      : 2(8 kB)\n"
                             "Logo          : right\n"
                             "Header check  : ok (0x"),
              std::string::npos)
        << valid.out;
    EXPECT_NE(valid.out.find("File length   : 65536 bytes, as the header says\n"),
              std::string::npos);
    EXPECT_EQ(valid.out.find("Verdict"), std::string::npos) << "no database, no verdict";

    // The README of the ROMs says these two carry a global checksum that does not match.
    for (const char* rom : {"cpu_instrs.gb", "mem_timing.gb"}) {
        const CommandResult wrong = check("", {ROMS + rom});
        EXPECT_EQ(wrong.status, 1) << rom;
        EXPECT_NE(wrong.out.find("Global check  : wrong (0x"), std::string::npos) << wrong.out;
        EXPECT_EQ(wrong.err, "");
    }
}

TEST_F(CheckProgram, ABrokenHeaderChecksumFailsAndShowsBothValues) {
    VORPELT_NEED_TEST_ROMS();
    std::vector<uint8_t> bytes = read_bytes(ROMS + "dmg_sound.gb");
    const uint8_t stored = bytes[0x14D];
    bytes[0x14D] = static_cast<uint8_t>(stored + 1);
    const std::string copy = dir.file("header.gb");
    write_bytes(copy, bytes);
    const CommandResult run = check("", {copy});
    EXPECT_EQ(run.status, 1);
    char line[80];
    std::snprintf(line, sizeof line,
                  "Header check  : wrong (0x%02X in the header, 0x%02X computed)\n", bytes[0x14D],
                  stored);
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
}

struct Damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>&);
    const char* length_line;  // what the length line says
    bool size_differs;
    bool global_ok;  // the global checksum, taken over the header's ROM size
};

const Damage damages[] = {
    {"one_byte_changed", [](std::vector<uint8_t>& rom) { rom[0x4000] ^= 0x01; },
     "File length   : 65536 bytes, as the header says\n", false, false},
    {"last_bank_missing",
     [](std::vector<uint8_t>& rom) { rom.erase(rom.end() - 0x4000, rom.end()); },
     "File length   : 49152 bytes, cut: the header says 65536\n", true, false},
    {"padded", [](std::vector<uint8_t>& rom) { rom.resize(rom.size() + 0x8000, 0xFF); },
     "File length   : 98304 bytes, padded: the header says 65536\n", true, true},
};

void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

class DamagedCopy : public CheckProgram, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCopy, IsABadDumpNamingTheClosestEntryAndWhatDiffers) {
    VORPELT_NEED_TEST_ROMS();
    const Damage& damage = GetParam();
    const std::string original = ROMS + "dmg_sound.gb";
    std::vector<uint8_t> bytes = read_bytes(original);
    damage.apply(bytes);
    const std::string copy = dir.file("copy.gb");
    write_bytes(copy, bytes);

    const std::string db = dat("all.dat", all_roms());
    const CommandResult run = check("--dat " + shell_quote(db), {copy});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    const Hashes was = hashes_of(original);
    const Hashes is = hashes_of(copy);
    std::string expected =
        "Verdict       : bad dump, closest: dmg_sound (test ROM)\n"
        "              : from test ROMs\n"
        "              : chosen by its title\n";
    if (damage.size_differs) {
        expected += "              : size " + std::to_string(bytes.size()) + ", database 65536\n";
    }
    expected += "              : CRC32 " + is.crc32 + ", database " + was.crc32 + "\n" +
                "              : MD5 " + is.md5 + ", database " + was.md5 + "\n" +
                "              : SHA-1 " + is.sha1 + ", database " + was.sha1 + "\n";
    EXPECT_TRUE(run.out.ends_with(expected)) << run.out;
    EXPECT_NE(run.out.find(damage.length_line), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Global check  : ok (0x") != std::string::npos, damage.global_ok)
        << run.out;

    // Without the database the length or the checksum still gives it away.
    EXPECT_EQ(check("", {copy}).status, 1);
}

INSTANTIATE_TEST_SUITE_P(Copies, DamagedCopy, ::testing::ValuesIn(damages),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CheckProgram, AFileNoEntryResemblesIsNotInTheDatabase) {
    VORPELT_NEED_TEST_ROMS();
    // 64 KB entries with other titles only: nothing about the 32 KB halt_bug.gb matches.
    const std::string db = dat("some.dat", {"cpu_instrs.gb", "dmg_sound.gb"});
    const CommandResult run = check("--dat " + shell_quote(db), {ROMS + "halt_bug.gb"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.out.ends_with("Verdict       : not in the database\n"
                          "              : no entry has its size\n"))
        << run.out;

    // A good dump and one not in the database: not every file is good.
    EXPECT_EQ(
        check("--dat " + shell_quote(db), {ROMS + "dmg_sound.gb", ROMS + "halt_bug.gb"}).status, 1);
}

TEST_F(CheckProgram, SeveralDatafilesAreSearchedTogether) {
    VORPELT_NEED_TEST_ROMS();
    const std::string first = dat("first.dat", {"cpu_instrs.gb", "mem_timing.gb"});
    const std::string second = dat("second.dat", {"halt_bug.gb", "cgb_sound.gb"});
    const CommandResult run = check("--dat " + shell_quote(first) + " --dat " + shell_quote(second),
                                    {ROMS + "halt_bug.gb", ROMS + "cpu_instrs.gb"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Verdict       : good dump: halt_bug (test ROM)\n"), std::string::npos);
    EXPECT_NE(run.out.find("Verdict       : good dump: cpu_instrs (test ROM)\n"),
              std::string::npos);
    // Each is needed: with the first alone halt_bug.gb is unknown.
    EXPECT_EQ(check("--dat " + shell_quote(first), {ROMS + "halt_bug.gb"}).status, 1);
}

TEST_F(CheckProgram, JsonHoldsOneObjectPerFileWithEverything) {
    VORPELT_NEED_TEST_ROMS();
    const std::string db = dat("some.dat", {"cpu_instrs.gb", "dmg_sound.gb"});
    std::vector<uint8_t> bytes = read_bytes(ROMS + "dmg_sound.gb");
    bytes.resize(0x8000);
    const std::string cut = dir.file("cut.gb");
    write_bytes(cut, bytes);
    const std::vector<std::string> paths{ROMS + "cpu_instrs.gb", cut, ROMS + "02-write_timing.gb"};
    const CommandResult run = check("--json --dat " + shell_quote(db), paths);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const nlohmann::json reports = nlohmann::json::parse(run.out);
    ASSERT_TRUE(reports.is_array());
    ASSERT_EQ(reports.size(), 3U);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Hashes hashes = hashes_of(paths[i]);
        EXPECT_EQ(reports[i]["file"], paths[i]);
        EXPECT_EQ(reports[i]["length"], std::filesystem::file_size(paths[i]));
        EXPECT_EQ(reports[i]["crc32"], hashes.crc32);
        EXPECT_EQ(reports[i]["md5"], hashes.md5);
        EXPECT_EQ(reports[i]["sha1"], hashes.sha1);
        EXPECT_EQ(reports[i]["sha256"].get<std::string>().size(), 64U);
    }
    const nlohmann::json& good = reports[0];
    EXPECT_EQ(good["header"]["title"], "CPU_INSTRS");
    EXPECT_EQ(good["header"]["cart_type"], 1);
    EXPECT_EQ(good["header"]["cart_type_name"], "ROM+MBC1");
    EXPECT_EQ(good["header"]["rom_kb"], 64);
    EXPECT_EQ(good["header_checksum"]["ok"], true);
    EXPECT_EQ(good["global_checksum"]["ok"], false);
    EXPECT_EQ(good["size"]["verdict"], "matches");
    EXPECT_EQ(good["database"]["verdict"], "good");
    EXPECT_EQ(good["database"]["name"], "cpu_instrs (test ROM)");
    EXPECT_EQ(good["database"]["from"]["name"], "test ROMs");
    EXPECT_TRUE(good["database"]["from"]["version"].is_null());
    EXPECT_EQ(good["good"], true) << "the database's word outweighs the checksum";

    const nlohmann::json& bad = reports[1];
    EXPECT_EQ(bad["size"]["verdict"], "cut");
    EXPECT_EQ(bad["size"]["rom_length"], 65536);
    EXPECT_EQ(bad["database"]["verdict"], "bad");
    EXPECT_EQ(bad["database"]["name"], "dmg_sound (test ROM)");
    ASSERT_EQ(bad["database"]["differences"].size(), 4U);
    EXPECT_EQ(bad["database"]["differences"][0]["field"], "size");
    EXPECT_EQ(bad["database"]["differences"][0]["file"], "32768");
    EXPECT_EQ(bad["database"]["differences"][0]["database"], "65536");
    EXPECT_EQ(bad["good"], false);

    // The title's last byte is the colour flag 0x80: a title is bytes, each the character
    // of its value.
    const nlohmann::json& unknown = reports[2];
    EXPECT_EQ(unknown["header"]["title"], "02-WRITE_TIMING\xC2\x80");
    EXPECT_EQ(unknown["database"]["verdict"], "unknown");
    EXPECT_TRUE(unknown["database"]["name"].is_null());

    // Without a datafile there is no database verdict, and the checksums decide.
    const nlohmann::json plain =
        nlohmann::json::parse(check("--json", {ROMS + "dmg_sound.gb"}).out);
    EXPECT_TRUE(plain[0]["database"].is_null());
    EXPECT_EQ(plain[0]["good"], true);
}

struct BadDat {
    const char* name;
    const char* text;
    const char* says;  // part of the one line on standard error
};

const BadDat bad_dats[] = {
    {"neither_form", "this is not a datafile\n",
     "neither a Logiqx XML datafile (<datafile>) nor a ClrMamePro DAT (clrmamepro ( ... )), "
     "the forms it reads"},
    {"not_xml", "<this is not XML\n", "line 1: not XML"},
    {"clrmamepro_unclosed", "clrmamepro ( name x )\ngame ( name \"a\"\n",
     "line 2: a block opened here is never closed"},
    {"unclosed", "<datafile>\n<game name=\"a\">\n", "not XML: Start-end tags mismatch"},
    {"other_document", "<?xml version=\"1.0\"?>\n<html><body/></html>\n", "line 2: not a datafile"},
    {"game_without_name",
     "<datafile>\n<game>\n<rom name=\"a.gb\" size=\"1\" crc=\"00000000\"/></game></datafile>",
     "line 2: <game> without a name"},
    {"rom_without_size",
     "<datafile><game name=\"a\">\n<rom name=\"a.gb\" crc=\"00000000\"/></game></datafile>",
     "line 2: rom a.gb has no size"},
    {"rom_without_hash",
     "<datafile><game name=\"a\">\n\n<rom name=\"a.gb\" size=\"32768\"/></game></datafile>",
     "line 3: rom a.gb has no crc, md5, sha1 or sha256"},
    {"rom_without_name", R"(<datafile><game name="a"><rom size="1" crc="0"/></game></datafile>)",
     "line 1: rom without a name"},
    // Line ends as Windows writes them, one inside a name: the lines are the file's own.
    {"windows_lines",
     "<datafile>\r\n<game name=\"a\r\nb\">\r\n<rom name=\"a &amp; b.gb\"\r\n crc=\"0\"/>"
     "</game></datafile>\r\n",
     "line 4: rom a & b.gb has no size"},
    {"size_not_a_number",
     R"(<datafile><game name="a"><rom name="a.gb" size="32k" crc="0"/></game></datafile>)",
     "has a size that is not a number: 32k"},
    {"hash_not_hex",
     R"(<datafile><game name="a"><rom name="a.gb" size="1" sha1="xyz"/></game></datafile>)",
     "has a sha1 that is not a hash: xyz"},
    {"no_rom", "<datafile><header><name>empty</name></header></datafile>",
     "the datafile lists no rom"},
};

void PrintTo(const BadDat& bad, std::ostream* os) {
    *os << bad.name;
}

class MalformedDat : public CheckProgram, public ::testing::WithParamInterface<BadDat> {};

TEST_P(MalformedDat, EndsWithOneLineAndStatusTwoBeforeAnyFile) {
    const std::string path = dir.file("bad.dat");
    write_text(path, GetParam().text);
    const CommandResult run = check("--dat " + shell_quote(path), {any_file()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "no file is checked against a broken database";
    EXPECT_EQ(lines_of(run.err), 1U) << run.err;
    EXPECT_TRUE(run.err.starts_with("vorpelt-check: DAT " + path + ", ")) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Dats, MalformedDat, ::testing::ValuesIn(bad_dats),
                         [](const auto& row) { return std::string(row.param.name); });

// Declarations of its own could name other files or expand a few bytes into gigabytes:
// such a datafile is refused before any of them is read.
TEST_F(CheckProgram, ADatafileWithDeclarationsOfItsOwnIsRefusedUnread) {
    VORPELT_NEED_TEST_ROMS();
    const std::string secret = dir.file("secret.txt");
    write_text(secret, "TOP-SECRET-TEXT");
    std::string laughs = "<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        laughs += " <!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    const std::string hashes_line = dat_entry("halt_bug.gb");
    const std::string rom = hashes_line.substr(hashes_line.find("    <rom"));
    const struct {
        const char* name;
        std::string declarations;
        const char* title;
    } cases[] = {
        {"entities",
         "<!ENTITY secret SYSTEM \"file://" + secret + "\"> <!ENTITY inner \"INNER-TEXT\">",
         "&secret;&inner;"},
        {"laughs", laughs, "&l9;"},
        {"elements only", "<!ATTLIST rom status CDATA \"baddump\">", "Halt"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("declared.dat");
        write_text(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile [ " + c.declarations +
                             " ]>\n<datafile>\n<game name=\"" + c.title + "\">\n" + rom +
                             "</datafile>\n");
        const CommandResult run = check("--dat " + shell_quote(path), {ROMS + "halt_bug.gb"});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, "vorpelt-check: DAT " + path +
                               ", line 2: a document type with declarations of its own, which "
                               "it does not read\n")
            << c.name;
    }
}

TEST_F(CheckProgram, UnreadableFilesAreSkippedWithALineEachAndStatusTwo) {
    const std::string good = any_file();
    const std::string missing = dir.file("missing.gb");
    ASSERT_EQ(symlink("nowhere.gb", dir.file("dangling.gb").c_str()), 0);
    const CommandResult run = check("", {missing, good, dir.file("dangling.gb")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vorpelt-check: cannot open " + missing +
                           ": No such file or directory\n"
                           "vorpelt-check: cannot open " +
                           dir.file("dangling.gb") + ": No such file or directory\n");
    EXPECT_TRUE(run.out.starts_with("File          : " + good + "\n")) << run.out;

    const CommandResult no_dat = check("--dat " + shell_quote(missing), {good});
    EXPECT_EQ(no_dat.status, 2);
    EXPECT_EQ(no_dat.err,
              "vorpelt-check: DAT: cannot open " + missing + ": No such file or directory\n");
}

// Run as a user made for it, so that the permission holds also when the tests run as root.
TEST_F(CheckProgram, AFileTheUserMayNotReadIsUnreadable) {
    if (!have_tool("setpriv")) GTEST_SKIP() << "setpriv is not installed";
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string good = any_file();
    const std::string secret = dir.file("secret.gb");
    write_bytes(secret, read_bytes(good));
    ASSERT_EQ(chmod(good.c_str(), 0644), 0);
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    const CommandResult run = run_command("setpriv --reuid=nobody --regid=nogroup --clear-groups " +
                                          shell_quote(CHECK) + files_of({secret, good}));
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.err, "vorpelt-check: cannot open " + secret + ": Permission denied\n");
    EXPECT_TRUE(run.out.starts_with("File          : " + good + "\n")) << run.out;
}

// A report lost on the way out is no pass: a full disk ends with status 2 and says so.
TEST_F(CheckProgram, AReportThatCannotBeWrittenIsTrouble) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* options : {"", "--json"}) {
        const CommandResult run = run_command(shell_quote(CHECK) + " " + options + " " +
                                              shell_quote(any_file()) + " >/dev/full");
        EXPECT_EQ(run.status, 2) << options;
        EXPECT_EQ(run.err, "vorpelt-check: cannot write the report: No space left on device\n")
            << options;
    }
}

TEST_F(CheckProgram, UsageErrorsEndWithOneLineAndStatusTwo) {
    const char* const command_lines[] = {"",
                                         "--bogus x.gb",
                                         "-x x.gb",
                                         "x.gb --dat",
                                         "--dat=",
                                         "--apply x.gb",
                                         "--rename x.gb",
                                         "--missing x.gb",
                                         "--audit x.gb"};
    const std::string program = shell_quote(CHECK) + " ";
    for (const std::string line : command_lines) {
        for (const std::string json : {"", "--json "}) {
            std::string command = program;
            command += json;
            command += line;
            const CommandResult run = run_command(command);
            EXPECT_EQ(run.status, 2) << line << json;
            EXPECT_EQ(lines_of(run.err), 1U) << line << json << run.err;
            EXPECT_NE(run.err.find("usage: vorpelt-check [--dat FILE]... [--json] "),
                      std::string::npos)
                << line << run.err;
            if (json.empty()) {
                EXPECT_EQ(run.out, "") << line;
                continue;
            }
            // With --json, the one error as the one object a script reads.
            const nlohmann::json error = nlohmann::json::parse(run.out);
            ASSERT_TRUE(error.is_object()) << run.out;
            EXPECT_EQ(error.size(), 1U);
            EXPECT_EQ("vorpelt-check: " + error["error"].get<std::string>() + "\n", run.err);
        }
    }
    const CommandResult help = run_command(shell_quote(CHECK) + " --help");
    EXPECT_EQ(help.status, 0);
    // The usage line, then a line for each option, as the other programs' help has it.
    EXPECT_TRUE(help.out.starts_with("usage: vorpelt-check [--dat FILE]... [--json] ")) << help.out;
    for (const char* option :
         {"\n      --dat FILE ", "\n      --json ", "\n  -r, --recursive ", "\n      --audit ",
          "\n      --missing ", "\n      --rename ", "\n      --apply ", "\n      --photos FOLDER ",
          "\n  -h, --help ", "\n      --version "}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option << help.out;
    }
    const CommandResult version = run_command(shell_quote(CHECK) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vorpelt-check " VORPELT_VERSION "\n");
}

}  // namespace
}  // namespace vorpelt::testing
