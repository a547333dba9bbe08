// SPDX-License-Identifier: MIT
// What the program prints when the flash chips behave as strictly as their data sheets:
// autoselect that only a reset ends, erases as slow as the worst case, a byte asked to go
// from 0 back to 1, and the points the references leave open read either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/scenario/flash_scenario.h"

namespace vorpelt::testing {
namespace {

// A /WR-wired chip with one device name answers on the WR path only, and is then driven on
// /WR: the read-mode command, the erase and every byte reach it, with or without -e 1
// first. (Over audio-in it would never see them, stay in autoselect and let the erase
// run into the program's bound.)
TEST(FlashFoundOnWr, OneNameChipsAreProgrammedOnWr) {
    const std::vector<std::vector<std::string>> command_lines{
        {"--flash", "AM29F100", "--we", "wr", "--", "-p", "game"},
        {"--flash", "AM29F080", "--we", "wr", "--", "-p", "game"},
        {"--flash", "AM29F200B", "--we", "wr", "--", "-p", "game"},
        {"--flash", "AM29F100", "--we", "wr", "--", "-e", "1", "-p", "game"},
        // Its sheet writes 5555/2AAA: it takes 555/2AA read the other way only.
        {"--flash", "AM29F010", "--we", "wr", "--other-reading", "a10-unlock", "--", "-p", "game"},
    };
    const std::vector<uint8_t> image = flash_test_rom(0, 60);
    for (const std::vector<std::string>& args : command_lines) {
        TempDir dir;
        write_bytes(dir.file("game.gb"), image);
        std::vector<std::string> with_image{"--flash-image", dir.file("flash.bin")};
        with_image.insert(with_image.end(), args.begin(), args.end());
        const SimRunResult run = run_sim(with_image, false, dir.path());
        EXPECT_EQ(run.status, 0) << args[1];
        EXPECT_TRUE(ends_with(run.out, "s finished !\n32768 bytes programmed !\n")) << run.out;
        const std::vector<uint8_t> flash = read_bytes(dir.file("flash.bin"));
        ASSERT_GE(flash.size(), image.size()) << args[1];
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin())) << args[1];
    }
}

// The chips whose sheets write their commands at 5555/2AAA: on WR the program's 555/2AA
// do not reach them, and the last probe reads the array; read as comparing A0-A10 they
// are found and programmed on WR.
TEST(FlashFoundOnWr, ChipsComparingA0ToA14AreNotFoundUnlessReadTheOtherWay) {
    for (const char* chip : {"AM29F010", "AT49F040", "M29F040", "MBM29F040", "AS29F040"}) {
        for (const bool a10 : {false, true}) {
            SCOPED_TRACE(std::string(chip) + (a10 ? " a10-unlock" : ""));
            TempDir dir;
            write_bytes(dir.file("game.gb"), flash_test_rom(0, 61));
            std::vector<std::string> args{"--flash", chip, "--we", "wr"};
            if (a10) args.insert(args.end(), {"--other-reading", "a10-unlock"});
            args.insert(args.end(), {"--", "-p", "game"});
            const SimRunResult run = run_sim(args, false, dir.path());
            EXPECT_EQ(run.status, a10 ? 0 : 1) << run.out;
            EXPECT_TRUE(ends_with(run.out, a10 ? "32768 bytes programmed !\n"
                                               : "\nManufacturer (FF) not supported !\n"))
                << run.out;
        }
    }
}

// The slowest chip erase the data sheets allow (512 s on the AM29F032B, 256 s on the
// AM29F016B), after the whole chip is programmed to 00h at three times the typical 7 us
// a byte (88 s and 44 s), still ends in "ok": the program's bound lies beyond both.
TEST(FlashSlowErase, TheWorstCaseEraseIsStillOk) {
    for (const auto& [chip, seconds] : {std::pair{"AM29F032B", 600.08}, {"AM29F016B", 300.04}}) {
        TempDir dir;
        const SimRunResult run = run_sim({"--flash", chip, "--we", "wr", "--fault", "slow-erase",
                                          "--io-cycle", "50000", "--hw-time", "--", "-e", "1"},
                                         false, dir.path());
        EXPECT_EQ(run.status, 0) << chip;
        EXPECT_EQ(run.out, "\n16/32MBit Module\nErasing GameBoy cartridge...ok\n") << chip;
        EXPECT_GE(hardware_seconds(run), seconds) << chip;
        EXPECT_LT(hardware_seconds(run), seconds + 5) << chip;
    }
}

