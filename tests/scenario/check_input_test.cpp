// SPDX-License-Identifier: MIT
// vorpelt-check on files as users have them: ROMs and databases inside archives that the
// test makes with libarchive's writer, the ClrMamePro text form, standard input, input
// that never ends or is far too large, files too short for a header, and titles and
// names made to steer a terminal. Hashes come from coreutils, not from the checker.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/archive_writer.h"
#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

const std::string CHECK = binary_dir() + "/vorpelt-check";

std::string text_of(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

void write_text(const std::string& path, const std::string& text) {
    write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

CommandResult check(const std::string& arguments) {
    return run_command(shell_quote(CHECK) + " " + arguments);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CheckInput : public ::testing::Test {
  protected:
    // Two ROMs of the simulator's builder, with their SHA-1 from coreutils.
    void SetUp() override {
        alpha = text_of(sim::make_rom({.title = "ALPHA", .seed = 1}));
        beta = text_of(sim::make_rom({.title = "BETA", .rom_code = 1, .seed = 2}));
        write_text(dir.file("alpha.gb"), alpha);
        write_text(dir.file("beta.gb"), beta);
    }

    std::string sha1_of(const std::string& name) {
        const CommandResult run = run_command("sha1sum " + shell_quote(dir.file(name)));
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out.substr(0, 40);
    }

    // The ClrMamePro text form of a database of both ROMs.
    std::string clrmamepro_dat() {
        return "clrmamepro (\n\tname \"Test - Game Boy\"\n\tversion 20261225\n)\n\n"
               "game (\n\tname \"Alpha (World)\"\n\trom ( name \"Alpha (World).gb\" size 32768 "
               "sha1 " +
               sha1_of("alpha.gb") +
               " )\n)\n\ngame (\n\tname \"Beta (Japan)\"\n\trom ( name beta.gb size 65536 sha1 " +
               sha1_of("beta.gb") + " )\n)\n";
    }

    TempDir dir;
    std::string alpha;
    std::string beta;
};

const std::string GOOD_ALPHA =
    "Verdict       : good dump: Alpha (World)\n"
    "              : from Test - Game Boy, version 20261225\n"
    "              : named Alpha (World).gb in the database\n";
const std::string GOOD_BETA =
    "Verdict       : good dump: Beta (Japan)\n"
    "              : from Test - Game Boy, version 20261225\n";

TEST_F(CheckInput, EveryRomMemberOfAnArchiveIsCheckedUnderItsOwnName) {
    const std::string dat = dir.file("gb.dat");
    write_text(dat, clrmamepro_dat());
    struct Case {
        const char* file;
        ArchiveKind kind;
    };
    for (const Case c :
         {Case{"roms.zip", ArchiveKind::ZIP}, Case{"roms.7z", ArchiveKind::SEVEN_ZIP}}) {
        const std::string path = dir.file(c.file);
        write_archive(
            path, c.kind,
            {{"set/\xe3\x82\xa2.gb", alpha}, {"readme.txt", "not a ROM"}, {"BETA.GBC", beta}});
        // A name beyond ASCII is found and shown also where no locale is set.
        const CommandResult run = run_command("LC_ALL=C " + shell_quote(CHECK) + " --dat " +
                                              shell_quote(dat) + " " + shell_quote(path));
        EXPECT_EQ(run.status, 0) << c.file << run.out << run.err;
        EXPECT_EQ(run.err, "");
        const std::size_t first =
            run.out.find("File          : " + path + ":set/\xe3\x82\xa2.gb\n");
        const std::size_t second = run.out.find("File          : " + path + ":BETA.GBC\n");
        ASSERT_NE(first, std::string::npos) << run.out;
        ASSERT_NE(second, std::string::npos) << run.out;
        EXPECT_LT(first, second);
        EXPECT_TRUE(has(run.out.substr(first, second - first), GOOD_ALPHA)) << run.out;
        EXPECT_TRUE(
            run.out.ends_with(GOOD_BETA + "              : named beta.gb in the database\n"))
            << run.out;
        EXPECT_FALSE(has(run.out, "readme")) << run.out;
    }

    // A gzip file holds one ROM, named after the file.
    const std::string gz = dir.file("alpha.gb.gz");
    write_archive(gz, ArchiveKind::GZIP, {{"stale name", alpha}});
    const CommandResult run = check("--dat " + shell_quote(dat) + " " + shell_quote(gz));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.out.starts_with("File          : " + gz + ":alpha.gb\n")) << run.out;
    EXPECT_TRUE(run.out.ends_with(GOOD_ALPHA)) << run.out;
}

TEST_F(CheckInput, AnArchiveWithoutARomOrThatIsBrokenIsTrouble) {
    const std::string none = dir.file("docs.zip");
    write_archive(none, ArchiveKind::ZIP, {{"readme.txt", "hello"}, {"alpha.sav", alpha}});
    const std::string broken = dir.file("broken.zip");
    write_text(broken, std::string("PK\x03\x04", 4) + std::string(100, '\x01'));
    const CommandResult run = check(shell_quote(none) + " " + shell_quote(broken) + " " +
                                    shell_quote(dir.file("alpha.gb")));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("vorpelt-check: " + none +
                                    " holds no Game Boy ROM (no .gb, "
                                    ".gbc, .cgb or .sgb file)\n"
                                    "vorpelt-check: cannot read " +
                                    broken + ": "))
        << run.err;
    EXPECT_TRUE(run.out.starts_with("File          : " + dir.file("alpha.gb") + "\n")) << run.out;

    // A member that unpacks to more than any ROM is refused, a bomb as much as a mistake;
    // the rest of the archive is still checked.
    const std::string bomb = dir.file("bomb.zip");
    write_archive(
        bomb, ArchiveKind::ZIP,
        {{"big.gb", std::string((std::size_t{64} << 20) + 1, '\0')}, {"alpha.gb", alpha}});
    const CommandResult big = check(shell_quote(bomb));
    EXPECT_EQ(big.status, 2);
    EXPECT_EQ(big.err,
              "vorpelt-check: cannot read " + bomb + ":big.gb: it holds more than 64 MB\n");
    EXPECT_TRUE(big.out.starts_with("File          : " + bomb + ":alpha.gb\n")) << big.out;

    // In the JSON, each with its error where its report would be.
    const nlohmann::json reports =
        nlohmann::json::parse(check("--json " + shell_quote(none) + " " + shell_quote(broken)).out);
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0]["file"], none);
    EXPECT_TRUE(has(reports[0]["error"], "holds no Game Boy ROM")) << reports;
    EXPECT_EQ(reports[1]["file"], broken);
}

