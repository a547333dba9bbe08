// SPDX-License-Identifier: MIT
// Every chip of the simulator's table through identification, erase, programming and
// verify, wired either way, against the program's own chip table: a chip one table has
// and the other lacks fails here by its name, whoever added the row.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "flash/chip_tables.h"
#include "sim/chips/jedec_chips.h"
#include "tests/scenario/flash_scenario.h"

namespace vorpelt::testing {
namespace {

// The simulator's chips that the program is meant not to know: they show what a chip
// outside its table gets.
const std::set<std::string_view> UNKNOWN_ON_PURPOSE{"UNKNOWN-ID"};

std::string codes(uint8_t maker, uint8_t device) {
    char text[32];
    std::snprintf(text, sizeof text, "maker %02X device %02X", maker, device);
    return text;
}

// The header's ROM size code of an image that fills the chip (32 KB << code).
uint8_t rom_code_filling(uint32_t bytes) {
    uint8_t code = 0;
    while ((uint32_t{32 * 1024} << code) < bytes)
        ++code;
    return code;
}

struct Wired {
    const sim::JedecChip* chip;
    const char* we;  // the flash's write enable: "vin" (audio-in) or "wr"
};

void PrintTo(const Wired& w, std::ostream* os) {
    *os << w.chip->name << " on " << w.we;
}

std::vector<Wired> every_chip_both_ways() {
    std::vector<Wired> wired;
    for (const sim::JedecChip& chip : sim::JEDEC_CHIPS) {
        wired.push_back({&chip, "vin"});
        wired.push_back({&chip, "wr"});
    }
    return wired;
}

class EveryChip : public ::testing::TestWithParam<Wired> {};

TEST_P(EveryChip, IsIdentifiedErasedProgrammedAndVerifiedAsTheProgramsRowSays) {
    const sim::JedecChip& chip = *GetParam().chip;
    const std::string we = GetParam().we;
    const std::string name =
        std::string(chip.name) + " (" + codes(chip.manufacturer, chip.device) + ") wired to " + we;
    const FlashChip* row = find_flash_chip(chip.manufacturer, chip.device);
    const bool on_purpose = UNKNOWN_ON_PURPOSE.contains(chip.name);
    if (!on_purpose) {
        ASSERT_NE(find_flash_maker(chip.manufacturer), nullptr)
            << name << ": the program's chip table has no row of this maker";
        ASSERT_NE(row, nullptr) << name << ": the program's chip table has no row of this chip";
    } else {
        ASSERT_EQ(row, nullptr) << name << " is known now: take it off UNKNOWN_ON_PURPOSE";
    }

    TempDir dir;
    const std::vector<uint8_t> rom = flash_test_rom(rom_code_filling(chip.size), 50);
    write_bytes(dir.file("game.gb"), rom);
    write_bytes(dir.file("flash.bin"), std::vector<uint8_t>(chip.size, 0x00));
    const SimRunResult run =
        run_sim({"--flash", std::string(chip.name), "--we", we, "--flash-image", "flash.bin", "--",
                 "-p", "game", "-v", "game"},
                false, dir.path());
    const std::string shown = name + "\n" + run.out + run.err;
    // The probes whose command cycles the chip hears: those strobed on its write enable,
    // the WR probe's 555/2AA only where the chip compares no line above A10.
    const bool takes_555 = (0x555 & chip.compare_mask) == (chip.unlock1 & chip.compare_mask);
    const uint8_t heard =
        we == "wr" ? (takes_555 ? PROBE_WR : 0) | PROBE_NINTENDO : PROBE_AUDIO_IN | PROBE_MACRONIX;

    if (on_purpose) {
        EXPECT_EQ(run.status, 1) << shown;
        EXPECT_NE(run.out.find("DeviceType    : unknown\n\nFlash ROM size too small !\n\n"),
                  std::string::npos)
            << shown;
        return;
    }
    if ((row->probes & heard) == 0) {
        // No probe the chip can hear takes its maker.
        EXPECT_EQ(run.status, 1) << shown;
        EXPECT_NE(run.out.find(" not supported !\n"), std::string::npos) << shown;
        return;
    }
    const char* device_name =
        (row->probes & heard & PROBE_WR) != 0 && row->name_wr != nullptr ? row->name_wr : row->name;
    EXPECT_NE(run.out.find(std::string("Manufacturer  : ") + row->maker_name +
                           "DeviceType    : " + device_name),
              std::string::npos)
        << shown;
    if (!row->supported) {
        EXPECT_EQ(run.status, 1) << shown;
        EXPECT_TRUE(ends_with(run.out, "Not supported by Vorpelt !\n")) << shown;
        return;
    }
    EXPECT_EQ(uint32_t{2048} << (row->chip_code & 0xFF), chip.size)
        << name << ": the program's row gives another size";
    EXPECT_EQ(run.status, 0) << shown;
    EXPECT_NE(run.out.find("Erasing GameBoy cartridge...ok\n"), std::string::npos) << shown;
    EXPECT_NE(run.out.find(std::to_string(rom.size()) + " bytes programmed !\n"), std::string::npos)
        << shown;
    EXPECT_TRUE(ends_with(run.out, "\n\nverify ok !")) << shown;
    EXPECT_EQ(first_difference(read_bytes(dir.file("flash.bin")), rom), -1) << shown;
}

INSTANTIATE_TEST_SUITE_P(OfTheSimulatorsTable, EveryChip,
                         ::testing::ValuesIn(every_chip_both_ways()),
                         [](const ::testing::TestParamInfo<Wired>& param) {
                             std::string test =
                                 std::string(param.param.chip->name) + "_" + param.param.we;
                             for (char& c : test) {
                                 if (c == '-') c = '_';
                             }
                             return test;
                         });

// The other way round: each row of the program's table is a chip the simulator has, an
// own cartridge's by its codes or a Nintendo cartridge's by what identification prints.
TEST(EveryChip, EachRowOfTheProgramsTableAnswersOnTheSimulator) {
    std::string nintendo;
    for (const char* type : {"1", "2"}) {
        TempDir dir;
        write_bytes(dir.file("game.gb"), flash_test_rom(0, 51));
        nintendo += run_sim({"--nintendo-flash", type, "--", "-p", "game"}, false, dir.path()).out;
    }
    for (const FlashChip& row : flash_chip_table) {
        bool answered = nintendo.find(std::string("Manufacturer  : ") + row.maker_name +
                                      "DeviceType    : " + row.name) != std::string::npos;
        for (const sim::JedecChip& chip : sim::JEDEC_CHIPS)
            answered |= chip.manufacturer == row.maker && chip.device == row.device;
        const std::string_view device = row.name;
        EXPECT_TRUE(answered) << codes(row.maker, row.device) << " ("
                              << device.substr(0, device.find('\n'))
                              << "): no simulated chip answers with this row's codes";
    }
}

}  // namespace
}  // namespace vorpelt::testing
