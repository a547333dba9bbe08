// SPDX-License-Identifier: MIT
// Flash runs that must stop: chips that identification refuses, images that do not fit,
// bytes that will not program, and chips that never finish or report a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/scenario/flash_scenario.h"

namespace vorpelt::testing {
namespace {

// Each test fills a temporary directory with generated images, runs the program on the simulated
// machine through run_sim, and judges it by its exit status and the text it printed. Arguments
// before the lone "--" describe the cartridge and any fault in it; those after it are the
// program's own options. Related runs share a table, and its loop gives each case a fresh
// directory, so no case sees the files of another. Where the text alone is not enough, a test also
// reads the flash back or checks the simulated time.
constexpr uint32_t KB = 1024;

struct IdCase {
    const char* chip;
    // How the chip's write enable is wired, handed to --we: "wr" for /WR, "vin" for audio-in. The
    // same AM29F040 is announced with the new programming mode on the first and without it on the
    // second.
    const char* we;
    uint8_t rom_code;  // image of 32 KB << rom_code
    int status;
    const char* tail;  // the end of the run's text
};

TEST(FlashIdentify, EachChipOnItsProbe) {
    const IdCase cases[] = {
        {"AM29F040", "vin", 0, 0,
         "Manufacturer  : AMD or TI\nDeviceType    : 29F040\nErasing GameBoy cartridge...ok\n"},
        {"AM29F040", "wr", 0, 0,
         "Manufacturer  : AMD or TI\nDeviceType    : 29F040 with new programming mode\n"
         "Erasing GameBoy cartridge...ok\n"},
        {"MBM29F040", "vin", 0, 0, "Manufacturer  : Fujitsu\nDeviceType    : 29F040\n"},
        // Their sheets write 5555/2AAA: the WR path's 555/2AA miss them (found under
        // --other-reading a10-unlock: FlashFoundOnWr).
        {"M29F040", "wr", 0, 1, "\nManufacturer (FF) not supported !\n"},
        {"AS29F040", "vin", 0, 0,
         "Manufacturer  : Alliance Semiconductor\nDeviceType    : 29F040\n"},
        {"AT49F040T", "wr", 0, 1, "\nManufacturer (FF) not supported !\n"},
        {"AM29F400B", "vin", 3, 0, "DeviceType    : 29F400B\nErasing GameBoy cartridge...ok\n"},
        {"W29C040", "vin", 0, 1,
         "Manufacturer  : Winbond\nDeviceType    : W29C040P\nNot supported by Vorpelt !\n"},
        // Not accepted on the WR path; the last probe reads the erased array.
        {"W29C040", "wr", 0, 1, "\nManufacturer (FF) not supported !\n"},
        {"MX29F1610", "vin", 0, 1,
         "Manufacturer  : Macronix\nDeviceType    : MX29F1610\nNot supported by Vorpelt !\n"},
        // An unknown device only takes images of size code 0.
        {"UNKNOWN-ID", "vin", 0, 1,
         "Manufacturer  : AMD or TI\nDeviceType    : unknown\n\nFlash ROM size too small !\n\n"},
        // The word-mode chips' codes are one below their byte-mode sizes.
        {"AM29F100", "vin", 2, 1, "DeviceType    : 29F100B/T\nFlash ROM size too small !\n\n"},
        {"AT49F010", "vin", 4, 1, "DeviceType    : 49F010\nFlash ROM size too small !\n\n"},
        {"AM29F040", "vin", 5, 1, "DeviceType    : 29F040\nFlash ROM size too small !\n\n"},
    };
    for (const IdCase& c : cases) {
        TempDir dir;
        const std::vector<uint8_t> rom = flash_test_rom(c.rom_code, 40);
        write_bytes(dir.file("game.gb"), rom);
        const SimRunResult run =
            run_sim({"--flash", c.chip, "--we", c.we, "--", "-p", "game"}, false, dir.path());
        const std::string tail = c.tail;
        const std::size_t ids = run.out.rfind("Chip size");
        ASSERT_NE(ids, std::string::npos) << c.chip;
        const std::string text = run.out.substr(ids);
        EXPECT_EQ(run.status, c.status) << c.chip << " " << c.we;
        if (c.status == 0) {
            EXPECT_NE(text.find(tail), std::string::npos) << c.chip << " " << c.we << "\n" << text;
        } else {
            EXPECT_TRUE(ends_with(text, tail)) << c.chip << " " << c.we << "\n" << text;
        }
    }
}

TEST(FlashSizeChecks, NintendoCartridgeTakesAtMostFourMegabytes) {
    TempDir dir;
    std::vector<uint8_t> rom = flash_test_rom(0, 41);
    write_bytes(dir.file("big.gb"), rom);
    // Growing the file on disk keeps the first 32 KB as generated and adds zero bytes up to 8 MB,
    // twice the limit.
    std::filesystem::resize_file(dir.file("big.gb"), 8192 * KB);
    const SimRunResult run =
        run_sim({"--nintendo-flash", "2", "--", "-p", "big"}, false, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ends_with(run.out,
                          "DeviceType    : DA28F320J5 based Nintendo flash cartridge\n"
                          "Flash ROM size too small !\n\n"))
        << run.out;
}

TEST(FlashSizeChecks, LaterMulticartridgeImagesNeedSixteenMegabits) {
    TempDir dir;
    // With -m, startup.gb goes into block 0 and the named games follow from block 1 on. The
    // AM29F040 has 512 KB, a single block, so there is no room for a.
    write_bytes(dir.file("startup.gb"), flash_test_rom(0, 42));
    write_bytes(dir.file("a.gb"), flash_test_rom(0, 43));
    const SimRunResult run =
        run_sim({"--flash", "AM29F040", "--we", "wr", "--", "-m", "a"}, false, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ends_with(run.out,
                          "DeviceType    : 29F040 with new programming mode\n"
                          "Flash ROM size too small for \nmulticartridge programming !\n\n"))
        << run.out;
}

// A game of two blocks would be walked from block 0 on, over the start-up image.
TEST(FlashSizeChecks, MulticartridgeGameLargerThanOneBlockIsRefused) {
    TempDir dir;
    const std::vector<uint8_t> startup = flash_test_rom(0, 44);
    write_bytes(dir.file("startup.gb"), startup);
    write_bytes(dir.file("big.gb"), flash_test_rom(5, 45));  // 1 MB
    const SimRunResult run = run_sim(
        {"--flash", "AM29F032B", "--we", "wr", "--flash-image", "flash.bin", "--", "-m", "big"},
        false, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ends_with(run.out, "File too large for \nmulticartridge programming !\n\n"))
        << run.out;
    // The refusal concerns the second image, so the start-up image must already be in block 0 and
    // the rest of the 4 MB still 0xFF. A result of -1 means that no byte differs.
    EXPECT_EQ(first_difference(read_bytes(dir.file("flash.bin")),
                               expected_flash(4096 * KB, {{0, &startup}})),
              -1);
}

struct StuckCase {
    std::vector<std::string> sim_args;
    std::vector<std::string> options;
    // Equal to file_offset when the game starts at block 0. A multicartridge game starts at
    // 0x80000, so its byte 0x4567 sits at 0x84567 in the chip.
    uint32_t chip_offset;  // the stuck byte
    uint32_t file_offset;  // its place in game.gb
    std::string report;    // up to the written byte
};

TEST(FlashFailingByte, ReportsWhereItHappened) {
    // The reports can be worked out from chip_offset: 0x84123 / 0x80000 gives MBC bank 1, the
    // remaining 0x4123 / 0x4000 gives bank 1, and the address is 0x4000 + 0x123 = 0x4123. With -n
    // there is no outer block, so the bank is 0x84123 / 0x4000 = 0x21. That is 33 counted from
    // zero, so the counter has made 34 steps.
    const StuckCase cases[] = {
        {{"--flash", "AM29F016B", "--we", "wr"},
         {"-p", "game"},
         0x84123,
         0x84123,
         "\nWriting MBC bank 1\n\nWriting bank    " + bank_counter(2) +
             "\b\b\bfailed !!!!\nMBC bank   : 1\nbank       : 1\naddress    : 4123\n"},
        {{"--flash", "AM29F080", "--we", "vin"},
         {"-p", "game"},
         0x00042,
         0x00042,
         "\nWriting MBC bank 0\n\nWriting bank    " + bank_counter(1) +
             "\b\b\bfailed !!!!\nMBC bank   : 0\nbank       : 0\naddress    : 42\n"},
        {{"--flash", "AM29F016B", "--we", "wr", "--mapper", "mbc5"},
         {"-n", "game"},
         0x84123,
         0x84123,
         "\nWriting bank    " + bank_counter(34) +
             "\b\b\bfailed !!!!\nbank       : 21\naddress    : 4123\n"},
        // A multicartridge game reports its slot as the outer block.
        {{"--flash", "AM29F016B", "--we", "wr"},
         {"-m", "game"},
         0x80000 + 0x4567,
         0x4567,
         "\nWriting bank    " + bank_counter(2) +
             "\b\b\bfailed !!!!\nMBC bank   : 1\nbank       : 1\naddress    : 4567\n"},
    };
    for (const StuckCase& c : cases) {
        TempDir dir;
        std::vector<uint8_t> rom = flash_test_rom(5, 46);  // 1 MB
        // A multicartridge game fills one block.
        if (c.options[0] == "-m") rom.resize(512 * KB);
        // A fixed value here makes the "write byte" line predictable, whatever the generator put
        // at this offset.
        rom[c.file_offset] = 0x5A;
        write_bytes(dir.file("game.gb"), rom);
        // Needed by the -m case, which programs the start-up image ahead of the game.
        write_bytes(dir.file("startup.gb"), flash_test_rom(0, 47));
        std::vector<std::string> args = c.sim_args;
        args.emplace_back("--fault");
        // The offset is passed in decimal, so 0x84123 becomes 540963.
        args.push_back("stuck-byte:" + std::to_string(c.chip_offset));
        args.emplace_back("--");
        args.insert(args.end(), c.options.begin(), c.options.end());
        const SimRunResult run = run_sim(args, false, dir.path());
        EXPECT_EQ(run.status, 1) << c.options[0];
        const std::string expected = c.report + "write byte : 5a\nread byte  : ";
        const std::size_t at = run.out.rfind(expected);
        ASSERT_NE(at, std::string::npos) << c.options[0] << "\n" << run.out;
        // The last line holds whatever the chip showed instead, and ends the text.
        const std::string read_line = run.out.substr(at + expected.size());
        // Reading 5a back would mean that the byte had been programmed after all, against the
        // failure just reported.
        EXPECT_NE(read_line, "5a\n");
        EXPECT_EQ(read_line.find('\n'), read_line.size() - 1) << read_line;
    }
}

// A protected sector takes neither the erase nor the bytes: the program erases the rest,
// then stops at the sector's first byte with its failure report, and the sector keeps
// what it held.
TEST(FlashProtectedSector, StopsTheProgramAtItsFirstByteAndKeepsItsData) {
    TempDir dir;
    const std::vector<uint8_t> rom = flash_test_rom(2, 48);  // 128 KB: sectors 0 and 1
    write_bytes(dir.file("game.gb"), rom);
    write_bytes(dir.file("flash.bin"), std::vector<uint8_t>(512 * KB, 0x00));
    const SimRunResult run = run_sim({"--flash", "AM29F040", "--flash-image", "flash.bin",
                                      "--fault", "protected:1", "--", "-p", "game"},
                                     false, dir.path());
    EXPECT_EQ(run.status, 1);
    const std::string report =
        "\b\b\bfailed !!!!\nMBC bank   : 0\nbank       : 4\naddress    : 4000\n";
    EXPECT_NE(run.out.find("Erasing GameBoy cartridge...ok\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(report), std::string::npos) << run.out;
    const std::vector<uint8_t> flash = read_bytes(dir.file("flash.bin"));
    ASSERT_EQ(flash.size(), 512 * KB);
    EXPECT_TRUE(std::equal(rom.begin(), rom.begin() + 64 * KB, flash.begin()));
    EXPECT_TRUE(std::all_of(flash.begin() + 64 * KB, flash.begin() + 128 * KB,
                            [](uint8_t b) { return b == 0x00; }));
    EXPECT_TRUE(
        std::all_of(flash.begin() + 128 * KB, flash.end(), [](uint8_t b) { return b == 0xFF; }));
}

struct StuckChipCase {
    std::vector<std::string> args;
    std::string tail;
    double min_seconds;
    // Exclusive, while min_seconds is inclusive. A value of 0 turns the time check off; the rows
    // that use it run without --hw-time.
    double max_seconds;
};

// A chip whose algorithm never ends, or ends in failure, stops the run with the erase
// message; waiting for a silent chip takes the erase's time limit, not forever.
TEST(FlashChipFailures, EndTheRunWithTheirMessage) {
    // In the timed rows the lower bound shows that the program used up its waiting time, the upper
    // one that it gave up soon after: 640 to 645 seconds for the GameBoy erase, 30 to 35 for the
    // Nintendo ones.
    const StuckChipCase cases[] = {
        {{"--flash", "AM29F040", "--fault", "never-ready", "--io-cycle", "50000", "--hw-time", "--",
          "-p", "game"},
         "Erasing GameBoy cartridge...Cartridge erase failed!\n",
         640,
         645},
        {{"--flash", "AM29F040", "--fault", "erase-fail", "--", "-e", "0"},
         "\n4MBit Module\nErasing GameBoy cartridge...Cartridge erase failed!\n",
         0,
         0},
        {{"--nintendo-flash", "2", "--fault", "never-ready", "--io-cycle", "50000", "--hw-time",
          "--", "-p", "game"},
         "Erasing Nintendo Type 2 (DA28F320) flash cartridge...Cartridge erase failed!\n",
         30,
         35},
        {{"--nintendo-flash", "1", "--fault", "never-ready", "--io-cycle", "50000", "--hw-time",
          "--", "-e", "2"},
         "\n32MBit Module\nErasing Nintendo Type 1 (LH28F032) flash cartridge..."
         "Cartridge erase failed!\n",
         30,
         35},
        {{"--nintendo-flash", "1", "--fault", "erase-fail", "--", "-p", "game"},
         "Erasing Nintendo Type 1 (LH28F032) flash cartridge...Cartridge erase failed!\n",
         0,
         0},
        {{"--nintendo-flash", "2", "--fault", "erase-fail", "--", "-e", "2"},
         "\n32MBit Module\nErasing Nintendo Type 2 (DA28F320) flash cartridge..."
         "Cartridge erase failed!\n",
         0,
         0},
        // The chips flag a byte that will not program; the page or buffer write fails.
        {{"--nintendo-flash", "1", "--fault", "stuck-byte:33059", "--", "-p", "game"},
         "Programming Nintendo flash cartridge.....\b\b\bfailed !!!!\n",
         0,
         0},
        {{"--nintendo-flash", "2", "--fault", "stuck-byte:33059", "--", "-p", "game"},
         "Programming Nintendo flash cartridge.....\b\b\bfailed !!!!\n",
         0,
         0},
    };
    for (const StuckChipCase& c : cases) {
        TempDir dir;
        std::vector<uint8_t> rom = flash_test_rom(1, 48);  // 64 KB
        // 33059 is 32768 + 291, so the stuck byte lies in the second 32 KB of the image. Progress
        // is one dot for each 32 KB, hence two dots after the message's own three before "failed".
        // The value 0x00 differs from the erased 0xFF in every bit, so this byte does need
        // programming.
        rom[33059] = 0x00;
        write_bytes(dir.file("game.gb"), rom);
        const SimRunResult run = run_sim(c.args, false, dir.path());
        EXPECT_EQ(run.status, 1) << c.tail;
        EXPECT_TRUE(ends_with(run.out, c.tail)) << run.out;
        if (c.max_seconds > 0) {
            const double seconds = hardware_seconds(run);
            EXPECT_GE(seconds, c.min_seconds) << c.tail;
            EXPECT_LT(seconds, c.max_seconds) << c.tail;
        }
    }
}

}  // namespace
}  // namespace vorpelt::testing