TEST_F(CheckInput, DatabasesAreReadInBothFormsAndInsideArchives) {
    const std::string text = clrmamepro_dat();
    const std::string plain = dir.file("gb.dat");
    write_text(plain, text);
    const std::string zipped = dir.file("gb-dat.zip");
    write_archive(zipped, ArchiveKind::ZIP, {{"Test - Game Boy (20261225).dat", text}});
    const std::string gzipped = dir.file("gb.dat.gz");
    write_archive(gzipped, ArchiveKind::GZIP, {{"gb.dat", text}});
    for (const std::string& dat : {plain, zipped, gzipped}) {
        const CommandResult run =
            check("--dat " + shell_quote(dat) + " " + shell_quote(dir.file("alpha.gb")) + " " +
                  shell_quote(dir.file("beta.gb")));
        EXPECT_EQ(run.status, 0) << dat << run.out << run.err;
        EXPECT_TRUE(has(run.out, GOOD_ALPHA)) << dat << run.out;
        EXPECT_TRUE(run.out.ends_with(GOOD_BETA)) << dat << run.out;
    }

    const std::string empty = dir.file("empty.zip");
    write_archive(empty, ArchiveKind::ZIP, {{"readme.txt", "hello"}});
    const CommandResult none =
        check("--dat " + shell_quote(empty) + " " + shell_quote(dir.file("alpha.gb")));
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "vorpelt-check: DAT " + empty + " holds no .dat or .xml file\n");
    EXPECT_EQ(none.out, "");
}

