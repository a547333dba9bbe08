// SPDX-License-Identifier: MIT
// -a through the whole program: the cartridge's header with its clock, and a file's
// header with the clock of the cartridge in the reader.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorpelt::testing
