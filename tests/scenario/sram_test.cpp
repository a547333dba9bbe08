// SPDX-License-Identifier: MIT
// The battery RAM through the whole program on the simulated machine: backup, restore,
// compare and fill on each kind of cartridge, and the paths that must not lose a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/expected_text.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

// upper: the bits every byte holds above the pattern (0xF0 for the MBC2's nibbles, whose
// upper half always reads as 1s).
std::vector<uint8_t> pattern(std::size_t size, unsigned seed, uint8_t upper = 0) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * seed + i / 256) | upper);
    return bytes;
}

struct SramCase {
    uint8_t cart_type;
    uint8_t ram_code;
    const char* type_text;
    const char* ram_text;
    int banks;
    int pages;
    uint8_t upper = 0;
    // MBC3 types show their clock, which runs on: its lines are left out of the comparison
    // here (the clock line has tests of its own).
    bool clock = false;
};

std::string without_clock_lines(std::string out) {
    for (std::size_t at; (at = out.find("Cartridge time: ")) != std::string::npos;)
        out.erase(at, out.find('\n', at) + 1 - at);
    return out;
}

// A cartridge in a scratch folder, its battery RAM kept in cart.sav between runs.
class SramCart {
  public:
    explicit SramCart(const SramCase& c) : case_(c) {
        write_bytes(
            dir.file("cart.gb"),
            sim::make_rom({.title = "SAVES", .cart_type = c.cart_type, .ram_code = c.ram_code}));
    }
    SimRunResult run(std::vector<std::string> options) const {
        std::vector<std::string> args{"--rom", "cart.gb", "--sram", "cart.sav", "--"};
        args.insert(args.end(), options.begin(), options.end());
        SimRunResult result = run_sim(args, false, dir.path());
        if (case_.clock) result.out = without_clock_lines(result.out);
        return result;
    }
    std::vector<uint8_t> pattern(unsigned seed) const {
        return testing::pattern(bytes(), seed, case_.upper);
    }
    std::string header() const {
        return header_text("SAVES", case_.type_text, "0(32 kB)", case_.ram_text);
    }
    std::size_t bytes() const { return std::size_t(case_.banks) * std::size_t(case_.pages) * 256; }
    std::string walk(const char* bank_line) const {
        return ram_walk_text(bank_line, case_.banks, case_.pages);
    }

    TempDir dir;

  private:
    SramCase case_;
};

class SramRoundTrip : public ::testing::TestWithParam<SramCase> {};

