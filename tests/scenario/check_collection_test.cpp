// SPDX-License-Identifier: MIT
// vorpelt-check on a collection as a collector keeps one: dumps in the shapes old tools
// left them (behind a copier header, twice over, padded), under other names, in folder
// trees with archives and links, against two databases, with the audit, the renames and
// the bounds on what databases and archives may hand out. Every file is made here; the
// SHA-1s come from coreutils.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/archive_writer.h"
#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

// Runs the built vorpelt-check through the shell on files made in a temporary folder, and holds
// its exit status, printed report, error text and JSON against what is expected. The fixture makes
// five small ROMs and two databases that list them by size and SHA-1, and keeps the matching
// options in one string that goes in front of a command's paths. A test puts files in place, some
// of them damaged, repeated, linked or packed, runs the program and searches its output. Steps
// within a test build on each other: later commands read files that earlier ones wrote or renamed,
// so their order matters.
const std::string CHECK = binary_dir() + "/vorpelt-check";

// The boot ROM's logo, as the console's data sheet gives it.
constexpr uint8_t LOGO[48] = {
    0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83, 0x00, 0x0C, 0x00, 0x0D,
    0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E, 0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99,
    0xBB, 0xBB, 0x67, 0x63, 0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E};

// A ROM as a cartridge holds it: the simulator's builder, with the logo.
std::string cart_rom(const std::string& title, uint32_t seed) {
    std::vector<uint8_t> rom = sim::make_rom({.title = title, .seed = seed});
    // The 48 bytes from 0x104 end at 0x133, just before the title at 0x134, so the title survives.
    std::copy(std::begin(LOGO), std::end(LOGO), rom.begin() + 0x104);
    // This comes after the logo because the global checksum is summed over the logo's bytes too;
    // the other way round it would no longer match.
    sim::fix_checksums(rom);
    return {rom.begin(), rom.end()};
}

