// SPDX-License-Identifier: MIT
// The board each header type code is sold on, the demo cartridge, and how vorpelt-sim's
// cartridge options build them.
#include "sim/carts/cart_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/sim/sim_builders.h"
#include "sim/carts/rom_image.h"
#include "tests/sim/cart_fixtures.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

// Tells the mappers apart by how their bank registers answer on a 2 MB numbered ROM.
std::string mapper_seen(Cartridge& cart) {
    write_regs(cart, {{0x2100, 0x03}});
    if (bank_at(cart, 0x4000) != 3) return "none";
    write_regs(cart, {{0x2100, 0x00}});
    if (bank_at(cart, 0x4000) == 0) return "mbc5";
    write_regs(cart, {{0x2000, 0x05}});  // A8 = 0: an MBC2's RAM enable
    if (bank_at(cart, 0x4000) != 5) return "mbc2";
    write_regs(cart, {{0x2000, 0x21}});
    return bank_at(cart, 0x4000) == 0x21 ? "mbc3" : "mbc1";
}

std::vector<uint8_t> rom_of_type(uint8_t type, uint8_t ram_code) {
    std::vector<uint8_t> rom = numbered_rom(128);
    rom[0x147] = type;
    rom[0x149] = ram_code;
    return rom;
}

TEST(CartFactory, TypeCodesGiveTheseBoards) {
    struct Case {
        uint8_t type;
        const char* mapper;
        std::size_t persistent;  // bytes kept between runs (0: none), RAM code 2
    };
    const std::vector<Case> cases = {
        {0x00, "none", 0},      {0x01, "mbc1", 0},      {0x02, "mbc1", 0}, {0x03, "mbc1", 0x2000},
        {0x05, "mbc2", 0},      {0x06, "mbc2", 512},    {0x08, "none", 0}, {0x09, "none", 0x2000},
        {0x0F, "mbc3", 0x2000}, {0x10, "mbc3", 0x2000}, {0x11, "mbc3", 0}, {0x12, "mbc3", 0},
        {0x13, "mbc3", 0x2000}, {0x19, "mbc5", 0},      {0x1A, "mbc5", 0}, {0x1B, "mbc5", 0x2000},
        {0x1C, "mbc5", 0},      {0x1E, "mbc5", 0x2000}, {0x20, "none", 0}, {0xFB, "none", 0},
    };
    const SimClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.type});
        auto cart = make_rom_cartridge(rom_of_type(c.type, 2), std::nullopt, clock);
        ASSERT_NE(cart, nullptr);
        EXPECT_EQ(mapper_seen(*cart), c.mapper);
        const std::vector<uint8_t>* memory = cart->persistent_memory();
        EXPECT_EQ(memory == nullptr ? 0 : memory->size(), c.persistent);
    }
}

// The two tables name the same controllers: each word's controller is on a board of some
// type code (else no header builds it and the whole-table tests never see it), and each
// board's controller has its word (else --mapper cannot name it). Each type code has one
// board.
TEST(CartFactory, EveryMapperHasItsWordAndABoard) {
    for (const MapperName& name : MAPPER_NAMES) {
        EXPECT_TRUE(std::any_of(BOARDS.begin(), BOARDS.end(),
                                [&](const Board& board) { return board.mapper == name.mapper; }))
            << name.word << ": no board of the table carries it";
    }
    for (std::size_t i = 0; i < BOARDS.size(); ++i) {
        const Board& board = BOARDS[i];
        EXPECT_TRUE(
            std::any_of(MAPPER_NAMES.begin(), MAPPER_NAMES.end(),
                        [&](const MapperName& name) { return name.mapper == board.mapper; }))
            << "type " << int{board.type} << ": its controller has no --mapper word";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(BOARDS[j].type, board.type) << "type " << int{board.type} << " twice";
    }
}

// An MMM01 board is named by its menu's header (the last 32 KB, where it starts) or by the
// image's own, with no --mapper; its RAM and battery are the menu's. Unmapped, it shows the
// menu in 0000-7FFF.
TEST(CartFactory, Mmm01TypesGiveTheMmm01BoardWithTheMenusRam) {
    struct Case {
        uint8_t first_type;
        uint8_t menu_type;
        std::size_t persistent;
    };
    const SimClock clock;
    for (const Case& c :
         {Case{0x01, 0x0D, 0x8000}, Case{0x19, 0x0C, 0}, Case{0x0D, 0x00, 0x2000}}) {
        SCOPED_TRACE(int{c.menu_type});
        std::vector<uint8_t> rom = rom_of_type(c.first_type, 2);
        const std::size_t menu = rom.size() - 0x8000;
        rom[menu + 0x147] = c.menu_type;
        rom[menu + 0x149] = 3;
        auto cart = make_rom_cartridge(rom, std::nullopt, clock);
        ASSERT_NE(cart, nullptr);
        EXPECT_EQ(bank_at(*cart, 0x0000), 126u);
        EXPECT_EQ(bank_at(*cart, 0x4000), 127u);
        const std::vector<uint8_t>* memory = cart->persistent_memory();
        EXPECT_EQ(memory == nullptr ? 0 : memory->size(), c.persistent);
    }
}

