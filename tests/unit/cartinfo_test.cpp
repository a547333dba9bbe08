// SPDX-License-Identifier: MIT
// Header analysis, licensee names and the clock line, on a scripted bus: what is printed,
// what the header holds afterwards, and which registers the readout touches.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cartinfo/analyze_header.h"
#include "cartinfo/clock_readout.h"
#include "cartinfo/code_tables.h"
#include "sim/carts/rom_image.h"
#include "tests/support/fake_bus.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

// A cartridge whose ROM area holds rom (bank 0 at least) and whose RAM area answers 0xEE.
void insert_rom(BusRig& bench, std::vector<uint8_t> rom) {
    bench.bus.answer = [rom = std::move(rom)](uint16_t address, uint8_t cs) -> uint8_t {
        if (cs == 0 && address < rom.size()) return rom[address];
        return 0xEE;
    };
}

// A 32 KB image with the given header bytes (offsets from 0x100) set.
std::vector<uint8_t> image_with(std::initializer_list<std::pair<std::size_t, uint8_t>> bytes) {
    std::vector<uint8_t> rom = sim::make_rom({.title = "ABC", .dest_code = 1});
    for (const auto& [index, value] : bytes)
        rom[0x100 + index] = value;
    return rom;
}

std::string analyze_cart(BusRig& bench) {
    Context ctx = bench.ctx;
    analyze_header(ctx, bench.state.cart_header, HEADER_FROM_CART, nullptr);
    return bench.out();
}

TEST(AnalyzeHeader, CartridgeHeaderPrintsEveryLineInOrder) {
    BusRig bench;
    std::vector<uint8_t> rom = image_with({{CartHeader::CGB_FLAG, 0xC0},
                                           {CartHeader::SGB_FLAG, 3},
                                           {CartHeader::DEST_CODE, 0},
                                           {CartHeader::CART_TYPE, 0x01},
                                           {CartHeader::ROM_SIZE, 1},
                                           {CartHeader::RAM_SIZE, 5},
                                           {CartHeader::OLD_LICENSEE, 0x01}});
    rom[0x14E] = 0x12;
    rom[0x14F] = 0x34;
    insert_rom(bench, rom);
    Context ctx = bench.ctx;
    EXPECT_EQ(analyze_header(ctx, bench.state.cart_header, HEADER_FROM_CART, nullptr), 0x1234);
    EXPECT_EQ(bench.out(),
              "Game name     : ABC\n"
              "Licencee      : Nintendo\n"
              "              : Color GameBoy Game, will not run on old GameBoy\n"
              "              : Super GameBoy functions included\n"
              "              : Japanese Game\n"
              "Cartridge type: 1(ROM+MBC1)\n"
              "ROM size      : 1(64 kB)\n"
              "RAM size      : 5(64 kB)\n");
    EXPECT_EQ(bench.state.expected_checksum, 0x1234);
    EXPECT_TRUE(std::equal(rom.begin() + 0x100, rom.begin() + 0x150,
                           bench.state.cart_header.bytes.begin()));
    // Eighty ROM reads under one page latch, and no register written.
    EXPECT_EQ(bench.bus.reads, 80);
    EXPECT_EQ(bench.bus.high_latches, 1);
    EXPECT_TRUE(bench.bus.log.empty());
}

TEST(AnalyzeHeader, FlagsOutsideTheirValuesPrintNothingAndAFullTitleIsPrintedWhole) {
    BusRig bench;
    std::vector<uint8_t> rom = image_with({{CartHeader::DEST_CODE, 2}, {CartHeader::SGB_FLAG, 2}});
    const std::string title = "SIXTEEN-LETTERS!";
    std::copy(title.begin(), title.end(), rom.begin() + 0x134);
    insert_rom(bench, rom);
    EXPECT_EQ(analyze_cart(bench),
              "Game name     : SIXTEEN-LETTERS!\n"
              "Licencee      : Nintendo\n"
              "Cartridge type: 0(ROM ONLY)\n"
              "ROM size      : 0(32 kB)\n"
              "RAM size      : 0(0 kB)\n");
}

TEST(AnalyzeHeader, ColourFlagEndsAFullTitleAndGetsItsLine) {
    BusRig bench;
    std::vector<uint8_t> rom = image_with({{CartHeader::CGB_FLAG, 0x80}});
    const std::string title = "FIFTEEN-LETTERS";
    std::copy(title.begin(), title.end(), rom.begin() + 0x134);
    insert_rom(bench, rom);
    const std::string out = analyze_cart(bench);
    EXPECT_EQ(out.substr(0, out.find("Licencee")), "Game name     : FIFTEEN-LETTERS\x80\n");
    EXPECT_NE(out.find("              : Color GameBoy Game, but will run on old GameBoy also\n"
                       "              : Non-Japanese Game\n"),
              std::string::npos);
}

struct LicenseeCase {
    uint8_t old_code;
    char first, second;  // new_licensee, used with old code 0x33
    const char* line;
};