// ROM strings hold zero bytes, so the copy goes by the string's length and does not stop at the
// first zero.
void write_text(const std::string& path, const std::string& text) {
    write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The arguments reach the shell as they stand. A caller quotes each path itself, or a name such as
// "Beta (Japan).gb" would be split and its brackets read as shell syntax.
CommandResult check(const std::string& arguments) {
    return run_command(shell_quote(CHECK) + " " + arguments);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each call overwrites the same sha1.tmp in the test's folder. The digest is the first 40
// characters of what sha1sum prints, before the blanks and the file's name. EXPECT is used since a
// gtest ASSERT cannot return from a function that gives back a value.
std::string sha1_of(const std::string& bytes, const TempDir& dir) {
    write_text(dir.file("sha1.tmp"), bytes);
    const CommandResult run = run_command("sha1sum " + shell_quote(dir.file("sha1.tmp")));
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.substr(0, 40);
}

// One game with one ROM. The game's name is what verdicts and missing lists show, while the ROM's
// name is the file name that renames aim at. The bytes are not stored in the database, just
// measured and hashed for it.
struct Entry {
    std::string game;
    std::string rom;
    std::string bytes;
};

// Writes the clrmamepro text form: a header block, then a block per game. The version is fixed at
// 7, which is why the expected reports say "version 7" after the database's name.
std::string dat_text(const std::string& name, const std::vector<Entry>& entries,
                     const TempDir& dir) {
    std::string text = "clrmamepro (\n\tname \"" + name + "\"\n\tversion 7\n)\n";
    for (const Entry& e : entries) {
        text += "\ngame (\n\tname \"" + e.game + "\"\n\trom ( name \"" + e.rom + "\" size " +
                std::to_string(e.bytes.size()) + " sha1 " + sha1_of(e.bytes, dir) + " )\n)\n";
    }
    return text;
}

// GoogleTest makes a new fixture object for each test, so damage done to a ROM string in one test
// does not reach the next.
class CheckCollection : public ::testing::Test {
  protected:
    void SetUp() override {
        alpha = cart_rom("ALPHA", 1);
        beta = cart_rom("BETA", 2);
        gamma = cart_rom("GAMMA", 3);
        delta = cart_rom("DELTA", 4);
        epsilon = cart_rom("EPSILON", 5);
        // Beta's ROM is named after its game, Alpha's and Gamma's are not. So a test can tell
        // which of the two names the program used: Gamma is missing as "Gamma (Europe)" but would
        // be renamed to gamma.gb.
        write_text(dir.file("one.dat"), dat_text("One",
                                                 {{"Alpha (World)", "alpha.gb", alpha},
                                                  {"Beta (Japan)", "Beta (Japan).gb", beta},
                                                  {"Gamma (Europe)", "gamma.gb", gamma}},
                                                 dir));
        write_text(dir.file("two.dat"), dat_text("Two",
                                                 {{"Delta (USA)", "delta.gb", delta},
                                                  {"Epsilon (USA)", "epsilon.gb", epsilon}},
                                                 dir));
        // The trailing blank lets a test append a path or another option directly. The audits are
        // expected in the order the databases are given here, One before Two.
        dats = "--dat " + shell_quote(dir.file("one.dat")) + " --dat " +
               shell_quote(dir.file("two.dat")) + " ";
    }

    // Makes the folders on the way, replaces a file already there and returns the full path. With
    // empty bytes it prepares the place for an archive that is written over it.
    std::string put(const std::string& name, const std::string& bytes) {
        std::string path = dir.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        write_text(path, bytes);
        return path;
    }

    TempDir dir;
    std::string alpha, beta, gamma, delta, epsilon;
    std::string dats;
};

// The shapes a good ROM is found in that are not the ROM as it stands.
TEST_F(CheckCollection, ReshapedDumpsAreNamedForWhatTheyAre) {
    std::string twice = alpha + alpha;
    std::string damaged_logo = alpha;
    // The first byte of the logo, one inside it and the last one, each with a single bit flipped,
    // so exactly 3 bytes differ and a comparison that stops short at either end gives another
    // count.
    for (const int at : {0x104, 0x110, 0x133})
        damaged_logo[at] ^= 0x40;
    // The lines may stand anywhere in the output, so a case lists just those that tell its shape
    // apart from the others.
    struct Case {
        const char* name;
        std::string bytes;
        int status;
        std::vector<std::string> lines;
    };
    // The lengths follow from a ROM of 32768 bytes: twice it is 65536, with 16384 more 49152, with
    // 512 more 33280. padded.gb and longer.gb are equally long and differ in the tail alone: 0xFF
    // bytes count as padding, a piece of Beta does not. The last case is the plain ROM, the one
    // that ends with status 0.
    const std::vector<Case> cases{
        {"headered.gb",
         std::string(512, '\0') + alpha,
         1,
         {"Copier header : 512 bytes before the ROM, which is checked without them\n",
          "Logo          : right\n", "File length   : 32768 bytes, as the header says\n",
          "Verdict       : good dump: Alpha (World)\n",
          "              : copier header of 512 bytes: the file is not the dump as it stands\n"}},
        {"overdump.gb",
         twice,
         1,
         {"File length   : 65536 bytes, overdump: the header's 32768 bytes 2 times\n",
          "Verdict       : bad dump, closest: Alpha (World)\n",
          "              : its first 32768 bytes, the header's size, are a good dump: Alpha "
          "(World)\n"}},
        {"padded.gb",
         alpha + std::string(16384, '\xFF'),
         1,
         {"File length   : 49152 bytes, padded: the header says 32768\n"}},
        // A bank and 512 bytes more, but its own start holds a valid header: no copier's.
        {"padded512.gb",
         alpha + std::string(512, '\xFF'),
         1,
         {"File length   : 33280 bytes, padded: the header says 32768\n"}},
        {"longer.gb",
         alpha + beta.substr(0, 16384),
         1,
         {"File length   : 49152 bytes, longer: the header says 32768\n"}},
        {"logo.gb", damaged_logo, 1, {"Logo          : wrong: 3 bytes differ\n"}},
        {"alpha.gb", alpha, 0, {"Logo          : right\n", "Verdict       : good dump: Alpha"}},
    };
    for (const Case& c : cases) {
        const CommandResult run = check(dats + shell_quote(put(c.name, c.bytes)));
        EXPECT_EQ(run.status, c.status) << c.name << run.err;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(has(run.out, line)) << c.name << ": " << line << run.out;
        // Compared both ways: headered.gb must mention a copier header and the other cases must
        // not, padded512.gb with its 512 extra bytes included.
        EXPECT_EQ(has(run.out, "Copier"), std::string(c.name) == "headered.gb") << c.name;
    }
    // Without a database the checksums of the ROM behind the header are what holds.
    const CommandResult plain = check(shell_quote(dir.file("headered.gb")));
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(has(plain.out, "Global check  : ok (")) << plain.out;
    // The reports come in the order of the arguments, so index 0 is the overdump and index 1 the
    // headered file. Both were written by the loop above.
    const nlohmann::json json =
        nlohmann::json::parse(check("--json " + dats + shell_quote(dir.file("overdump.gb")) + " " +
                                    shell_quote(dir.file("headered.gb")))
                                  .out);
    EXPECT_EQ(json[0]["size"]["verdict"], "overdump");
    EXPECT_EQ(json[0]["size"]["copies"], 2);
    EXPECT_EQ(json[0]["database"]["first_part"]["verdict"], "good");
    EXPECT_EQ(json[0]["database"]["first_part"]["name"], "Alpha (World)");
    EXPECT_EQ(json[1]["copier_header"], 512);
    EXPECT_EQ(json[1]["logo"]["ok"], true);
    EXPECT_EQ(json[1]["database"]["verdict"], "good");
    // The ROM behind the header matches the database, yet the file as a whole is not good, which
    // agrees with its exit status of 1.
    EXPECT_EQ(json[1]["good"], false);
}

TEST_F(CheckCollection, TheVerdictNamesItsEvidenceAndTheDatabasesName) {
    std::string damaged = beta;
    // One bit well behind the header: the SHA-1 no longer matches, but the title, size and file
    // name still point to Beta, and the verdict has to name that evidence.
    damaged[0x5000] ^= 1;
    const CommandResult bad = check(dats + shell_quote(put("Beta (Japan).gb", damaged)));
    EXPECT_TRUE(has(bad.out,
                    "Verdict       : bad dump, closest: Beta (Japan)\n"
                    "              : from One, version 7\n"
                    "              : chosen by its title, file name\n"
                    "              : SHA-1 "))
        << bad.out;
    const CommandResult renamed = check(dats + shell_quote(put("b.gb", beta)));
    // Another file name is a remark and not a failure: the bytes are right, so the status stays 0.
    EXPECT_EQ(renamed.status, 0);
    EXPECT_TRUE(
        renamed.out.ends_with("Verdict       : good dump: Beta (Japan)\n"
                              "              : from One, version 7\n"
                              "              : named Beta (Japan).gb in the database\n"))
        << renamed.out;
    const CommandResult unknown =
        check(dats + shell_quote(put("noise.gb", std::string(20000, '\x5A'))));
    EXPECT_TRUE(
        unknown.out.ends_with("Verdict       : not in the database\n"
                              "              : no entry has its size\n"))
        << unknown.out;
    const nlohmann::json json =
        nlohmann::json::parse(check("--json " + dats + shell_quote(dir.file("Beta (Japan).gb")) +
                                    " " + shell_quote(dir.file("b.gb")))
                                  .out);
    EXPECT_EQ(json[0]["database"]["evidence"], nlohmann::json({"title", "file name"}));
    EXPECT_EQ(json[1]["database"]["other_name"], true);
    EXPECT_EQ(json[1]["database"]["rom"], "Beta (Japan).gb");
}

// The files a scan reports, in order.
std::vector<std::string> reported(const std::string& out, const std::string& root) {
    std::vector<std::string> files;
    // The condition itself moves to the next label and the body steps past its 16 characters, so
    // the loop needs no increment. A name outside the root is kept whole, which makes a stray file
    // visible in a comparison.
    for (std::size_t at = 0; (at = out.find("File          : ", at)) != std::string::npos;) {
        at += 16;
        std::string name = out.substr(at, out.find('\n', at) - at);
        files.push_back(name.starts_with(root) ? name.substr(root.size()) : name);
    }
    return files;
}

TEST_F(CheckCollection, AFolderIsScannedWithItsArchivesAndNoLinkLeadsOut) {
    put("col/alpha.gb", alpha);
    put("col/notes.txt", "not a ROM");
    write_archive(put("col/sub/set.zip", ""), ArchiveKind::ZIP,
                  {{"b.gb", beta}, {"readme.txt", "x"}});
    write_archive(put("col/sub/manual.zip", ""), ArchiveKind::ZIP, {{"manual.txt", "x"}});
    put("col/sub/deep/gamma.gbc", gamma);
    put("outside/delta.gb", delta);
    // One link to a file and one to a folder, both leading to Delta outside the scanned tree. If
    // either were followed, DELTA would turn up in the deep scan.
    ASSERT_EQ(symlink(dir.file("outside/delta.gb").c_str(), dir.file("col/link.gb").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("outside").c_str(), dir.file("col/sub/out").c_str()), 0);
    ASSERT_EQ(link(dir.file("col/alpha.gb").c_str(), dir.file("col/sub/hard.gb").c_str()), 0);
    const std::string root = dir.file("col");

    const CommandResult flat = check(dats + shell_quote(root));
    EXPECT_EQ(flat.status, 0) << flat.err;
    EXPECT_EQ(reported(flat.out, root), (std::vector<std::string>{"/alpha.gb"}));

    // Each file once (the hard link is the same file), the archive with no ROM left alone.
    const CommandResult deep = check(dats + "-r " + shell_quote(root + "/") + " " +
                                     shell_quote(dir.file("col/sub/hard.gb")));
    EXPECT_EQ(deep.err, "");
    EXPECT_EQ(reported(deep.out, root),
              (std::vector<std::string>{"/alpha.gb", "/sub/deep/gamma.gbc", "/sub/set.zip:b.gb"}));
    EXPECT_FALSE(has(deep.out, "DELTA")) << deep.out;
}

TEST_F(CheckCollection, TheAuditCountsEachDatabasesEntries) {
    put("col/alpha.gb", alpha);
    put("col/beta-jp.gb", beta);
    std::string damaged = delta;
    damaged[0x6000] ^= 1;
    put("col/delta.gb", damaged);
    put("col/noise.gb", std::string(20000, '\x5A'));
    // A bad copy beside a good one: the entry is counted by its best file, once.
    std::string bad_alpha = alpha;
    bad_alpha[0x7000] ^= 1;
    put("col/alpha-copy.gb", bad_alpha);
    const std::string root = shell_quote(dir.file("col"));
    // Alpha is good, Beta lies under beta-jp.gb and so is wrongly named, Gamma is absent: 1 + 1 +
    // 0 + 1 makes the 3 entries. In Two, the damaged Delta is bad and Epsilon missing. A wrongly
    // named entry is not counted as good as well.
    const std::string one =
        "\nAudit         : One, version 7\n"
        "Good          : 1 of 3 entries\n"
        "Wrongly named : 1\n"
        "Bad           : 0\n"
        "Missing       : 1\n";
    const std::string two =
        "\nAudit         : Two, version 7\n"
        "Good          : 0 of 2 entries\n"
        "Wrongly named : 0\n"
        "Bad           : 1\n"
        "Missing       : 1\n";
    const std::string unknown = "\nUnknown       : 1 file in no database\n";
    const CommandResult audit = check(dats + "--audit " + root);
    EXPECT_EQ(audit.status, 1);
    EXPECT_TRUE(audit.out.ends_with(one + two + unknown)) << audit.out;

    const CommandResult missing = check(dats + "--missing " + root);
    EXPECT_TRUE(missing.out.ends_with(one + "              : Gamma (Europe)\n" + two +
                                      "              : Epsilon (USA)\n" + unknown))
        << missing.out;

    const nlohmann::json json = nlohmann::json::parse(check("--json --missing " + dats + root).out);
    // Five file reports and the audit as the last element. alpha-copy.gb comes first because '-'
    // sorts before '.'.
    ASSERT_EQ(json.size(), 6U);
    EXPECT_EQ(json[0]["file"], dir.file("col/alpha-copy.gb"));
    const nlohmann::json& last = json.back();
    EXPECT_EQ(last["unknown_files"], 1);
    EXPECT_EQ(last["audit"][0], nlohmann::json({{"database", "One"},
                                                {"version", "7"},
                                                {"entries", 3},
                                                {"good", 1},
                                                {"wrongly_named", 1},
                                                {"bad", 0},
                                                {"missing", 1},
                                                {"missing_entries", {"Gamma (Europe)"}}}));
    EXPECT_EQ(last["audit"][1]["bad"], 1);
    EXPECT_EQ(last["audit"][1]["missing_entries"], nlohmann::json({"Epsilon (USA)"}));
    // Without --audit the report is the files' alone.
    EXPECT_FALSE(has(check(dats + root).out, "Audit"));
}

TEST_F(CheckCollection, RenamesArePlannedThenMadeNeverOverAFileNorInsideAnArchive) {
    put("col/b.gb", beta);
    put("col/g.gb", gamma);
    put("col/gamma.gb", "a file of the name already");
    write_archive(put("col/set.zip", ""), ArchiveKind::ZIP, {{"e.gb", epsilon}});
    const std::string root = dir.file("col");
    // gamma.gb gets no line of its own: it is there to occupy the name that g.gb should have.
    const std::string plan =
        "\nRename        : " + root + "/b.gb -> Beta (Japan).gb\n" + "Not renamed   : " + root +
        "/g.gb -> gamma.gb: a file of that name is there\n" + "Not renamed   : " + root +
        "/set.zip:e.gb -> epsilon.gb: it is inside an archive\n";
    const CommandResult planned = check(dats + "--rename " + shell_quote(root));
    EXPECT_EQ(planned.status, 1) << "gamma.gb is no ROM: " << planned.err;
    EXPECT_TRUE(planned.out.ends_with(plan)) << planned.out;
    EXPECT_TRUE(std::filesystem::exists(root + "/b.gb"));

    const CommandResult applied = check(dats + "--rename --apply " + shell_quote(root));
    EXPECT_TRUE(has(applied.out, "\nRenamed       : " + root + "/b.gb -> Beta (Japan).gb\n"))
        << applied.out;
    EXPECT_FALSE(std::filesystem::exists(root + "/b.gb"));
    EXPECT_EQ(read_bytes(root + "/Beta (Japan).gb"),
              std::vector<uint8_t>(beta.begin(), beta.end()));
    // The text is 26 bytes long, a ROM 32768, so the size alone shows whether Gamma was moved over
    // it.
    EXPECT_EQ(read_bytes(root + "/gamma.gb").size(),
              std::string("a file of the name already").size());
    // After the rename the file bears the database's name, so a second run has nothing left to
    // plan. The refusals remain, but their label is spelt differently and does not match.
    EXPECT_FALSE(has(check(dats + "--rename " + shell_quote(root)).out, "Rename        :"));
    const nlohmann::json json =
        nlohmann::json::parse(check("--json " + dats + "--rename " + shell_quote(root)).out);
    auto refused = [](const char* to, const char* why) {
        return nlohmann::json({{"to", to}, {"done", false}, {"refused", why}});
    };
    for (const nlohmann::json& report : json) {
        if (report["file"] == root + "/g.gb") {
            EXPECT_EQ(report["rename"], refused("gamma.gb", "a file of that name is there"));
        } else if (report["file"] == root + "/set.zip:e.gb") {
            EXPECT_EQ(report["rename"], refused("epsilon.gb", "it is inside an archive"));
        } else {
            EXPECT_TRUE(report["rename"].is_null()) << report;
        }
    }

    // A database's name that would lead out of the folder is never taken.
    write_text(dir.file("evil.dat"), dat_text("Evil", {{"Alpha", "../alpha.gb", alpha}}, dir));
    put("col/a.gb", alpha);
    const CommandResult evil = check("--dat " + shell_quote(dir.file("evil.dat")) +
                                     " --rename --apply " + shell_quote(root + "/a.gb"));
    EXPECT_TRUE(has(evil.out, "Not renamed   : " + root +
                                  "/a.gb -> ../alpha.gb: the database's name is no plain file "
                                  "name\n"))
        << evil.out;
    // From col, "../alpha.gb" would land here, in the folder above. Nothing else in this test
    // writes that path, so its absence shows that the name was refused.
    EXPECT_FALSE(std::filesystem::exists(dir.file("alpha.gb")));
}

// What one run takes from its databases together, and from one archive's members, is
// bounded: a few kilobytes cannot keep it reading gigabytes.
TEST_F(CheckCollection, DatabasesAndArchivesAreBoundedTogether) {
    // Each 130 MB (a datafile and blanks after it), two of them more than 256 MB.
    std::string big = dat_text("Big", {{"Alpha (World)", "alpha.gb", alpha}}, dir);
    big.resize(std::size_t{130} << 20, ' ');
    write_archive(dir.file("big.dat.gz"), ArchiveKind::GZIP, {{"big.dat", big}});
    big.clear();
    big.shrink_to_fit();
    const std::string gz = shell_quote(dir.file("big.dat.gz"));
    // One database of 130 MB is accepted, so the refusal below comes from the sum: the same file
    // named twice counts twice, 260 MB against 256.
    EXPECT_EQ(check("--dat " + gz + " " + shell_quote(put("alpha.gb", alpha))).status, 0);
    const CommandResult twice =
        check("--dat " + gz + " --dat " + gz + " " + shell_quote(dir.file("alpha.gb")));
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.out, "");
    EXPECT_EQ(twice.err, "vorpelt-check: DAT " + dir.file("big.dat.gz") +
                             ":big.dat: the databases of one run may hold 256 MB together, and "
                             "these hold more\n");

    // Seventeen members of 64 MB of zeros: the sixteenth is the last one read.
    const std::string zeros(std::size_t{64} << 20, '\0');
    // Sixteen members make exactly 1024 MB, which is still allowed; the seventeenth would make
    // 1088. The list holds a copy of the zeros for each member, so this test itself needs over a
    // gigabyte of memory.
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 1; i <= 17; ++i)
        members.emplace_back("zeros" + std::to_string(i) + ".gb", zeros);
    write_archive(dir.file("zeros.zip"), ArchiveKind::ZIP, members);
    const CommandResult bomb = check(shell_quote(dir.file("zeros.zip")));
    EXPECT_EQ(bomb.status, 2);
    EXPECT_EQ(bomb.err,
              "vorpelt-check: cannot read " + dir.file("zeros.zip") +
                  ": its members hold more than 1024 MB together; the rest is not read\n");
    // The members read before the bound are still reported, although the run ends with status 2.
    EXPECT_EQ(reported(bomb.out, "").size(), 16U);
}

}  // namespace
}  // namespace vorpelt::testing
