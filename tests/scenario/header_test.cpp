// SPDX-License-Identifier: MIT
// -a through the whole program: the cartridge's header with its clock, and a file's
// header with the clock of the cartridge in the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/support/expected_text.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

TEST(AnalyzeOption, CartridgeClockIsShownAfterTheTypeLine) {
    TempDir dir;
    write_bytes(dir.file("cart.gb"),
                sim::make_rom({.title = "TIMER", .cart_type = 0x10, .rom_code = 2, .ram_code = 3}));
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-a"}, {"-a", ""}, {"-a", "x.b"}}) {
        std::vector<std::string> args{"--rom", "cart.gb", "--rtc", "13:07:05:300", "--"};
        args.insert(args.end(), options.begin(), options.end());
        const SimRunResult run = run_sim(args, false, dir.path());
        // -a "x.b": a three-character name is the cartridge too. The clock has run through
        // the one-second wait of the start-up.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out,
                  "\n" + header_text("TIMER", "16(ROM+MBC3(Timer)+SRAM(Battery))", "2(128 kB)",
                                     "3(32 kB)",
                                     "Cartridge time: 13:07:06 HH:MM:SS   day 300 of the year\n"));
    }
}

TEST(AnalyzeOption, FileHeaderShowsTheClockOfTheCartridgeInTheReader) {
    TempDir dir;
    write_bytes(dir.file("cart.gb"),
                sim::make_rom({.title = "IN READER", .cart_type = 0x0F, .rom_code = 1}));
    write_bytes(dir.file("image.gb"),
                sim::make_rom({.title = "ON DISK", .cart_type = 0x13, .rom_code = 1}));
    const SimRunResult run = run_sim(
        {"--rom", "cart.gb", "--rtc", "1:02:03:257", "--", "-a", "image"}, false, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "\nFile size     : 5\nChip size     : 524288 bits (65536 bytes)\n" +
                  header_text("ON DISK", "19(ROM+MBC3+SRAM(Battery))", "1(64 kB)", "0(0 kB)",
                              "Cartridge time: 01:02:04 HH:MM:SS   day 257 of the year\n"));
}

// An MMM01 cartridge starts unmapped: the header the program reads is the menu's, in
// the last 32 KB, not the first game's at the start of the ROM.
TEST(AnalyzeOption, Mmm01CartridgeShowsItsMenusHeader) {
    TempDir dir;
    std::vector<uint8_t> rom =
        sim::make_rom({.title = "FIRST GAME", .cart_type = 0x01, .rom_code = 3, .seed = 3});
    const std::vector<uint8_t> menu =
        sim::make_rom({.title = "MENU", .cart_type = 0x0B, .rom_code = 3, .seed = 4});
    std::copy(menu.begin(), menu.begin() + 0x8000, rom.end() - 0x8000);
    write_bytes(dir.file("multi.gb"), rom);
    // The menu's header names the board, so no --mapper is needed.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--rom", "multi.gb", "--mapper", "mmm01", "--", "-a"},
          std::vector<std::string>{"--rom", "multi.gb", "--", "-a"}}) {
        const SimRunResult run = run_sim(args, false, dir.path());
        EXPECT_EQ(run.status, 0) << args.size();
        EXPECT_EQ(run.out, "\n" + header_text("MENU", "11(ROM+MMM01)", "3(256 kB)", "0(0 kB)"));
    }
}

}  // namespace
}  // namespace vorpelt::testing