TEST(AnalyzeHeader, LicenseeLineFromOldOrNewCodeOrTheFallback) {
    const LicenseeCase cases[] = {
        {0x01, 0, 0, "Nintendo\n"},      {0x33, '0', '1', "Nintendo\n"},
        {0x33, '3', '1', "Nintendo\n"},  {0x33, '3', '3', "Acclaim\n"},
        {0x3A, 0, 0, "Virgin\n"},        {0xA4, 0, 0, "Konami\n"},
        {0x33, 'E', 'J', "Virgin\n"},    {0x33, '4', 'S', "Black Pearl (T.HQ)\n"},
        {0x33, 'F', 'B', "Psycnosis\n"}, {0x09, 0, 0, "HOT.B.Co.,Ltd\n"},
        {0x4A, 0, 0, "3441 unknown\n"},  {0x00, 0, 0, "3030 unknown\n"},
        {0xFF, 0, 0, "4646 unknown\n"},  {0x33, '3', 'a', "3361 unknown\n"},  // no case folding
        {0x33, 0, 0, "0 unknown\n"},
    };
    for (const LicenseeCase& c : cases) {
        BusRig bench;
        insert_rom(bench,
                   image_with({{CartHeader::OLD_LICENSEE, c.old_code},
                               {CartHeader::NEW_LICENSEE, static_cast<uint8_t>(c.first)},
                               {CartHeader::NEW_LICENSEE + 1, static_cast<uint8_t>(c.second)}}));
        const std::string out = analyze_cart(bench);
        EXPECT_NE(out.find(std::string("\nLicencee      : ") + c.line + "              : Non"),
                  std::string::npos)
            << "old code " << int{c.old_code} << ":\n"
            << out;
    }
}

struct TypeCase {
    uint8_t code;
    const char* type_line;
    uint8_t code_after;
    MbcKind mbc;
    SaveKind save;
};

TEST(AnalyzeHeader, SpecialTypesArePrintedByNameAndRewrittenWithoutAClock) {
    const TypeCase cases[] = {
        {0xFC, "Cartridge type: 252(Pocket Camera)\n", 0x13, MBC_3, SAVE_MBC3},
        {0xFD, "Cartridge type: 253(Bandai TAMA5)\n", 0x13, MBC_3, SAVE_MBC3},
        {0xFE, "Cartridge type: 254(ROM+HuC3)\n", 0x13, MBC_3, SAVE_MBC3},
        {0xFF, "Cartridge type: 255(ROM+HuC1+SRAM(Battery))\n", 0x13, MBC_3, SAVE_MBC3},
        // Unassigned codes, inside and beyond the table: no controller, no battery.
        {0x04, "Cartridge type: 4(UNKNOWN)\n", 0x04, MBC_NONE, SAVE_NONE},
        {0x1F, "Cartridge type: 31(UNKNOWN)\n", 0x1F, MBC_NONE, SAVE_NONE},
        {0x20, "Cartridge type: 32(UNKNOWN)\n", 0x20, MBC_NONE, SAVE_NONE},
        {0xFB, "Cartridge type: 251(UNKNOWN)\n", 0xFB, MBC_NONE, SAVE_NONE},
    };
    for (const TypeCase& c : cases) {
        BusRig bench;
        insert_rom(bench, image_with({{CartHeader::CART_TYPE, c.code}, {CartHeader::RAM_SIZE, 3}}));
        const std::string out = analyze_cart(bench);
        EXPECT_NE(out.find(std::string(c.type_line) + "ROM size      : 0(32 kB)\n"
                                                      "RAM size      : 3(32 kB)\n"),
                  std::string::npos)
            << out;
        const uint8_t after = bench.state.cart_header.cart_type();
        EXPECT_EQ(after, c.code_after) << c.type_line;
        EXPECT_EQ(mbc_kind_of(after), c.mbc) << c.type_line;
        EXPECT_EQ(save_kind_of(after), c.save) << c.type_line;
        EXPECT_TRUE(bench.bus.log.empty()) << c.type_line;  // the clock was not read
    }
}

TEST(AnalyzeHeader, SizeCodesBeyondTheTablesPrintZeroKilobytes) {
    BusRig bench;
    insert_rom(bench, image_with({{CartHeader::ROM_SIZE, 8}, {CartHeader::RAM_SIZE, 6}}));
    EXPECT_NE(analyze_cart(bench).find("ROM size      : 8(0 kB)\n"
                                       "RAM size      : 6(0 kB)\n"),
              std::string::npos);
    BusRig top;
    insert_rom(top, image_with({{CartHeader::ROM_SIZE, 0xFF}, {CartHeader::RAM_SIZE, 0xFF}}));
    EXPECT_NE(analyze_cart(top).find("ROM size      : 255(0 kB)\n"
                                     "RAM size      : 255(0 kB)\n"),
              std::string::npos);
}

TEST(AnalyzeHeader, Mbc2RamIsShownAsNibblesWhateverItsSizeCode) {
    BusRig bench;
    insert_rom(bench, image_with({{CartHeader::CART_TYPE, 0x06}, {CartHeader::RAM_SIZE, 3}}));
    EXPECT_NE(analyze_cart(bench).find("Cartridge type: 6(ROM+MBC2(Battery))\n"
                                       "ROM size      : 0(32 kB)\n"
                                       "RAM size      : 512*4 Bit\n"),
              std::string::npos);
}