TEST(CartFactory, ANamedMapperOverridesTheHeader) {
    const SimClock clock;
    const std::pair<Mapper, const char*> mappers[] = {{Mapper::NONE, "none"},
                                                      {Mapper::MBC1, "mbc1"},
                                                      {Mapper::MBC2, "mbc2"},
                                                      {Mapper::MBC3, "mbc3"},
                                                      {Mapper::MBC5, "mbc5"}};
    for (const auto& [mapper, name] : mappers) {
        SCOPED_TRACE(name);
        auto cart = make_rom_cartridge(rom_of_type(0x1B, 2), mapper, clock);
        ASSERT_NE(cart, nullptr);
        EXPECT_EQ(mapper_seen(*cart), name);
        EXPECT_NE(cart->persistent_memory(), nullptr);
    }
}

// Reads clock register reg of an MBC3 after a latch.
uint8_t clock_register(Cartridge& cart, uint8_t reg) {
    write_regs(cart, {{0x0000, 0x0A}, {0x6000, 0x00}, {0x6000, 0x01}, {0x4000, reg}});
    return read_ram(cart, 0xA000);
}

TEST(CartFactory, DemoCartridgeIsAnMbc3WithClockAndBatteryRam) {
    SimClock clock;
    auto cart = make_rom_cartridge(demo_rom(), std::nullopt, clock, {.hours = 12, .minutes = 34});
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(cart->persistent_memory(), nullptr);
    EXPECT_EQ(cart->persistent_memory()->size(), 0x8000u);
    EXPECT_EQ(clock_register(*cart, 0x0A), 12);
    clock.now_ns += 26'000'000'000;
    EXPECT_EQ(clock_register(*cart, 0x09), 34);
    EXPECT_EQ(clock_register(*cart, 0x08), 26);
    // RAM banks 0-3 of 8 KB each
    write_regs(*cart, {{0x4000, 0x03}});
    write_ram(*cart, 0xBFFF, 0x3C);
    EXPECT_EQ(cart->persistent_memory()->back(), 0x3C);
}

TEST(RomCartridgeBuilder, Module64TakesExactlyTwoMegabytes) {
    testing::TempDir dir;
    const SimClock clock;
    simhost::SimOptions options;
    options.module64 = dir.file("module.gb");
    testing::write_bytes(options.module64, numbered_rom(128));
    auto cart = simhost::build_rom_cartridge(options, clock);
    write_regs(*cart, {{0x2081, 0x0B}, {0x2080, 0x02}});
    EXPECT_EQ(bank_at(*cart, 0x4000), 7u * 16 + 2);
    for (std::size_t size : {std::size_t{0x1FFFFF}, std::size_t{0x200001}, std::size_t{0}}) {
        SCOPED_TRACE(size);
        testing::write_bytes(options.module64, std::vector<uint8_t>(size, 0x00));
        EXPECT_THROW(simhost::build_rom_cartridge(options, clock), simhost::SimError);
    }
}

TEST(RomCartridgeBuilder, RtcOptionStartsTheClock) {
    const SimClock clock;
    simhost::SimOptions options;
    options.rtc = {{5, 6, 7, 300}};  // hours, minutes, seconds, day
    auto cart = simhost::build_rom_cartridge(options, clock);
    EXPECT_EQ(clock_register(*cart, 0x0A), 5);
    EXPECT_EQ(clock_register(*cart, 0x09), 6);
    EXPECT_EQ(clock_register(*cart, 0x08), 7);
    EXPECT_EQ(clock_register(*cart, 0x0B), 300 & 0xFF);
    EXPECT_EQ(clock_register(*cart, 0x0C), 0x01);
}

// Only RAM with a battery outlives the run: a board without one leaves --sram alone.
TEST(RomCartridgeBuilder, SramFileBacksOnlyBatteryRam) {
    testing::TempDir dir;
    for (const auto& [type, kept] :
         {std::pair{uint8_t{0x03}, true}, std::pair{uint8_t{0x02}, false}}) {
        SCOPED_TRACE(int{type});
        const std::string rom = dir.file("game.gb");
        const std::string sram = dir.file("game.sav");
        testing::write_bytes(rom, make_rom({.title = "SRAM", .cart_type = type, .ram_code = 2}));
        std::vector<uint8_t> saved(0x2000, 0x00);
        saved[0x1FFF] = 0xA5;
        testing::write_bytes(sram, saved);
        const testing::SimRunResult run =
            testing::run_sim({"--rom", rom, "--sram", sram, "--", "-w", "10"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(testing::read_bytes(sram), saved);
        std::remove(sram.c_str());
        // A fill changes battery RAM, which is then kept; RAM without battery is not.
        testing::run_sim({"--rom", rom, "--sram", sram, "--", "-o", "7"});
        EXPECT_EQ(testing::file_exists(sram), kept);
        if (kept) {
            EXPECT_EQ(testing::read_bytes(sram), std::vector<uint8_t>(0x2000, 7));
        }
    }
}

}  // namespace
}  // namespace vorpelt::sim