// After a full multicartridge the slot counter stands at 4: a later -p does not erase and
// writes into block 4, which on a 2 MB chip is block 0 again, over the start-up image.
// The first byte that needs a 0 turned back into 1 makes the chip give up with DQ5, and
// the report names it.
TEST(FlashZeroToOne, TheFailureReportNamesTheByte) {
    TempDir dir;
    const std::vector<uint8_t> startup = flash_test_rom(0, 61);
    std::vector<uint8_t> over = startup;
    uint32_t at = 0x1000;
    while ((startup[at] & 1) != 0)
        ++at;
    over[at] = static_cast<uint8_t>(startup[at] | 1);
    write_bytes(dir.file("startup.gb"), startup);
    for (const char* name : {"g1.gb", "g2.gb", "g3.gb"})
        write_bytes(dir.file(name), flash_test_rom(0, 62));
    write_bytes(dir.file("over.gb"), over);
    const SimRunResult run =
        run_sim({"--flash", "AM29F016B", "--", "-m", "g1", "g2", "g3", "end", "-p", "over"}, false,
                dir.path());
    EXPECT_EQ(run.status, 1);
    char report[160];
    char asked[16];
    std::snprintf(asked, sizeof asked, "%hx\n", static_cast<unsigned short>(over[at]));
    std::snprintf(report, sizeof report,
                  "\b\b\bfailed !!!!\nMBC bank   : 4\nbank       : 0\naddress    : %hx\n"
                  "write byte : %hx\nread byte  : ",
                  static_cast<unsigned short>(at), static_cast<unsigned short>(over[at]));
    const std::size_t found = run.out.rfind(report);
    ASSERT_NE(found, std::string::npos) << run.out.substr(run.out.size() - 300);
    // The chip showed its status, never the byte asked for.
    const std::string read_line = run.out.substr(found + std::string(report).size());
    EXPECT_NE(read_line, asked);
    EXPECT_EQ(read_line.find('\n'), read_line.size() - 1) << read_line;
}

struct ReadingCase {
    std::vector<std::string> cartridge;
    const char* reading;  // nullptr: the models' own decision
    int status;
    std::string tail;
};

// Each open point both ways: where the program relies on the decision, the other reading
// makes it fail with its own message.
TEST(FlashOpenReadings, TheProgramEitherWay) {
    const ReadingCase cases[] = {
        // Sharp global status bit 2: the program waits for it to clear before each page.
        {{"--nintendo-flash", "1"}, nullptr, 0, "\nfinished !\n65536 bytes programmed !\n"},
        {{"--nintendo-flash", "1"},
         "sharp-bit2",
         1,
         "Programming Nintendo flash cartridge....\b\b\bfailed !!!!\n"},
        // The program writes FFh as the buffer count of 32 bytes.
        {{"--nintendo-flash", "2"}, nullptr, 0, "\nfinished !\n65536 bytes programmed !\n"},
        {{"--nintendo-flash", "2"},
         "intel-count",
         1,
         "Programming Nintendo flash cartridge....\b\b\bfailed !!!!\n"},
        // The WR command set unlocks at 555/2AA, which an A0-A14 chip does not take; the
        // audio-in set uses 5555/2AAA and works either way.
        {{"--flash", "AM29F040", "--we", "wr"},
         nullptr,
         0,
         "s finished !\n65536 bytes programmed !\n"},
        {{"--flash", "AM29F040", "--we", "wr"},
         "amd-a14",
         1,
         "\nManufacturer (FF) not supported !\n"},
        {{"--flash", "AM29F040"}, "amd-a14", 0, "s finished !\n65536 bytes programmed !\n"},
    };
    for (const ReadingCase& c : cases) {
        TempDir dir;
        write_bytes(dir.file("game.gb"), flash_test_rom(1, 63));
        std::vector<std::string> args = c.cartridge;
        if (c.reading != nullptr) {
            args.emplace_back("--other-reading");
            args.emplace_back(c.reading);
        }
        args.insert(args.end(), {"--", "-p", "game"});
        const SimRunResult run = run_sim(args, false, dir.path());
        const std::string what =
            c.cartridge[1] + " " + (c.reading != nullptr ? c.reading : "decision");
        EXPECT_EQ(run.status, c.status) << what;
        EXPECT_TRUE(ends_with(run.out, c.tail)) << what << "\n" << run.out;
    }
}

}  // namespace
}  // namespace vorpelt::testing