// A clock whose registers 0x08-0x0C hold the given values; other reads give 0xEE.
void insert_clock(BusRig& bench, std::array<uint8_t, 5> registers) {
    FakeBus& bus = bench.bus;
    bench.bus.answer = [&bus, registers](uint16_t address, uint8_t cs) -> uint8_t {
        if (address != 0xA000 || cs != 1 || bus.log.empty()) return 0xEE;
        unsigned value = 0;
        unsigned at = 0;
        if (std::sscanf(bus.log.back().c_str(), "W %X %X", &at, &value) != 2 || at != 0x4000 ||
            value < 0x08 || value > 0x0C) {
            return 0xEE;
        }
        return registers[value - 0x08];
    };
}

TEST(ShowClock, LatchesReadsTheFiveRegistersAndClearsTheControllerAgain) {
    BusRig bench;
    insert_clock(bench, {5, 7, 13, 44, 1});
    Context ctx = bench.ctx;
    show_clock(ctx);
    EXPECT_EQ(bench.out(), "Cartridge time: 13:07:05 HH:MM:SS   day 300 of the year\n");
    EXPECT_EQ(bench.bus.log,
              (std::vector<std::string>{"W 0000 0A", "W 6000 00", "W 6000 01", "W 4000 08",
                                        "W 4000 09", "W 4000 0A", "W 4000 0B", "W 4000 0C",
                                        "W 6000 00", "W 4000 00", "W 0000 00"}));
    EXPECT_EQ(bench.bus.reads, 5);
}

TEST(ShowClock, ValuesArePrintedUncorrectedAndTheDayTakesOnlyBitZeroOfItsHighRegister) {
    const std::pair<std::array<uint8_t, 5>, const char*> cases[] = {
        {{0, 0, 0, 0, 0xC0}, "Cartridge time: 00:00:00 HH:MM:SS   day 0 of the year\n"},
        {{75, 59, 23, 0xFF, 0xC1}, "Cartridge time: 23:59:75 HH:MM:SS   day 511 of the year\n"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         "Cartridge time: 255:255:255 HH:MM:SS   day 511 of the year\n"},
    };
    for (const auto& [registers, line] : cases) {
        BusRig bench;
        insert_clock(bench, registers);
        Context ctx = bench.ctx;
        show_clock(ctx);
        EXPECT_EQ(bench.out(), line);
    }
}

TEST(AnalyzeHeader, Mbc3TypesShowTheClockBetweenTypeAndRomSize) {
    for (const uint8_t type : {0x0F, 0x10, 0x11, 0x12, 0x13}) {
        BusRig bench;
        std::vector<uint8_t> rom = image_with({{CartHeader::CART_TYPE, type}});
        insert_clock(bench, {1, 2, 3, 4, 0});
        const auto clock = bench.bus.answer;
        bench.bus.answer = [rom, clock](uint16_t address, uint8_t cs) {
            return cs == 0 && address < rom.size() ? rom[address] : clock(address, cs);
        };
        const std::string out = analyze_cart(bench);
        const std::string type_line =
            "Cartridge type: " + std::to_string(type) + "(" + cart_type_of(type).name + ")\n";
        EXPECT_NE(out.find(type_line + "Cartridge time: 03:02:01 HH:MM:SS   day 4 of the year\n"
                                       "ROM size      : 0(32 kB)\n"),
                  std::string::npos)
            << out;
    }
}

TEST(AnalyzeHeader, FileHeaderComesAfterTheChipSizeAndLeavesTheFileAtItsStart) {
    TempDir dir;
    std::vector<uint8_t> rom = image_with({{CartHeader::CART_TYPE, 0x13}});
    rom.resize(0x14E);  // ends before the global checksum
    write_bytes(dir.file("short.gb"), rom);
    std::FILE* file = std::fopen(dir.file("short.gb").c_str(), "rb");
    ASSERT_NE(file, nullptr);

    BusRig bench;
    bench.state.file_size_code = 0;
    insert_clock(bench, {9, 8, 7, 6, 0});
    Context ctx = bench.ctx;
    EXPECT_EQ(analyze_header(ctx, bench.state.cart_header, HEADER_FROM_FILE, file), 0xFFFF);
    EXPECT_EQ(bench.state.expected_checksum, 0xFFFF);
    EXPECT_EQ(std::fgetc(file), rom[0]);
    std::fclose(file);
    EXPECT_EQ(bench.out(),
              "Chip size     : 16384 bits (2048 bytes)\n"
              "Game name     : ABC\n"
              "Licencee      : Nintendo\n"
              "              : Non-Japanese Game\n"
              "Cartridge type: 19(ROM+MBC3+SRAM(Battery))\n"
              "Cartridge time: 07:08:09 HH:MM:SS   day 6 of the year\n"
              "ROM size      : 0(32 kB)\n"
              "RAM size      : 0(0 kB)\n");
    // The header came from the file: the cartridge was reached for the clock alone.
    EXPECT_EQ(bench.bus.reads, 5);
}

}  // namespace
}  // namespace vorpelt::testing
