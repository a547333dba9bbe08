// SPDX-License-Identifier: MIT
// ROM save and verify through the whole program on the simulated machine: the saved file
// against the cartridge, the checksum verdict, and every way a verify can end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/expected_text.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

// The global checksum a save computes: every byte but the two that hold it.
uint16_t sum_of(const std::vector<uint8_t>& rom) {
    uint16_t sum = 0;
    for (std::size_t i = 0; i < rom.size(); ++i) {
        if (i != 0x14E && i != 0x14F) sum = static_cast<uint16_t>(sum + rom[i]);
    }
    return sum;
}

struct SaveCase {
    uint8_t cart_type;
    uint8_t rom_code;
    const char* type_text;
    const char* rom_text;
    int mbc_banks;
    int banks;
};

class RomSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(RomSave, SavedFileEqualsTheCartridgeAndTheChecksumIsRight) {
    const SaveCase& c = GetParam();
    TempDir dir;
    const std::vector<uint8_t> rom = sim::make_rom(
        {.title = "ROUND TRIP", .cart_type = c.cart_type, .rom_code = c.rom_code, .seed = 7});
    write_bytes(dir.file("cart.gb"), rom);
    const SimRunResult run = run_sim({"--rom", "cart.gb", "--", "-s", "saved"}, false, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\n" + header_text("ROUND TRIP", c.type_text, c.rom_text, "0(0 kB)") +
                           rom_walk_text("Reading", c.mbc_banks, c.banks) + "Checksum OK\n");
    EXPECT_TRUE(read_bytes(dir.file("saved.gb")) == rom);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWalk, RomSave,
    ::testing::Values(SaveCase{0x00, 0, "0(ROM ONLY)", "0(32 kB)", 1, 2},
                      SaveCase{0x01, 1, "1(ROM+MBC1)", "1(64 kB)", 1, 4},
                      SaveCase{0x01, 4, "1(ROM+MBC1)", "4(512 kB)", 1, 32},
                      SaveCase{0x01, 5, "1(ROM+MBC1)", "5(1024 kB)", 2, 32},
                      SaveCase{0x01, 6, "1(ROM+MBC1)", "6(2048 kB)", 4, 32},
                      SaveCase{0x05, 3, "5(ROM+MBC2)", "3(256 kB)", 1, 16},
                      SaveCase{0x1A, 6, "26(ROM+MBC5+SRAM)", "6(2048 kB)", 1, 128},
                      SaveCase{0x19, 7, "25(ROM+MBC5)", "7(4096 kB)", 1, 256}));