TEST_F(CheckInput, ADashReadsTheRomFromStandardInput) {
    const std::string dat = dir.file("gb.dat");
    write_text(dat, clrmamepro_dat());
    const CommandResult run =
        check("--dat " + shell_quote(dat) + " - < " + shell_quote(dir.file("beta.gb")));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.out.starts_with("File          : -\nGame name     : BETA\n")) << run.out;
    EXPECT_TRUE(run.out.ends_with(GOOD_BETA)) << run.out;
    // Packed, through a pipe as a download comes: unpacked as it comes.
    write_archive(dir.file("beta.zip"), ArchiveKind::ZIP, {{"beta.gb", beta}});
    const CommandResult zipped =
        run_command("cat " + shell_quote(dir.file("beta.zip")) + " | " + shell_quote(CHECK) +
                    " --dat " + shell_quote(dat) + " -");
    EXPECT_TRUE(zipped.out.starts_with("File          : -:beta.gb\n")) << zipped.out;
    EXPECT_TRUE(zipped.out.ends_with(GOOD_BETA)) << zipped.out;
}

// A database through a pipe is read as it comes, never whole, and says what the same file
// says: its first bytes, taken to tell an archive, are read again as its text.
TEST_F(CheckInput, ADatabaseThroughAPipeReadsAsTheSameFile) {
    const std::string text = clrmamepro_dat();
    write_text(dir.file("gb.dat"), text);
    write_text(dir.file("empty.dat"), "");
    write_text(dir.file("short.dat"), "<a");  // shorter than what tells an archive
    write_archive(dir.file("gb.zip"), ArchiveKind::ZIP,
                  {{"readme.txt", "hello"}, {"gb.dat", text}});
    write_archive(dir.file("gb.7z"), ArchiveKind::SEVEN_ZIP, {{"gb.dat", text}});
    const std::string roms =
        " " + shell_quote(dir.file("alpha.gb")) + " " + shell_quote(dir.file("beta.gb"));
    for (const char* name : {"gb.dat", "gb.zip", "gb.7z", "empty.dat", "short.dat"}) {
        const std::string path = dir.file(name);
        const CommandResult file = check("--dat " + shell_quote(path) + roms);
        const CommandResult piped = run_command("cat " + shell_quote(path) + " | " +
                                                shell_quote(CHECK) + " --dat -" + roms);
        EXPECT_EQ(piped.status, file.status) << name << piped.err;
        EXPECT_EQ(piped.out, file.out) << name;
        std::string said = file.err;
        for (std::size_t at = 0; (at = said.find(path, at)) != std::string::npos;)
            said.replace(at, path.size(), "-");
        EXPECT_EQ(piped.err, said) << name;
    }
    EXPECT_EQ(check("--dat " + shell_quote(dir.file("gb.zip")) + roms).status, 0);
}