TEST_P(SramRoundTrip, BackupRestoreCompareAndFill) {
    SramCart cart(GetParam());
    const std::vector<uint8_t> saved = cart.pattern(7);
    write_bytes(cart.dir.file("cart.sav"), saved);

    SimRunResult run = cart.run({"-b", "backup"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n" + cart.header() + cart.walk("Reading bank "));
    EXPECT_TRUE(read_bytes(cart.dir.file("backup.sav")) == saved);

    const std::vector<uint8_t> other = cart.pattern(13);
    write_bytes(cart.dir.file("other.sav"), other);
    run = cart.run({"-r", "other", "-f", "other.sav"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n" + cart.header() + cart.walk("Writing bank ") + cart.header() +
                           cart.walk("Verify RAM bank ") + "\n\nverify ok !");
    EXPECT_TRUE(read_bytes(cart.dir.file("cart.sav")) == other);

    // The cartridge no longer holds the first backup.
    run = cart.run({"-f", "backup"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.substr(run.out.size() - 18), "\n\nverify failed !\n");

    run = cart.run({"-o", "255"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n" + cart.header() + cart.walk("Writing bank "));
    EXPECT_TRUE(read_bytes(cart.dir.file("cart.sav")) == std::vector<uint8_t>(cart.bytes(), 0xFF));
    run = cart.run({"-o"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(read_bytes(cart.dir.file("cart.sav")) ==
                std::vector<uint8_t>(cart.bytes(), GetParam().upper));
}

INSTANTIATE_TEST_SUITE_P(
    EachRamClass, SramRoundTrip,
    ::testing::Values(SramCase{0x03, 1, "3(ROM+MBC1+SRAM(Battery))", "1(2 kB)", 1, 8},
                      SramCase{0x03, 2, "3(ROM+MBC1+SRAM(Battery))", "2(8 kB)", 1, 32},
                      SramCase{0x03, 3, "3(ROM+MBC1+SRAM(Battery))", "3(32 kB)", 4, 32},
                      SramCase{0x09, 2, "9(ROM+SRAM(Battery))", "2(8 kB)", 1, 32},
                      SramCase{0x06, 3, "6(ROM+MBC2(Battery))", "512*4 Bit", 1, 2, 0xF0},
                      SramCase{0x13, 2, "19(ROM+MBC3+SRAM(Battery))", "2(8 kB)", 1, 32, 0, true},
                      SramCase{0x10, 3, "16(ROM+MBC3(Timer)+SRAM(Battery))", "3(32 kB)", 4, 32, 0,
                               true},
                      SramCase{0x1B, 1, "27(ROM+MBC5+SRAM(Battery))", "1(2 kB)", 1, 8},
                      SramCase{0x1E, 5, "30(ROM+MBC5(Rumble)+SRAM(Battery))", "5(64 kB)", 8, 32},
                      SramCase{0x1B, 4, "27(ROM+MBC5+SRAM(Battery))", "4(128 kB)", 16, 32}));

TEST(SramFaults, ClockWithoutRamHasNoBatteryRamToSave) {
    SramCart cart({0x0F, 0, "15(ROM+MBC3(Timer,Battery))", "0(0 kB)", 0, 0, 0, true});
    write_bytes(cart.dir.file("old.sav"), {1, 2, 3});
    const SimRunResult run = cart.run({"-b", "old", "-o", "1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n" + cart.header() + "No RAM with battery\n" + cart.header() +
                           "No RAM with battery\n");
    EXPECT_EQ(read_bytes(cart.dir.file("old.sav")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(SramFaults, NoBatteryRamCreatesNoFileAndKeepsAnOldOne) {
    SramCart cart({0x02, 2, "2(ROM+MBC1+SRAM)", "2(8 kB)", 1, 32});
    const std::vector<uint8_t> ram = pattern(8192, 3);
    write_bytes(cart.dir.file("cart.sav"), ram);
    write_bytes(cart.dir.file("old.sav"), {1, 2, 3});
    const SimRunResult run =
        cart.run({"-b", "new", "-b", "old", "-r", "old", "-f", "old", "-o", "9"});
    EXPECT_EQ(run.status, 0);
    std::string expected = "\n";
    for (int i = 0; i < 5; ++i)
        expected += cart.header() + "No RAM with battery\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_FALSE(file_exists(cart.dir.file("new.sav")));
    EXPECT_EQ(read_bytes(cart.dir.file("old.sav")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(read_bytes(cart.dir.file("cart.sav")) == ram);
}

TEST(SramFaults, BatteryWithoutRamSizeWalksOneEmptyBankAndWritesNoFile) {
    SramCart cart({0x03, 0, "3(ROM+MBC1+SRAM(Battery))", "0(0 kB)", 1, 0});
    write_bytes(cart.dir.file("old.sav"), {1, 2, 3});
    const SimRunResult run = cart.run({"-b", "new", "-b", "old"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "\n" + cart.header() + "Reading bank 0\n\n" + cart.header() + "Reading bank 0\n\n");
    EXPECT_FALSE(file_exists(cart.dir.file("new.sav")));
    EXPECT_EQ(read_bytes(cart.dir.file("old.sav")), (std::vector<uint8_t>{1, 2, 3}));
}

// With no RAM size nothing is compared, and that must not pass for a match.
TEST(SramFaults, CompareWithoutRamSizeIsNoMatch) {
    SramCart cart({0x03, 0, "3(ROM+MBC1+SRAM(Battery))", "0(0 kB)", 1, 0});
    write_bytes(cart.dir.file("old.sav"), {1, 2, 3});
    const SimRunResult run = cart.run({"-f", "old"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "\n" + cart.header() + "Verify RAM bank 0\n\n" + "\n\nverify failed !\n");
}

TEST(SramFaults, RestoreFromAShortFileLeavesTheSaveUntouched) {
    SramCart cart({0x03, 3, "3(ROM+MBC1+SRAM(Battery))", "3(32 kB)", 4, 32});
    const std::vector<uint8_t> ram = pattern(32768, 5);
    write_bytes(cart.dir.file("cart.sav"), ram);
    write_bytes(cart.dir.file("short.sav"), pattern(32767, 9));
    const SimRunResult run = cart.run({"-r", "short"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "\n" + cart.header() + "Unexpected EOF\n");
    EXPECT_TRUE(read_bytes(cart.dir.file("cart.sav")) == ram);
}

TEST(SramFaults, CompareWithAShortFileEndsWithUnexpectedEof) {
    SramCart cart({0x03, 2, "3(ROM+MBC1+SRAM(Battery))", "2(8 kB)", 1, 32});
    const std::vector<uint8_t> ram = pattern(8192, 5);
    write_bytes(cart.dir.file("cart.sav"), ram);
    write_bytes(cart.dir.file("short.sav"), std::vector<uint8_t>(ram.begin(), ram.begin() + 1000));
    const SimRunResult run = cart.run({"-f", "short"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "\n" + cart.header() + "Verify RAM bank 0\n" + dots(4) + "Unexpected EOF\n");
}

TEST(SramFaults, BackupIntoAFailingDeviceEndsWithTheWriteError) {
    SramCart cart({0x03, 2, "3(ROM+MBC1+SRAM(Battery))", "2(8 kB)", 1, 32});
    const SimRunResult run = cart.run({"-b", "/dev/./full"});
    EXPECT_EQ(run.status, 1);
    const std::string error = "Error writing file /dev/./full\n";
    ASSERT_GE(run.out.size(), error.size());
    EXPECT_EQ(run.out.substr(run.out.size() - error.size()), error);
}

TEST(SramFaults, SaveIntoAFailingDeviceEndsWithTheWriteError) {
    TempDir dir;
    write_bytes(dir.file("cart.gb"), sim::make_rom({.title = "FULL", .rom_code = 1}));
    const SimRunResult run =
        run_sim({"--rom", "cart.gb", "--", "-s", "/dev/./full"}, false, dir.path());
    EXPECT_EQ(run.status, 1);
    // The stream's buffer fills within the first bank: the run ends there.
    EXPECT_EQ(run.out.find("Reading bank 1\n"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 31), "Error writing file /dev/./full\n");
}

}  // namespace
}  // namespace vorpelt::testing
