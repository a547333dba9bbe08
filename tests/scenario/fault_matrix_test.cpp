// SPDX-License-Identifier: MIT
// Every hardware fault the simulator can stage and every file fault, against each
// operation it can hit. Each row must end (within a bound on the machine's own time, so a
// hang shows as a failure, not as a stuck test), with its message and exit status, and
// must leave the file it names exactly as it was: an existing output file is never left
// truncated or changed by a failed run, and an input file is only ever read. A run that
// ends with a warning replaces its output with a complete image.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace vorpelt::testing {
namespace {

// The last two run vorpelt-sim as a child process, so that what the kernel does to a real
// run (checks a user's permissions, sends SIGXFSZ past a limit) is what the row sees.
enum class Condition {
    NONE,
    UNPRIVILEGED,  // permissions that root passes by: run as an unprivileged user
    FILE_LIMIT,    // the run may write files of at most 4 KB (a full disk, for a regular file)
};

struct FaultRow {
    const char* name;
    const char* sim;      // simulator options, blank-separated
    const char* program;  // the program's options, blank-separated
    int status;
    const char* message;  // printed by the program (empty: none required)
    const char* file;     // a file of the scratch folder that must come out as it went in,
    long size = -1;       // or, when size is given, as a complete file of that many bytes
    Condition condition = Condition::NONE;
};

// The scratch folder of every row:
//   game.gb    64 KB ROM+MBC1+RAM+battery image, also the cartridge of --rom game.gb
//   save.sav   8 KB of battery RAM contents
//   keep.gb, keep.sav   existing output files that a failed run must not touch
//   dir.gb     a folder;  ro/  a read-only folder;  noread.gb  a file nobody may read
//   full.gb -> /dev/full;  eio.gb -> /proc/self/mem (opens, but reading it fails)
//   empty.gb   an image of no bytes
//   theirs.gb  a file of the tests' user that nobody may write
//   dangling.gb, dangling.sav -> missing files;  loop.gb -> loop.gb
//   module.gb  2 MB, the contents of a 64in1 module (only for the rows that use one)
// clang-format off
const FaultRow ROWS[] = {
    // No interface where the program looks for it.
    {"no_bios_entry_analyse",   "--lpt 1=0",                   "-a",                 1, "Can't find address of parallel port 1...\n", ""},
    {"no_bios_entry_save",      "--lpt 1=0",                   "-s keep.gb",         1, "Can't find address of parallel port 1...\n", "keep.gb"},
    {"no_bios_entry_backup",    "--lpt 1=0",                   "-b keep.sav",        1, "Can't find address of parallel port 1...\n", "keep.sav"},
    {"no_bios_entry_port_two",  "--lpt 1=0x278 --attach 2",    "-l 2 -s keep.gb",    1, "Can't find address of parallel port 2...\n", "keep.gb"},
    {"reader_on_other_port_verify", "--rom game.gb --lpt 2=0x278 --attach 2", "-v game.gb", 1, "\n\nverify failed !\n", "game.gb"},
    {"second_wiring_no_bios_entry", "--interface lptb --lpt 1=0", "-s keep.gb",    1, "Can't find address of parallel port 1...\n", "keep.gb"},
    {"xchanger_no_bios_entry",  "--interface xc --lpt 1=0",    "-s keep.gb",         1, "Can't find address of SPP/EPP parallel port 1...\n", "keep.gb"},
    {"xchanger_silent_analyse", "--interface xc --xc-mode none", "-a",               1, "\nNo GB-Xchanger present !\a\n\n", ""},
    {"xchanger_silent_save",    "--interface xc --xc-mode none", "-s keep.gb",       1, "\nNo GB-Xchanger present !\a\n\n", "keep.gb"},
    {"xchanger_silent_second_port", "--interface xc --lpt 2=0x278", "-w 2000 -l 2 -s keep.gb", 1, "\nNo GB-Xchanger present !\a\n\n", "keep.gb"},
    {"io48_card_elsewhere_verify", "--interface io48 --rom game.gb --card-base 0x310", "-v game.gb", 1, "\n\nverify failed !\n", "game.gb"},
    {"io56_card_elsewhere_verify", "--interface io56 --rom game.gb --card-base 0x310", "-v game.gb", 1, "\n\nverify failed !\n", "game.gb"},
    // Flash chips that fail or never finish.
    {"erase_fail_erase_4mbit",  "--flash AM29F040 --fault erase-fail", "-e 0",       1, "Cartridge erase failed!\n", ""},
    {"erase_fail_erase_16mbit", "--flash AM29F016B --we wr --fault erase-fail", "-e 1",      1, "Cartridge erase failed!\n", ""},
    {"erase_fail_program",      "--flash AM29F040 --fault erase-fail", "-p game.gb", 1, "Cartridge erase failed!\n", "game.gb"},
    {"erase_fail_multicart",    "--flash AM29F080 --fault erase-fail", "-a game.gb -m game.gb", 1, "Cartridge erase failed!\n", "game.gb"},
    {"never_ready_erase",       "--flash AM29F040 --fault never-ready --io-cycle 50000", "-e 0",      1, "Cartridge erase failed!\n", ""},
    {"never_ready_program",     "--flash AM29F040 --fault never-ready --io-cycle 50000", "-p game.gb", 1, "", "game.gb"},
    {"never_ready_wr_program",  "--flash AM29F016B --we wr --fault never-ready --io-cycle 50000", "-e 1 -p game.gb", 1, "Cartridge erase failed!\n", "game.gb"},
    {"stuck_byte_program",      "--flash AM29F040 --fault stuck-byte:0x1234", "-p game.gb", 1, "failed !!!!\n", "game.gb"},
    {"stuck_byte_multicart",    "--flash AM29F080 --fault stuck-byte:0x1234", "-a game.gb -m game.gb", 1, "failed !!!!\n", "game.gb"},
    {"protected_sector_program", "--flash AM29F040 --fault protected:0", "-p game.gb", 1, "failed !!!!\n", "game.gb"},
    {"empty_image_program",     "--flash AM29F040",            "-p empty.gb",        1, "File empty.gb is empty\n", "empty.gb"},
    {"empty_image_multicart",   "--flash AM29F080",            "-a empty.gb -m",     1, "File empty.gb is empty\n", "empty.gb"},
    {"pulled_during_program",   "--flash AM29F040 --fault pull-after:300000", "-p game.gb", 1, "failed !!!!\n", "game.gb"},
    {"nintendo1_never_ready_erase", "--nintendo-flash 1 --fault never-ready --io-cycle 50000", "-e 2", 1, "", ""},
    {"nintendo2_never_ready_erase", "--nintendo-flash 2 --fault never-ready --io-cycle 50000", "-e 2", 1, "", ""},
    {"nintendo1_never_ready_program", "--nintendo-flash 1 --fault never-ready --io-cycle 50000", "-n game.gb", 1, "", "game.gb"},
    {"nintendo2_never_ready_program", "--nintendo-flash 2 --fault never-ready --io-cycle 50000", "-n game.gb", 1, "", "game.gb"},
    {"nintendo1_pulled_program", "--nintendo-flash 1 --fault pull-after:300000", "-n game.gb", 1, "", "game.gb"},
    // The line test when its keys run out (standard input at its end): it must not wait.
    {"line_test_keys_run_out",  "",                            "-t",                 0, "\n\n\nTest complete !\n\n", ""},
    {"line_test_keys_run_out_lptb", "--interface lptb",        "-t",                 0, "\n\n\nTest complete !\n\n", ""},
    {"line_test_keys_run_out_io48", "--interface io48",        "-t",                 0, "\n\n\nTest complete !\n\n", ""},
    {"line_test_keys_run_out_io56", "--interface io56",        "-t",                 0, "\n\n\nTest complete !\n\n", ""},
    // The cartridge pulled in the middle of an operation.
    {"pulled_during_save",      "--rom game.gb --fault pull-after:30000", "-s keep.gb", 0, "Warning: checksum is wrong", "keep.gb", 65536},
    {"pulled_during_verify",    "--rom game.gb --fault pull-after:30000", "-v game.gb", 1, "\n\nverify failed !\n", "game.gb"},
    {"pulled_during_compare",   "--rom game.gb --sram save.sav --fault pull-after:12000", "-f save.sav", 1, "\n\nverify failed !\n", "save.sav"},
    {"pulled_during_backup",    "--rom game.gb --fault pull-after:12000", "-b keep.sav", 0, "", "keep.sav", 8192},
    {"pulled_during_module_save", "--module64 module.gb --fault pull-after:3000000", "-c keep.gb", 0, "", "keep.gb", 2 * 1024 * 1024},
    // A slot that answers nothing reads as a header of all ones: a battery RAM of no
    // known size, which no SRAM operation may take for an empty one.
    {"pulled_before_restore",   "--rom game.gb --fault pull-after:100", "-r save.sav", 1, "Unknown RAM size\n", "save.sav"},
    {"pulled_before_backup",    "--rom game.gb --fault pull-after:100", "-b keep.sav", 1, "Unknown RAM size\n", "keep.sav"},
    {"pulled_before_fill",      "--rom game.gb --sram save.sav --fault pull-after:100", "-o 7", 1, "Unknown RAM size\n", "save.sav"},
    {"pulled_before_save",      "--rom game.gb --fault pull-after:100", "-s keep.gb", 1, "Unknown ROM size\n", "keep.gb"},
    // Files that cannot be read.
    {"missing_analyse",         "",                            "-a missing.gb",      1, "Error opening file missing.gb\n", ""},
    {"missing_verify",          "",                            "-v missing",         1, "Error opening file missing.gb\n", ""},
    {"missing_restore",         "",                            "-r missing",         1, "Error opening file missing.sav\n", ""},
    {"missing_compare",         "",                            "-f missing",         1, "Error opening file missing.sav\n", ""},
    {"missing_program",         "",                            "-p missing",         1, "Error opening file missing.gb\n", ""},
    {"missing_new_program",     "",                            "-n missing",         1, "Error opening file missing.gb\n", ""},
    {"missing_multicart",       "",                            "-m",                 1, "Error opening file startup.gb\n", ""},
    {"folder_analyse",          "",                            "-a dir.gb",          1, "Error opening file dir.gb\n", ""},
    {"folder_verify",           "",                            "-v dir.gb",          1, "Error opening file dir.gb\n", ""},
    {"folder_restore",          "",                            "-r dir.gb",          1, "Error opening file dir.gb\n", ""},
    {"folder_program",          "",                            "-p dir.gb",          1, "Error opening file dir.gb\n", ""},
    {"missing_folder_verify",   "",                            "-v none/x.gb",       1, "Error opening file none/x.gb\n", ""},
    {"missing_folder_compare",  "",                            "-f none/x.sav",      1, "Error opening file none/x.sav\n", ""},
    {"unreadable_verify",       "",                            "-v noread.gb",       1, "Error opening file noread.gb\n", "", -1, Condition::UNPRIVILEGED},
    {"unreadable_restore",      "",                            "-r noread.gb",       1, "Error opening file noread.gb\n", "", -1, Condition::UNPRIVILEGED},
    {"read_error_restore",      "--rom game.gb --sram save.sav", "-r eio.gb",        1, "Unexpected EOF\n", "save.sav"},
    // Files that cannot be written.
    {"folder_save",             "",                            "-s dir.gb",          1, "Error opening file dir.gb\n", ""},
    {"folder_backup",           "",                            "-b dir.gb",          1, "Error opening file dir.gb\n", ""},
    {"missing_folder_save",     "",                            "-s none/x.gb",       1, "Error opening file none/x.gb\n", ""},
    {"missing_folder_backup",   "",                            "-b none/x.sav",      1, "Error opening file none/x.sav\n", ""},
    {"read_only_folder_save",   "",                            "-s ro/x.gb",         1, "Error opening file ro/x.gb\n", "", -1, Condition::UNPRIVILEGED},
    {"read_only_folder_backup", "",                            "-b ro/x.sav",        1, "Error opening file ro/x.sav\n", "", -1, Condition::UNPRIVILEGED},
    {"read_only_folder_module_save", "--module64 module.gb",   "-c ro/x.gb",         1, "Error opening file ro/x.gb\n", "", -1, Condition::UNPRIVILEGED},
    {"another_users_file_save", "",                            "-s theirs.gb",       1, "Error opening file theirs.gb\n", "theirs.gb", -1, Condition::UNPRIVILEGED},
    {"dangling_link_save",      "",                            "-s dangling.gb",     1, "Error opening file dangling.gb\n", ""},
    {"dangling_link_backup",    "--rom game.gb",               "-b dangling.sav",    1, "Error opening file dangling.sav\n", ""},
    {"link_loop_save",          "",                            "-s loop.gb",         1, "Error opening file loop.gb\n", ""},
    {"read_only_filesystem_save", "",                          "-s /proc/x.gb",      1, "Error opening file /proc/x.gb\n", ""},
    {"folder_module_save",      "--module64 module.gb",        "-c dir.gb",          1, "Error opening file dir.gb\n", ""},
    {"missing_folder_module_save", "--module64 module.gb",     "-c none/x.gb",       1, "Error opening file none/x.gb\n", ""},
    {"device_full_module_save", "--module64 module.gb",        "-c full.gb",         1, "Error writing file full.gb\n", ""},
    {"disk_full_module_save",   "--module64 module.gb",        "-c keep.gb",         1, "Error writing file keep.gb\n", "keep.gb", -1, Condition::FILE_LIMIT},
    {"device_full_save",        "",                            "-s full.gb",         1, "Error writing file full.gb\n", ""},
    {"device_full_backup",      "",                            "-b full.gb",         1, "Error writing file full.gb\n", ""},
    {"disk_full_save",          "",                            "-s keep.gb",         1, "Error writing file keep.gb\n", "keep.gb", -1, Condition::FILE_LIMIT},
    {"disk_full_backup",        "",                            "-b keep.sav",        1, "Error writing file keep.sav\n", "keep.sav", -1, Condition::FILE_LIMIT},
    // The simulator's own save file: left alone by a run that did not change it, and kept
    // whole when writing the changed one fails.
    {"disk_full_sram_untouched", "--rom game.gb --sram save.sav", "-a",              0, "", "save.sav", -1, Condition::FILE_LIMIT},
    {"disk_full_sram_changed",  "--rom game.gb --sram save.sav", "-o 1",             2, "", "save.sav", -1, Condition::FILE_LIMIT},
};
// clang-format on

// No row may take longer than this on the simulated hardware: the longest bound the
// program puts on a chip's busy state, the chip erase's, is under eleven minutes.
constexpr double HARDWARE_SECONDS_LIMIT = 660.0;

std::vector<std::string> words(const char* text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

void write_text(const std::string& name, const std::string& text) {
    write_bytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void prepare(const TempDir& dir, const FaultRow& row) {
    if (std::string(row.sim).find("module.gb") != std::string::npos) {
        write_bytes(
            dir.file("module.gb"),
            sim::make_rom({.title = "MODULE", .cart_type = 0x01, .rom_code = 6, .seed = 12}));
    }
    const std::vector<uint8_t> rom = sim::make_rom(
        {.title = "FAULTS", .cart_type = 0x03, .rom_code = 1, .ram_code = 2, .seed = 11});
    write_bytes(dir.file("game.gb"), rom);
    std::vector<uint8_t> sram(8192);
    for (std::size_t i = 0; i < sram.size(); ++i)
        sram[i] = static_cast<uint8_t>(i * 7 + 3);
    write_bytes(dir.file("save.sav"), sram);
    write_text(dir.file("keep.gb"), "an earlier image that must survive");
    write_text(dir.file("keep.sav"), "an earlier save that must survive");
    std::filesystem::create_directory(dir.file("dir.gb"));
    std::filesystem::create_directory(dir.file("ro"));
    chmod(dir.file("ro").c_str(), 0555);
    write_bytes(dir.file("noread.gb"), rom);
    chmod(dir.file("noread.gb").c_str(), 0);
    std::filesystem::create_symlink("/dev/full", dir.file("full.gb"));
    std::filesystem::create_symlink("/proc/self/mem", dir.file("eio.gb"));
    write_text(dir.file("empty.gb"), "");
    write_text(dir.file("theirs.gb"), "someone else's image");
    chmod(dir.file("theirs.gb").c_str(), 0444);
    std::filesystem::create_symlink("missing.gb", dir.file("dangling.gb"));
    std::filesystem::create_symlink("missing.sav", dir.file("dangling.sav"));
    std::filesystem::create_symlink("loop.gb", dir.file("loop.gb"));
}

std::optional<double> hardware_seconds(const std::string& err) {
    const std::string label = "hardware time ";
    const auto at = err.rfind(label);
    if (at == std::string::npos) return std::nullopt;
    return std::strtod(err.c_str() + at + label.size(), nullptr);
}

// vorpelt-sim as a child process in the row's folder, as the row's condition asks: as an
// unprivileged user, or under a file-size limit with SIGXFSZ as a shell leaves it.
SimRunResult run_child(const FaultRow& row, const std::vector<std::string>& args,
                       const TempDir& dir) {
    std::string command = "cd " + shell_quote(dir.path()) + " && ";
    if (row.condition == Condition::FILE_LIMIT) command += "ulimit -f 8 && ";  // 4 KB
    std::string sim = binary_dir() + "/vorpelt-sim";
    if (row.condition == Condition::UNPRIVILEGED) {
        open_to_unprivileged(dir.path(), false);
        command += unprivileged_prefix();
        sim = unprivileged_program("vorpelt-sim");
    }
    command += shell_quote(sim);
    for (const std::string& arg : args)
        command += " " + shell_quote(arg);
    const CommandResult child = run_command(command);
    return {child.status, child.out, child.err, ""};
}

void PrintTo(const FaultRow& row, std::ostream* os) {
    *os << row.name;
}

class FaultMatrix : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FaultMatrix, EndsWithItsMessageAndLeavesFilesAlone) {
    const FaultRow& row = GetParam();
    TempDir dir;
    prepare(dir, row);
    std::vector<uint8_t> before;
    if (*row.file != '\0') before = read_bytes(dir.file(row.file));

    std::vector<std::string> args = words(row.sim);
    args.insert(args.end(), {"--hw-time", "--"});
    for (const std::string& word : words(row.program))
        args.push_back(word);
    const SimRunResult run = row.condition == Condition::NONE ? run_sim(args, false, dir.path())
                                                              : run_child(row, args, dir);

    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    EXPECT_NE(run.out.find(row.message), std::string::npos)
        << "expected \"" << row.message << "\" in:\n"
        << run.out;
    const std::optional<double> seconds = hardware_seconds(run.err);
    ASSERT_TRUE(seconds.has_value()) << run.err;
    EXPECT_LT(*seconds, HARDWARE_SECONDS_LIMIT);
    if (*row.file != '\0' && row.size < 0) {
        EXPECT_EQ(read_bytes(dir.file(row.file)), before) << row.file << " changed";
    }
    if (*row.file != '\0' && row.size >= 0) {
        EXPECT_EQ(std::filesystem::file_size(dir.file(row.file)), static_cast<uintmax_t>(row.size));
    }
    // A failed or finished save leaves no half-written temporary file behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        EXPECT_NE(entry.path().filename().string().rfind(".vorpelt-", 0), 0u) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrix, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<FaultRow>& row_info) {
                             return std::string(row_info.param.name);
                         });

}  // namespace
}  // namespace vorpelt::testing
