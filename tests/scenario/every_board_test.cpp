// SPDX-License-Identifier: MIT
// Every board of the simulator's table saved back through the program: a board whose
// type the program does not walk fails here by its type code, whoever added the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "sim/carts/cart_factory.h"
#include "sim/carts/rom_image.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

std::string type_name(uint8_t type) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", type);
    return text;
}

// The boards the program is known not to walk, each with the reason. A board that the
// program learns to walk fails below until it leaves this list.
const std::map<uint8_t, const char*> ROM_NOT_WALKED{
    {0x0B, "an MMM01 is read as plain ROM"},
    {0x0C, "an MMM01 is read as plain ROM"},
    {0x0D, "an MMM01 is read as plain ROM"},
};
const std::map<uint8_t, const char*> RAM_NOT_WALKED{
    {0x0B, "an MMM01's RAM banks are its own"},
    {0x0C, "an MMM01's RAM banks are its own"},
    {0x0D, "an MMM01's RAM banks are its own"},
    {0x0F, "the battery keeps the clock; the type has no RAM"},
    {0xFD, "a TAMA5's 32 bytes are reached through its registers, which no save operation uses"},
};

// A cartridge each controller's reach shows in, as boards were made: past 512 KB of ROM
// (an MBC1's upper bits, which then leave it one RAM bank), four RAM banks where the
// controller banks its RAM, the MBC2's whole 256 KB and its own RAM, a plain ROM's 32 KB
// and one RAM bank. A new controller gets the default until it needs its own.
struct Fixture {
    uint8_t rom_code;
    uint8_t ram_code;
};
Fixture fixture_for(sim::Mapper mapper) {
    switch (mapper) {
        case sim::Mapper::NONE:
            return {0, 2};
        case sim::Mapper::MBC1:
            return {5, 2};
        case sim::Mapper::MBC2:
            return {3, 0};
        case sim::Mapper::CAMERA:  // its 1 MB and sixteen RAM banks
            return {5, 4};
        case sim::Mapper::TAMA5:  // its whole 512 KB
            return {4, 3};
        default:
            return {5, 3};
    }
}

// The bytes of battery RAM a fixture holds: the MBC2's 512 cells, else the header's size.
std::size_t ram_bytes_of(const sim::Board& board) {
    if (board.mapper == sim::Mapper::MBC2) return 512;
    const uint8_t code = fixture_for(board.mapper).ram_code;
    return code == 2 ? 0x2000 : code == 4 ? 0x20000 : 0x8000;
}

std::vector<uint8_t> pattern(std::size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * seed + i / 256);
    return bytes;
}

}  // namespace
}  // namespace vorpelt::testing

namespace vorpelt::sim {
// The board by its type code in a test's name.
void PrintTo(const Board& board, std::ostream* os) {
    *os << "type " << static_cast<int>(board.type);
}
}  // namespace vorpelt::sim