TEST(RomSaveMbc3, ClockLineStandsBetweenTypeAndSizeAndAllBanksAreSaved) {
    TempDir dir;
    const std::vector<uint8_t> rom =
        sim::make_rom({.title = "CLOCKED", .cart_type = 0x0F, .rom_code = 6, .seed = 11});
    write_bytes(dir.file("cart.gb"), rom);
    const SimRunResult run = run_sim(
        {"--rom", "cart.gb", "--rtc", "10:20:30:5", "--", "-s", "saved"}, false, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The clock has run through the one-second wait of the start-up.
    EXPECT_EQ(run.out,
              "\n" +
                  header_text("CLOCKED", "15(ROM+MBC3(Timer,Battery))", "6(2048 kB)", "0(0 kB)",
                              "Cartridge time: 10:20:31 HH:MM:SS   day 5 of the year\n") +
                  rom_walk_text("Reading", 1, 128) + "Checksum OK\n");
    EXPECT_TRUE(read_bytes(dir.file("saved.gb")) == rom);
}

TEST(RomSaveChecksum, ACorruptedByteOrDamagedChecksumBytesGiveTheWarningWithBothSums) {
    std::vector<uint8_t> corrupted =
        sim::make_rom({.title = "BAD", .cart_type = 0x01, .rom_code = 1});
    corrupted[0x9000] ^= 0x40;
    std::vector<uint8_t> damaged =
        sim::make_rom({.title = "BAD", .cart_type = 0x01, .rom_code = 1});
    damaged[0x14E] = 0x00;
    damaged[0x14F] = 0x2A;
    for (const std::vector<uint8_t>& rom : {corrupted, damaged}) {
        TempDir dir;
        write_bytes(dir.file("cart.gb"), rom);
        const SimRunResult run =
            run_sim({"--rom", "cart.gb", "--", "-s", "saved"}, false, dir.path());
        EXPECT_EQ(run.status, 0);
        const unsigned expected = rom[0x14E] << 8 | rom[0x14F];
        const std::string warning =
            rom_walk_text("Reading", 1, 4) + "Warning: checksum is wrong (waiting for " +
            std::to_string(expected) + "X, got " + std::to_string(sum_of(rom)) + "X)\n";
        ASSERT_GE(run.out.size(), warning.size());
        EXPECT_EQ(run.out.substr(run.out.size() - warning.size()), warning);
        // The image is kept all the same.
        EXPECT_TRUE(read_bytes(dir.file("saved.gb")) == rom);
    }
}

TEST(RomSaveChecksum, TwoSavesInOneRunGiveTwoIdenticalFiles) {
    TempDir dir;
    const std::vector<uint8_t> rom = sim::make_rom({.title = "TWICE"});
    write_bytes(dir.file("cart.gb"), rom);
    const SimRunResult run =
        run_sim({"--rom", "cart.gb", "--", "-s", "a", "-s", "b"}, false, dir.path());
    EXPECT_EQ(run.status, 0);
    const std::string one = header_text("TWICE", "0(ROM ONLY)", "0(32 kB)", "0(0 kB)") +
                            rom_walk_text("Reading", 1, 2) + "Checksum OK\n";
    EXPECT_EQ(run.out, "\n" + one + one);
    EXPECT_TRUE(read_bytes(dir.file("a.gb")) == rom);
    EXPECT_TRUE(read_bytes(dir.file("b.gb")) == rom);
}

// Every option that writes a file opens it first: one that cannot be opened ends the run
// before a byte of the cartridge is read, with nothing but its message.
TEST(SaveOpening, AnOutputThatCannotBeOpenedEndsTheRunBeforeTheCartridgeIsRead) {
    TempDir dir;
    for (const char* option : {"-s", "-b", "-c"}) {
        SCOPED_TRACE(option);
        const std::string name = std::string("none/x") + (option[1] == 'b' ? ".sav" : ".gb");
        const SimRunResult run = run_sim({"--", option, "none/x"}, true, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "\nError opening file " + name + "\n");
        // Start-up and the idle sequence only: no cartridge read (a data read on the
        // status port) after the start-up's own.
        EXPECT_EQ(run.trace.find("R 0379"), std::string::npos);
    }
}

TEST(RomSaveChecksum, SizeCodeBeyondTheTableEndsTheRunAndKeepsAnOldFile) {
    TempDir dir;
    std::vector<uint8_t> rom = sim::make_rom({.title = "HUGE", .cart_type = 0x01});
    rom[0x148] = 8;
    sim::fix_checksums(rom);
    write_bytes(dir.file("cart.gb"), rom);
    write_bytes(dir.file("old.gb"), {1, 2, 3});
    const SimRunResult run =
        run_sim({"--rom", "cart.gb", "--", "-s", "old", "-s", "new"}, false, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "\n" + header_text("HUGE", "1(ROM+MBC1)", "8(0 kB)", "0(0 kB)") +
                           "Unknown ROM size\n");
    EXPECT_EQ(read_bytes(dir.file("old.gb")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(file_exists(dir.file("new.gb")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);  // cart.gb and old.gb: no temporary left
}

// The start of a verify's text for a 64 KB MBC1 file of the given length class.
std::string verify_head(const std::string& title, const char* rom_text) {
    return "\nFile size     : 5\nChip size     : 524288 bits (65536 bytes)\n" +
           header_text(title, "1(ROM+MBC1)", rom_text, "0(0 kB)") +
           "\nChip size     : 524288 bits (65536 bytes)\n";
}

class RomVerify : public ::testing::Test {
  protected:
    void SetUp() override {
        rom = sim::make_rom({.title = "VERIFY", .cart_type = 0x01, .rom_code = 1, .seed = 3});
        write_bytes(dir.file("cart.gb"), rom);
    }
    SimRunResult verify(const std::vector<uint8_t>& file) {
        write_bytes(dir.file("file.gb"), file);
        return run_sim({"--rom", "cart.gb", "--", "-v", "file"}, false, dir.path());
    }
    TempDir dir;
    std::vector<uint8_t> rom;
};

TEST_F(RomVerify, MatchingFileEndsWithVerifyOk) {
    const SimRunResult run = verify(rom);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, verify_head("VERIFY", "1(64 kB)") + rom_walk_text("Verify", 1, 4) +
                           "\n\nverify ok !");
}

TEST_F(RomVerify, LongerFileIsComparedOverTheRomOnly) {
    std::vector<uint8_t> longer = rom;
    longer.resize(rom.size() + 1000, 0x55);
    const SimRunResult run = verify(longer);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, verify_head("VERIFY", "1(64 kB)") + rom_walk_text("Verify", 1, 4) +
                           "\n\nverify ok !");
}

TEST_F(RomVerify, FirstDifferenceEndsTheRun) {
    std::vector<uint8_t> differs = rom;
    differs[2 * 0x4000 + 0x180] ^= 1;  // bank 2, second page
    const SimRunResult run = verify(differs);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, verify_head("VERIFY", "1(64 kB)") + rom_walk_text("Verify", 1, 2) +
                           "Verify bank 2\n..\n\nverify failed !\n");
}

TEST_F(RomVerify, ShorterFileEndsWithUnexpectedEof) {
    std::vector<uint8_t> shorter(rom.begin(), rom.begin() + 0x8000 + 0x2050);
    const SimRunResult run = verify(shorter);
    EXPECT_EQ(run.status, 1);
    // 40960 bytes: a code of 4, so a 32 KB chip-size line; the header still names 64 KB.
    EXPECT_EQ(run.out, "\nFile size     : 4\nChip size     : 262144 bits (32768 bytes)\n" +
                           header_text("VERIFY", "1(ROM+MBC1)", "1(64 kB)", "0(0 kB)") +
                           "\nChip size     : 262144 bits (32768 bytes)\n" +
                           rom_walk_text("Verify", 1, 2) + "Verify bank 2\n" + dots(33) +
                           "Unexpected EOF\n");
}

// An empty file, or one whose header gives no known ROM size, leaves nothing to compare;
// the cartridge must not be declared equal to it.
TEST_F(RomVerify, NothingToCompareIsNoMatch) {
    std::vector<uint8_t> unknown_size = rom;
    unknown_size[0x148] = 8;
    for (const std::vector<uint8_t>& file : {std::vector<uint8_t>{}, unknown_size}) {
        const SimRunResult run = verify(file);
        EXPECT_EQ(run.status, 1);
        ASSERT_GE(run.out.size(), 18u);
        EXPECT_EQ(run.out.substr(run.out.size() - 18), "\n\nverify failed !\n");
        EXPECT_EQ(run.out.find("Verify bank"), std::string::npos);
    }
}

TEST_F(RomVerify, FileHeaderNamingASmallerRomLimitsTheComparison) {
    // The cartridge's second half differs from the file's, but the file's header (the
    // same as the cartridge's) says 32 KB.
    std::vector<uint8_t> small_cart = rom;
    small_cart[0x148] = 0;
    sim::fix_checksums(small_cart);
    write_bytes(dir.file("cart.gb"), small_cart);
    std::vector<uint8_t> file = small_cart;
    for (std::size_t i = 0x8000; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(~file[i]);
    const SimRunResult run = verify(file);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, verify_head("VERIFY", "0(32 kB)") + rom_walk_text("Verify", 1, 2) +
                           "\n\nverify ok !");
}

}  // namespace
}  // namespace vorpelt::testing