// Counted as it comes, a pipe is refused for what it holds whole, as a file of its bytes
// would be: the bound of one database before the run's, and the run's before its text.
TEST_F(CheckInput, APipedDatabaseIsHeldToTheBoundsOfAFile) {
    const std::string text = clrmamepro_dat();
    write_text(dir.file("gb.dat"), text);
    write_archive(dir.file("gb.zip"), ArchiveKind::ZIP, {{"gb.dat", text}});
    // 130 MB, the database and blanks after it: two of them are more than 256 MB.
    std::string big = text;
    big.resize(std::size_t{130} << 20, ' ');
    write_archive(dir.file("big.zip"), ArchiveKind::ZIP, {{"big.dat", big}});
    big.clear();
    big.shrink_to_fit();
    const std::string dat = shell_quote(dir.file("gb.dat"));
    const std::string big_zip = shell_quote(dir.file("big.zip"));
    const auto blanks_after = [&](const char* size) {
        return "{ cat " + dat + "; head -c " + size + " /dev/zero | tr '\\0' ' '; }";
    };
    const std::string too_large = "DAT: cannot read -: it holds more than 256 MB";
    const std::string together =
        "the databases of one run may hold 256 MB together, and these hold more";
    struct Case {
        std::string input;
        std::string first;  // a database read before it
        std::string error;
    };
    for (const Case& c : {
             Case{blanks_after("257M"), "", too_large},
             Case{blanks_after("130M"), big_zip, "DAT -: " + together},
             Case{blanks_after("300M"), big_zip, too_large},
             Case{"cat " + big_zip, big_zip, "DAT -:big.dat: " + together},
             Case{"{ cat " + shell_quote(dir.file("gb.zip")) + "; head -c 257M /dev/zero; }", "",
                  too_large},
         }) {
        const std::string first = c.first.empty() ? "" : " --dat " + c.first;
        const CommandResult run = run_command(c.input + " | " + shell_quote(CHECK) + first +
                                              " --dat - " + shell_quote(dir.file("alpha.gb")));
        EXPECT_EQ(run.status, 2) << c.input;
        EXPECT_EQ(run.err, "vorpelt-check: " + c.error + "\n") << c.input;
        EXPECT_EQ(run.out, "") << c.input;
    }
}

// The size of a file is no evidence: a file of random bytes is named by nothing.
TEST_F(CheckInput, AFileOfAnEntrysSizeAloneIsNotInTheDatabase) {
    const std::string dat = dir.file("gb.dat");
    write_text(dat, clrmamepro_dat());
    std::string noise = text_of(sim::make_rom({.title = "", .seed = 9}));
    std::fill(noise.begin() + 0x100, noise.begin() + 0x150, '\x5A');
    write_text(dir.file("noise.bin"), noise);
    const CommandResult run =
        check("--dat " + shell_quote(dat) + " " + shell_quote(dir.file("noise.bin")));
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(run.out.ends_with(
        "Verdict       : not in the database\n"
        "              : 1 entry has its size, but not its title, a hash or its name\n"))
        << run.out;
    // Its title alone, with other bytes, makes it a bad dump of that game.
    std::string damaged = alpha;
    damaged[0x4000] ^= 1;
    write_text(dir.file("renamed.bin"), damaged);
    const CommandResult bad =
        check("--dat " + shell_quote(dat) + " " + shell_quote(dir.file("renamed.bin")));
    EXPECT_TRUE(has(bad.out,
                    "Verdict       : bad dump, closest: Alpha (World)\n"
                    "              : from Test - Game Boy, version 20261225\n"
                    "              : chosen by its title\n"
                    "              : SHA-1 "))
        << bad.out;
}

