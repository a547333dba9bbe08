// SPDX-License-Identifier: MIT
// What one option leaves behind must not change what the next one does: an MBC1 left on
// an upper bank by a walk, a header whose sizes no table holds, an empty image to program.
// Each of these once ended as a success that had done nothing, or the wrong thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/expected_text.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

// A 1 MB ROM+MBC1+RAM+battery cartridge with 8 KB of RAM, its RAM contents in save.sav.
struct LargeMbc1 {
    LargeMbc1() {
        write_bytes(dir.file("big.gb"), rom);
        for (std::size_t i = 0; i < sram.size(); ++i)
            sram[i] = static_cast<uint8_t>(i * 13 + 5);
        write_bytes(dir.file("save.sav"), sram);
    }
    SimRunResult run(const std::vector<std::string>& options) const {
        std::vector<std::string> args{"--rom", "big.gb", "--sram", "save.sav", "--"};
        args.insert(args.end(), options.begin(), options.end());
        return run_sim(args, false, dir.path());
    }

    TempDir dir;
    std::vector<uint8_t> rom = sim::make_rom(
        {.title = "LARGE", .cart_type = 0x03, .rom_code = 5, .ram_code = 2, .seed = 21});
    std::vector<uint8_t> sram = std::vector<uint8_t>(8192);
};

// The 16 lines of a page dump of these bytes.
std::string dump_text(const uint8_t* bytes) {
    std::string out;
    char cell[8];
    for (int line = 0; line < 16; ++line) {
        std::snprintf(cell, sizeof cell, "%02x - ", line * 16);
        out += cell;
        std::string text;
        for (int i = 0; i < 16; ++i) {
            const uint8_t b = bytes[line * 16 + i];
            std::snprintf(cell, sizeof cell, "%02x ", b);
            out += cell;
            text += b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
        }
        out += "   " + text + "\n";
    }
    return out;
}

