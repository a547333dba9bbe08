// SPDX-License-Identifier: MIT
// The page dump through the whole program: ROM bank 0, ROM bank 1 whatever bank an
// earlier option left selected, and the first RAM bank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

// The sixteen lines of a page whose byte i is i.
const char* const COUNTING_PAGE =
    "00 - 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f    ................\n"
    "10 - 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f    ................\n"
    "20 - 20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d 2e 2f     !\"#$%&'()*+,-./\n"
    "30 - 30 31 32 33 34 35 36 37 38 39 3a 3b 3c 3d 3e 3f    0123456789:;<=>?\n"
    "40 - 40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f    @ABCDEFGHIJKLMNO\n"
    "50 - 50 51 52 53 54 55 56 57 58 59 5a 5b 5c 5d 5e 5f    PQRSTUVWXYZ[\\]^_\n"
    "60 - 60 61 62 63 64 65 66 67 68 69 6a 6b 6c 6d 6e 6f    `abcdefghijklmno\n"
    "70 - 70 71 72 73 74 75 76 77 78 79 7a 7b 7c 7d 7e 7f    pqrstuvwxyz{|}~.\n"
    "80 - 80 81 82 83 84 85 86 87 88 89 8a 8b 8c 8d 8e 8f    ................\n"
    "90 - 90 91 92 93 94 95 96 97 98 99 9a 9b 9c 9d 9e 9f    ................\n"
    "a0 - a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa ab ac ad ae af    ................\n"
    "b0 - b0 b1 b2 b3 b4 b5 b6 b7 b8 b9 ba bb bc bd be bf    ................\n"
    "c0 - c0 c1 c2 c3 c4 c5 c6 c7 c8 c9 ca cb cc cd ce cf    ................\n"
    "d0 - d0 d1 d2 d3 d4 d5 d6 d7 d8 d9 da db dc dd de df    ................\n"
    "e0 - e0 e1 e2 e3 e4 e5 e6 e7 e8 e9 ea eb ec ed ee ef    ................\n"
    "f0 - f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 fa fb fc fd fe ff    ................\n";

class Dump : public ::testing::Test {
  protected:
    void SetUp() override {
        // 64 KB MBC1 with 8 KB of battery RAM; bank 1 starts with a counting page.
        std::vector<uint8_t> rom =
            sim::make_rom({.title = "DUMP", .cart_type = 0x03, .rom_code = 1, .ram_code = 2});
        for (int i = 0; i < 256; ++i) {
            rom[0x4000 + i] = static_cast<uint8_t>(i);
            rom[0x0000 + i] = static_cast<uint8_t>(i);
        }
        sim::fix_checksums(rom);
        write_bytes(dir.file("cart.gb"), rom);
        std::vector<uint8_t> ram(8192, 0xEE);
        for (int i = 0; i < 256; ++i)
            ram[i] = static_cast<uint8_t>(i);
        write_bytes(dir.file("cart.sav"), ram);
    }
    SimRunResult run(std::vector<std::string> options) {
        std::vector<std::string> args{"--rom", "cart.gb", "--sram", "cart.sav", "--"};
        args.insert(args.end(), options.begin(), options.end());
        return run_sim(args, false, dir.path());
    }
    TempDir dir;
};

TEST_F(Dump, DefaultPageIsTheHeaderPageOfBankZero) {
    const SimRunResult result = run({"-d"});
    EXPECT_EQ(result.status, 0);
    const std::string out = result.out;
    EXPECT_EQ(out.substr(0, 20), "\nBase address : 100\n");
    EXPECT_EQ(out.substr(20, 4 * 73),
              "00 - 00 c3 50 01 00 00 00 00 00 00 00 00 00 00 00 00    ..P.............\n"
              "10 - 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00    ................\n"
              "20 - 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00    ................\n"
              "30 - 00 00 00 00 44 55 4d 50 00 00 00 00 00 00 00 00    ....DUMP........\n");
    EXPECT_EQ(out.substr(20 + 4 * 73, 43), "40 - 00 00 00 00 00 00 00 03 01 02 01 01 00");
    EXPECT_EQ(out.size(), 20u + 16 * 73);
}

TEST_F(Dump, PageZeroByWrapAndBankOneAfterASaveLeftAnotherBankSelected) {
    const SimRunResult page0 = run({"-d", "256"});
    EXPECT_EQ(page0.status, 0);
    EXPECT_EQ(page0.out, std::string("\nBase address : 0\n") + COUNTING_PAGE);

    const SimRunResult bank1 = run({"-s", "saved", "-d", "64"});
    EXPECT_EQ(bank1.status, 0);
    const std::string tail = std::string("Checksum OK\nBase address : 4000\n") + COUNTING_PAGE;
    ASSERT_GE(bank1.out.size(), tail.size());
    EXPECT_EQ(bank1.out.substr(bank1.out.size() - tail.size()), tail);
}

TEST_F(Dump, RamPageShowsTheFirstRamBank) {
    const SimRunResult result = run({"-d", "160", "-d", "161"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.substr(0, 21 + 16 * 73),
              std::string("\nBase address : a000\n") + COUNTING_PAGE);
    EXPECT_NE(result.out.find("Base address : a100\n"
                              "00 - ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee ee    "
                              "................\n"),
              std::string::npos);
}

}  // namespace
}  // namespace vorpelt::testing