namespace vorpelt::testing {
namespace {

class EveryBoard : public ::testing::TestWithParam<sim::Board> {};

TEST_P(EveryBoard, SavesItsRomWholeAndBacksUpAndRestoresItsRam) {
    const sim::Board& board = GetParam();
    const std::string name = "type " + type_name(board.type);
    const bool mbc2 = board.mapper == sim::Mapper::MBC2;
    const Fixture fixture = fixture_for(board.mapper);
    TempDir dir;
    const std::vector<uint8_t> rom = sim::make_rom({.title = "EVERY BOARD",
                                                    .cart_type = board.type,
                                                    .rom_code = fixture.rom_code,
                                                    .ram_code = fixture.ram_code,
                                                    .seed = 5});
    write_bytes(dir.file("cart.gb"), rom);
    auto run = [&](std::vector<std::string> options) {
        std::vector<std::string> args{"--rom", "cart.gb", "--sram", "cart.sav", "--"};
        args.insert(args.end(), options.begin(), options.end());
        return run_sim(args, false, dir.path());
    };

    const SimRunResult save = run({"-s", "saved"});
    const bool walked = save.status == 0 && read_bytes(dir.file("saved.gb")) == rom;
    if (ROM_NOT_WALKED.contains(board.type)) {
        EXPECT_FALSE(walked) << name << " is saved whole now: take it off ROM_NOT_WALKED";
    } else {
        EXPECT_TRUE(walked) << name << ": the program does not save this board's ROM whole ("
                            << rom.size() << " bytes)\n"
                            << save.out << save.err;
    }

    if (!board.battery || RAM_NOT_WALKED.contains(board.type)) return;
    // The MBC2's cells hold four bits each; the upper half reads as 1s.
    const auto ram_pattern = [&](unsigned seed) {
        std::vector<uint8_t> bytes = pattern(ram_bytes_of(board), seed);
        for (uint8_t& byte : bytes)
            byte |= mbc2 ? 0xF0 : 0x00;
        return bytes;
    };
    const std::vector<uint8_t> kept = ram_pattern(7);
    write_bytes(dir.file("cart.sav"), kept);
    const SimRunResult backup = run({"-b", "backup"});
    EXPECT_EQ(backup.status, 0) << name << '\n' << backup.out;
    EXPECT_TRUE(file_exists(dir.file("backup.sav")) && read_bytes(dir.file("backup.sav")) == kept)
        << name << ": the backup is not the board's battery RAM\n"
        << backup.out;
    const std::vector<uint8_t> other = ram_pattern(13);
    write_bytes(dir.file("other.sav"), other);
    const SimRunResult restore = run({"-r", "other"});
    EXPECT_EQ(restore.status, 0) << name << '\n' << restore.out;
    EXPECT_TRUE(read_bytes(dir.file("cart.sav")) == other)
        << name << ": the restore did not reach the board's RAM\n"
        << restore.out;
}

// A TAMA5's save sits behind the registers at A000-A001, which take a register number at an
// odd address and a value at an even one: a restore walked as an MBC3's would write a file's
// bytes there as commands (these eleven unlock the chip and write 05h into cell 3), and a
// backup would read register values as a save. The save operations say there is no RAM
// they can reach, and the board's cells are left as they were.
TEST(Tama5Board, NoSaveOperationTouchesItsRegisters) {
    TempDir dir;
    write_bytes(
        dir.file("cart.gb"),
        sim::make_rom(
            {.title = "TAMA5 BOARD", .cart_type = 0xFD, .rom_code = 4, .ram_code = 3, .seed = 5}));
    const std::vector<uint8_t> cells = pattern(32, 7);
    write_bytes(dir.file("cart.sav"), cells);
    std::vector<uint8_t> commands(0x8000, 0x00);
    const std::vector<uint8_t> write_cell_3{0x00, 0x0A, 0x00, 0x04, 0x05, 0x05,
                                            0x00, 0x06, 0x00, 0x07, 0x03};
    std::copy(write_cell_3.begin(), write_cell_3.end(), commands.begin());
    write_bytes(dir.file("commands.sav"), commands);
    for (const std::vector<std::string>& options : {std::vector<std::string>{"-r", "commands"},
                                                    {"-o", "5"},
                                                    {"-b", "backup"},
                                                    {"-f", "commands"}}) {
        std::vector<std::string> args{"--rom", "cart.gb", "--sram", "cart.sav", "--"};
        args.insert(args.end(), options.begin(), options.end());
        const SimRunResult result = run_sim(args, false, dir.path());
        EXPECT_NE(result.out.find("No RAM with battery\n"), std::string::npos) << options[0] << '\n'
                                                                               << result.out;
        EXPECT_EQ(read_bytes(dir.file("cart.sav")), cells) << options[0] << '\n' << result.out;
    }
}

// A TAMA5's ROM bank is in its registers too: the save and the verify unlock the chip and
// set the bank there, so that all 512 KB are read, not bank 0 over and over; the same
// where the registers would take their nybbles before the unlock.
TEST(Tama5Board, SaveAndVerifyWalkTheBanksThroughItsRegisters) {
    TempDir dir;
    const std::vector<uint8_t> rom = sim::make_rom(
        {.title = "TAMA5 BOARD", .cart_type = 0xFD, .rom_code = 4, .ram_code = 3, .seed = 5});
    write_bytes(dir.file("cart.gb"), rom);
    for (const std::vector<std::string>& reading :
         {std::vector<std::string>{}, {"--other-reading", "tama5-before-unlock"}}) {
        const std::string what = reading.empty() ? "the unlock first" : reading[1];
        auto run = [&](std::vector<std::string> options) {
            std::vector<std::string> args{"--rom", "cart.gb"};
            args.insert(args.end(), reading.begin(), reading.end());
            args.emplace_back("--");
            args.insert(args.end(), options.begin(), options.end());
            return run_sim(args, false, dir.path());
        };
        const SimRunResult save = run({"-s", "saved"});
        EXPECT_EQ(save.status, 0) << what << '\n' << save.out << save.err;
        EXPECT_NE(save.out.find("Checksum OK\n"), std::string::npos) << what << '\n' << save.out;
        EXPECT_TRUE(read_bytes(dir.file("saved.gb")) == rom) << what;
        const SimRunResult verify = run({"-v", "saved"});
        EXPECT_EQ(verify.status, 0) << what << '\n' << verify.out;
        EXPECT_NE(verify.out.find("verify ok !"), std::string::npos) << what << '\n' << verify.out;
    }
}

INSTANTIATE_TEST_SUITE_P(OfTheSimulatorsTable, EveryBoard, ::testing::ValuesIn(sim::BOARDS),
                         [](const ::testing::TestParamInfo<sim::Board>& param) {
                             return "type" + type_name(param.param.type).substr(2);
                         });

}  // namespace
}  // namespace vorpelt::testing