TEST_F(CheckInput, InputThatNeverEndsOrIsTooLargeIsRefused) {
    const std::string rom = shell_quote(dir.file("alpha.gb"));
    const CommandResult zero_dat = check("--dat /dev/zero " + rom);
    EXPECT_EQ(zero_dat.status, 2);
    EXPECT_EQ(zero_dat.err,
              "vorpelt-check: DAT: cannot read /dev/zero: it holds more than 256 MB\n");
    EXPECT_EQ(zero_dat.out, "");
    // A script asking for JSON gets the error as JSON, not an empty answer.
    const CommandResult zero_json = check("--json --dat /dev/zero " + rom);
    EXPECT_EQ(zero_json.status, 2);
    EXPECT_EQ(nlohmann::json::parse(zero_json.out),
              nlohmann::json({{"error", "DAT: cannot read /dev/zero: it holds more than 256 MB"}}));

    const CommandResult zero_rom = check("/dev/zero " + rom);
    EXPECT_EQ(zero_rom.status, 2);
    EXPECT_EQ(zero_rom.err, "vorpelt-check: cannot read /dev/zero: it holds more than 64 MB\n");
    EXPECT_TRUE(zero_rom.out.starts_with("File          : " + dir.file("alpha.gb")))
        << zero_rom.out;

    // A regular file is measured before it is read: a sparse one costs nothing.
    const std::string huge = dir.file("huge.gb");
    std::filesystem::resize_file(dir.file("alpha.gb"), 0);
    write_text(huge, "");
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    const CommandResult large = check(shell_quote(huge));
    EXPECT_EQ(large.status, 2);
    EXPECT_EQ(large.err, "vorpelt-check: cannot read " + huge + ": it holds more than 64 MB\n");

    // A FIFO nobody writes to reads as empty instead of waiting for ever (the time-out only
    // ends a program that would).
    const std::string fifo = dir.file("fifo.gb");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const CommandResult waiting =
        run_command("timeout 60 " + shell_quote(CHECK) + " " + shell_quote(fifo));
    EXPECT_EQ(waiting.status, 1) << waiting.err;
    EXPECT_TRUE(has(waiting.out, "File length   : 0 bytes\n")) << waiting.out;
}

TEST_F(CheckInput, RunningOutOfMemoryIsTroubleNotACrash) {
#ifdef VORPELT_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    // A 7-Zip file through a pipe is held whole, its index being at its end: zeros after
    // its mark need 256 MB before they are refused, more than the limit.
    const CommandResult run =
        run_command(R"(ulimit -v 200000; { printf '7z\274\257\047\034'; cat /dev/zero; } | )" +
                    shell_quote(CHECK) + " --json --dat - " + shell_quote(dir.file("alpha.gb")));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "vorpelt-check: out of memory\n");
    EXPECT_EQ(nlohmann::json::parse(run.out)["error"], "out of memory");
}

// The LZMA coder of a 7-Zip file the writer made, its dictionary made 4 GB, the file's
// checksums made right again: the few bytes that ask a decompressor for gigabytes.
std::string with_huge_dictionary(std::string archive) {
    const auto crc = [](std::string_view bytes) {
        return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                           static_cast<uInt>(bytes.size())));
    };
    const auto put32 = [&](std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            archive[at + i] = static_cast<char>(value >> (8 * i));
    };
    const auto get64 = [&](std::size_t at) {
        uint64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = value << 8 | static_cast<uint8_t>(archive[at + i]);
        return value;
    };
    const std::size_t header = 32 + get64(12);
    const std::size_t size = get64(20);
    const std::size_t lzma = archive.find("\x23\x03\x01\x01\x05", header);
    EXPECT_NE(lzma, std::string::npos) << "the writer's coder is LZMA";
    put32(lzma + 6, 0xFFFFFFFF);
    put32(28, crc(std::string_view(archive).substr(header, size)));
    put32(8, crc(std::string_view(archive).substr(12, 20)));
    return archive;
}

TEST_F(CheckInput, AnArchiveThatAsksForMoreMemoryThanARunMayTakeIsRefused) {
#ifdef VORPELT_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory leaves no room for the bound";
#endif
    const std::string made = dir.file("made.7z");
    write_archive(made, ArchiveKind::SEVEN_ZIP, {{"alpha.gb", alpha}});
    const std::string path = dir.file("huge.7z");
    write_text(path, with_huge_dictionary(text_of(read_bytes(made))));
    const CommandResult run = check(shell_quote(path) + " " + shell_quote(dir.file("alpha.gb")));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("vorpelt-check: cannot read " + path + ":alpha.gb: "))
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.starts_with("File          : " + dir.file("alpha.gb") + "\n")) << run.out;
    // The bound is the run's: the archive as it was made is read in full.
    EXPECT_EQ(check(shell_quote(made)).status, 0);
}