TEST(LeftState, ABackupAfterALargeSaveReadsTheRightHeader) {
    LargeMbc1 cart;
    const SimRunResult run = cart.run({"-s", "game", "-b", "game"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("No RAM with battery"), std::string::npos);
    EXPECT_TRUE(read_bytes(cart.dir.file("game.gb")) == cart.rom);
    EXPECT_TRUE(read_bytes(cart.dir.file("game.sav")) == cart.sram);
}

TEST(LeftState, TwoLargeSavesGiveTwoWholeImages) {
    LargeMbc1 cart;
    const SimRunResult run = cart.run({"-s", "a", "-s", "b"});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string one =
        header_text("LARGE", "3(ROM+MBC1+SRAM(Battery))", "5(1024 kB)", "2(8 kB)") +
        rom_walk_text("Reading", 2, 32) + "Checksum OK\n";
    EXPECT_EQ(run.out, "\n" + one + one);
    EXPECT_TRUE(read_bytes(cart.dir.file("a.gb")) == cart.rom);
    EXPECT_TRUE(read_bytes(cart.dir.file("b.gb")) == cart.rom);
}

TEST(LeftState, DumpsAfterALargeSaveShowBanksZeroAndOne) {
    struct Case {
        const char* page;
        std::size_t rom_offset;  // where the page's bytes lie in the image
    };
    for (const Case& c : {Case{"1", 0x0100}, Case{"64", 0x4000}, Case{"127", 0x7F00}}) {
        SCOPED_TRACE(c.page);
        LargeMbc1 cart;
        const SimRunResult run = cart.run({"-s", "a", "-d", c.page});
        EXPECT_EQ(run.status, 0);
        const std::string dump = dump_text(cart.rom.data() + c.rom_offset);
        ASSERT_GE(run.out.size(), dump.size());
        EXPECT_EQ(run.out.substr(run.out.size() - dump.size()), dump);
    }
}

TEST(LeftState, AnAnalysisAfterARamWalkPastBankZeroReadsBankZero) {
    // 32 KB of RAM: the backup ends on RAM bank 3, which an MBC1 in mode 1 also puts on
    // the upper ROM bank bits.
    TempDir dir;
    const std::vector<uint8_t> rom = sim::make_rom(
        {.title = "BANKS", .cart_type = 0x03, .rom_code = 5, .ram_code = 3, .seed = 4});
    write_bytes(dir.file("cart.gb"), rom);
    const SimRunResult run =
        run_sim({"--rom", "cart.gb", "--", "-b", "x", "-a"}, false, dir.path());
    EXPECT_EQ(run.status, 0);
    const std::string analysis =
        header_text("BANKS", "3(ROM+MBC1+SRAM(Battery))", "5(1024 kB)", "3(32 kB)");
    EXPECT_EQ(run.out, "\n" + analysis + ram_walk_text("Reading bank ", 4, 32) + analysis);
}

TEST(LeftState, RunsThatNeverLeaveAnUpperBankWriteNothingMore) {
    // A small MBC1 cartridge: saved, backed up and dumped twice over, each round must
    // take exactly the port accesses of the first, with nothing put before its header
    // reads or its dump.
    TempDir dir;
    write_bytes(
        dir.file("cart.gb"),
        sim::make_rom(
            {.title = "SMALL", .cart_type = 0x03, .rom_code = 2, .ram_code = 2, .seed = 2}));
    auto accesses = [&](const std::vector<std::string>& options) {
        std::vector<std::string> args{"--rom", "cart.gb", "--"};
        args.insert(args.end(), options.begin(), options.end());
        const SimRunResult run = run_sim(args, true, dir.path());
        EXPECT_EQ(run.status, 0);
        return std::count(run.trace.begin(), run.trace.end(), '\n');
    };
    const auto none = accesses({"-w", "2000"});
    const auto once = accesses({"-s", "a", "-b", "x", "-d", "64"});
    const auto twice =
        accesses({"-s", "a", "-b", "x", "-d", "64", "-s", "a", "-b", "x", "-d", "64"});
    EXPECT_EQ(twice - once, once - none);
}

struct OddSizeCase {
    const char* option;
    const char* message;
};

TEST(LeftState, SizesBeyondTheTablesEndTheRunWithAMessage) {
    TempDir dir;
    std::vector<uint8_t> rom =
        sim::make_rom({.title = "ODD", .cart_type = 0x03, .rom_code = 0, .ram_code = 2, .seed = 3});
    rom[0x148] = 0x20;  // ROM size
    rom[0x149] = 0x09;  // RAM size
    sim::fix_checksums(rom);
    write_bytes(dir.file("odd.gb"), rom);
    const std::vector<uint8_t> sram(8192, 0x5A);
    write_bytes(dir.file("odd.sav"), sram);
    for (const OddSizeCase& c :
         {OddSizeCase{"-s", "Unknown ROM size\n"}, OddSizeCase{"-b", "Unknown RAM size\n"},
          OddSizeCase{"-r", "Unknown RAM size\n"}, OddSizeCase{"-f", "Unknown RAM size\n"},
          OddSizeCase{"-o", "Unknown RAM size\n"}}) {
        SCOPED_TRACE(c.option);
        write_bytes(dir.file("keep.gb"), {1, 2, 3});
        write_bytes(dir.file("keep.sav"), {4, 5, 6});
        const std::string file = std::string(c.option) == "-s" ? "keep.gb" : "keep.sav";
        const std::string arg = std::string(c.option) == "-o" ? "9" : file;
        const SimRunResult run = run_sim(
            {"--rom", "odd.gb", "--sram", "odd.sav", "--", c.option, arg}, false, dir.path());
        EXPECT_EQ(run.status, 1);
        const std::string tail = c.message;
        ASSERT_GE(run.out.size(), tail.size());
        EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
        EXPECT_EQ(read_bytes(dir.file("keep.gb")), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(read_bytes(dir.file("keep.sav")), (std::vector<uint8_t>{4, 5, 6}));
        EXPECT_TRUE(read_bytes(dir.file("odd.sav")) == sram);
    }
}

TEST(LeftState, AnEmptyImageIsRefusedBeforeTheChipIsErased) {
    TempDir dir;
    write_bytes(dir.file("empty.gb"), {});
    const std::vector<uint8_t> flash(512 * 1024, 0x3C);
    for (const char* option : {"-p", "-n", "-m"}) {
        SCOPED_TRACE(option);
        write_bytes(dir.file("flash.bin"), flash);
        std::vector<std::string> args{"--flash", "AM29F040", "--flash-image", "flash.bin", "--"};
        if (std::string(option) == "-m") {
            args.insert(args.end(), {"-a", "empty", "-m"});
        } else {
            args.insert(args.end(), {option, "empty"});
        }
        const SimRunResult run = run_sim(args, false, dir.path());
        EXPECT_EQ(run.status, 1);
        const std::string tail = "File empty.gb is empty\n";
        ASSERT_GE(run.out.size(), tail.size());
        EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
        EXPECT_EQ(run.out.find("erase"), std::string::npos);
        EXPECT_TRUE(read_bytes(dir.file("flash.bin")) == flash);
    }
}

}  // namespace
}  // namespace vorpelt::testing