TEST_F(CheckInput, AFileTooShortForAHeaderSaysItHoldsNone) {
    write_text(dir.file("empty.gb"), "");
    write_text(dir.file("short.gb"), std::string(100, '\xFF'));
    write_text(dir.file("almost.gb"), alpha.substr(0, 0x14F));
    for (const char* name : {"empty.gb", "short.gb", "almost.gb"}) {
        const std::string path = dir.file(name);
        const CommandResult run = check(shell_quote(path));
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_TRUE(run.out.starts_with("File          : " + path +
                                        "\n"
                                        "Header        : none, the file is too short to hold one\n"
                                        "File length   : "))
            << run.out;
        EXPECT_FALSE(has(run.out, "Game name")) << run.out;
        EXPECT_FALSE(has(run.out, "check")) << run.out;
    }
    // Every file named has its object, the one that cannot be read too.
    const CommandResult run = check("--json " + shell_quote(dir.file("short.gb")) + " " +
                                    shell_quote(dir.file("gone.gb")));
    EXPECT_EQ(run.status, 2);
    const nlohmann::json reports = nlohmann::json::parse(run.out);
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_TRUE(reports[0]["header"].is_null());
    EXPECT_TRUE(reports[0]["header_checksum"].is_null());
    EXPECT_EQ(reports[0]["length"], 100);
    EXPECT_EQ(reports[0]["good"], false);
    EXPECT_EQ(reports[1]["file"], dir.file("gone.gb"));
    EXPECT_EQ(reports[1]["error"],
              "cannot open " + dir.file("gone.gb") + ": No such file or directory");
}

TEST_F(CheckInput, ControlBytesOfTitlesAndNamesNeverReachTheTerminal) {
    std::vector<uint8_t> rom = sim::make_rom({.title = "HIDE"});
    const std::string title = "\x1b[8m\x9b\x07X";
    std::copy(title.begin(), title.end(), rom.begin() + 0x134);
    sim::fix_checksums(rom);
    const std::string path = dir.file("evil\x1b]0;owned\x07.gb");
    write_bytes(path, rom);
    const std::string dat = dir.file("evil.dat");
    write_text(dat,
               "clrmamepro ( name \"DB\x1b[2J\" )\ngame ( name \"\x1b[8m\" rom ( name x size " +
                   std::to_string(rom.size()) + " sha1 " + std::string(40, '0') + " ) )\n");
    for (const std::string options : {"", "--json "}) {
        const CommandResult run =
            check(options + "--dat " + shell_quote(dat) + " " + shell_quote(path) + " " +
                  shell_quote(dir.file("gone\x1b[8m.gb")));
        EXPECT_EQ(run.status, 2) << options;
        for (const std::string* stream : {&run.out, &run.err}) {
            EXPECT_FALSE(has(*stream, "\x1b")) << options << *stream;
            EXPECT_FALSE(has(*stream, "\x9b")) << options << *stream;
            EXPECT_FALSE(has(*stream, "\x07")) << options << *stream;
        }
        EXPECT_TRUE(has(run.err, "gone?[8m.gb")) << run.err;
        if (options.empty()) {
            EXPECT_TRUE(has(run.out, "File          : " + dir.file("evil?]0;owned?.gb") + "\n"))
                << run.out;
            EXPECT_TRUE(has(run.out, "Game name     : ?[8m??X\n")) << run.out;
            continue;
        }
        // The JSON keeps every byte, escaped.
        const nlohmann::json reports = nlohmann::json::parse(run.out);
        EXPECT_EQ(reports[0]["file"], path);
        EXPECT_EQ(reports[0]["header"]["title"], "\x1b[8m\xc2\x9b\x07X");
        EXPECT_TRUE(has(run.out, R"("title": "\u001b[8m\u009b\u0007X")")) << run.out;
    }
}

}  // namespace
}  // namespace vorpelt::testing
