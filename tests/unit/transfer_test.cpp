// SPDX-License-Identifier: MIT
// The transfers on a scripted bus: the register writes of the bank walks, the console
// lines and dots, and the failure paths of the SRAM operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/output_file.h"
#include "tests/support/expected_text.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/temp_dir.h"
#include "transfer/dump.h"
#include "transfer/module64.h"
#include "transfer/rom_transfer.h"
#include "transfer/sram.h"

namespace vorpelt::testing {
namespace {

using Lines = std::vector<std::string>;

std::string write(unsigned value, unsigned address) {
    char text[32];
    std::snprintf(text, sizeof text, "write %02X %04X", value, address);
    return text;
}

// Only the register writes, without the RAM writes.
Lines register_writes(const ScriptedBus& bus) {
    Lines result;
    std::copy_if(bus.writes.begin(), bus.writes.end(), std::back_inserter(result),
                 [](const std::string& w) { return w.rfind("write", 0) == 0; });
    return result;
}

long file_length(std::FILE* file) {
    std::fflush(file);
    std::fseek(file, 0, SEEK_END);
    return std::ftell(file);
}

struct RomWalkCase {
    MbcKind kind;
    int16_t rom_kb;
    int mbc_banks;  // 1: no MBC-bank lines
    int banks;
};

TEST(SaveRom, ASizeBeyondTheTableEndsTheRunBeforeAnyRead) {
    OperationBench bench;
    std::FILE* file = std::tmpfile();
    Context ctx = bench.ctx();
    EXPECT_THROW(save_rom(ctx, file, MBC_NONE, 0), ProgramEnd);
    EXPECT_EQ(bench.out(), "Unknown ROM size\n");
    EXPECT_EQ(bench.bus.reads, 0);
    EXPECT_EQ(file_length(file), 0);
    std::fclose(file);
}

TEST(SaveRom, WalksEveryBankThroughTheRightRegisters) {
    const RomWalkCase cases[] = {
        {MBC_NONE, 32, 1, 2}, {MBC_1, 64, 1, 4},   {MBC_1, 512, 1, 32},   {MBC_1, 1024, 2, 32},
        {MBC_1, 2048, 4, 32}, {MBC_2, 256, 1, 16}, {MBC_3, 2048, 1, 128}, {MBC_5, 4096, 1, 256},
    };
    for (const RomWalkCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.rom_kb) + " kB");
        OperationBench bench;
        bench.bus.memory = [](uint16_t, uint8_t) { return uint8_t{0}; };
        std::FILE* file = std::tmpfile();
        Context ctx = bench.ctx();
        save_rom(ctx, file, c.kind, c.rom_kb);

        std::string out;
        Lines writes;
        for (int m = 0; m < c.mbc_banks; ++m) {
            if (c.mbc_banks > 1) {
                out += "Reading MBC bank " + std::to_string(m) + "\n";
                writes.insert(writes.end(), {write(0, 0x6000), write(m, 0x4000), write(1, 0x6000)});
            }
            for (int j = 0; j < c.banks; ++j) {
                out += "Reading bank " + std::to_string(j) + "\n" + dots(64) + "\n";
                if (j != 0) writes.push_back(write(j, 0x2100));
            }
        }
        EXPECT_EQ(bench.out(), out + "Checksum OK\n");
        EXPECT_EQ(bench.bus.writes, writes);
        EXPECT_EQ(file_length(file), long{c.rom_kb} * 1024);
        EXPECT_EQ(bench.bus.high_latches, long{c.rom_kb} * 4);  // one per page
        std::fclose(file);
    }
}

TEST(SaveRom, BankZeroComesFromTheFixedWindowAndTheOthersFromTheSwitchableOne) {
    OperationBench bench;
    std::vector<uint16_t> addresses;
    bench.bus.memory = [&](uint16_t address, uint8_t cs) {
        EXPECT_EQ(cs, 0);
        addresses.push_back(address);
        return uint8_t{0};
    };
    std::FILE* file = std::tmpfile();
    Context ctx = bench.ctx();
    save_rom(ctx, file, MBC_NONE, 48);
    std::fclose(file);
    ASSERT_EQ(addresses.size(), 3u * 0x4000);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::size_t expected = i < 0x4000 ? i : 0x4000 + i % 0x4000;
        ASSERT_EQ(addresses[i], expected) << i;
    }
}

// The last line of a 32 KB save in which every ROM byte reads 1 (32768 in all), against
// the checksum the header holds.
std::string verdict_on_ones(uint16_t expected_checksum) {
    OperationBench bench;
    bench.bus.memory = [](uint16_t, uint8_t) { return uint8_t{1}; };
    bench.run.expected_checksum = expected_checksum;
    std::FILE* file = std::tmpfile();
    Context ctx = bench.ctx();
    save_rom(ctx, file, MBC_NONE, 32);
    std::fclose(file);
    const std::string out = bench.out();
    return out.substr(out.rfind('\n', out.size() - 2) + 1);
}

TEST(SaveRom, ChecksumLeavesOutItsOwnBytesAndAWrongOneIsAWarningInDecimal) {
    // 32768 - 0x7E - 0xC1 = 0x7EC1.
    EXPECT_EQ(verdict_on_ones(0x7EC1), "Checksum OK\n");
    EXPECT_EQ(verdict_on_ones(0x0102),
              "Warning: checksum is wrong (waiting for 258X, got 32765X)\n");
    // Damaged checksum bytes: the sum of the rest against the damaged value.
    EXPECT_EQ(verdict_on_ones(0x7F7E),
              "Warning: checksum is wrong (waiting for 32638X, got 32515X)\n");
}

TEST(DumpPage, RomPageSelectsBankOneAndPrintsHexAndText) {
    OperationBench bench;
    bench.bus.memory = [](uint16_t address, uint8_t cs) {
        EXPECT_EQ(cs, 0);
        EXPECT_EQ(address >> 8, 0x41);
        return static_cast<uint8_t>(address & 0xFF);
    };
    Context ctx = bench.ctx();
    dump_page(ctx, 0x41);
    EXPECT_EQ(bench.bus.writes, Lines{write(1, 0x2100)});
    const std::string out = bench.out();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 16);
    EXPECT_EQ(out.substr(0, 73),
              "00 - 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f    ................\n");
    EXPECT_NE(out.find("\n40 - 40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f    "
                       "@ABCDEFGHIJKLMNO\n"),
              std::string::npos);
    EXPECT_NE(out.find("\n70 - 70 71 72 73 74 75 76 77 78 79 7a 7b 7c 7d 7e 7f    "
                       "pqrstuvwxyz{|}~.\n"),
              std::string::npos);
    EXPECT_NE(out.find("\nf0 - f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 fa fb fc fd fe ff    "
                       "................\n"),
              std::string::npos);
}

TEST(DumpPage, RamPageIsReadWithChipSelectBetweenEnableAndDisable) {
    for (const uint8_t page : {0xA0, 0xBF}) {
        OperationBench bench;
        bench.bus.memory = [](uint16_t, uint8_t cs) { return uint8_t(cs == 1 ? 0x41 : 0x00); };
        Context ctx = bench.ctx();
        dump_page(ctx, page);
        EXPECT_EQ(bench.bus.writes,
                  (Lines{write(0x0A, 0x0000), write(0, 0x4000), write(0, 0x0000)}));
        EXPECT_NE(bench.out().find("\nf0 - 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41    "
                                   "AAAAAAAAAAAAAAAA\n"),
                  std::string::npos);
    }
    // Above the RAM window the page is a ROM-area read again.
    OperationBench high;
    high.bus.memory = [](uint16_t, uint8_t cs) { return uint8_t(cs == 1 ? 0x41 : 0x00); };
    Context ctx = high.ctx();
    dump_page(ctx, 0xC0);
    EXPECT_EQ(high.bus.writes, Lines{write(1, 0x2100)});
    EXPECT_EQ(high.out().substr(0, 73),
              "00 - 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00    ................\n");
}

struct RamCase {
    SaveKind kind;
    int16_t ram_kb;
    int banks;
    int pages;
};

const RamCase ram_cases[] = {
    {SAVE_MBC2, 0, 1, 2},     {SAVE_MBC1, 2, 1, 8},   {SAVE_MBC3, 2, 1, 8},
    {SAVE_MBC1, 8, 1, 32},    {SAVE_MBC3, 8, 1, 32},  {SAVE_MBC1, 32, 4, 32},
    {SAVE_MBC3, 32, 4, 32},   {SAVE_MBC3, 64, 8, 32}, {SAVE_MBC1, 128, 16, 32},
    {SAVE_MBC3, 128, 16, 32}, {SAVE_MBC3, 0, 1, 0},
};

// The register writes of a complete RAM walk.
Lines ram_walk_writes(const RamCase& c) {
    Lines writes{write(0, 0x6000), write(0x0A, 0x0000)};
    for (int b = 0; b < c.banks; ++b) {
        if (c.kind == SAVE_MBC1) writes.insert(writes.end(), {write(1, 0x6000), write(b, 0x4000)});
        if (c.kind == SAVE_MBC3) writes.push_back(write(b, 0x4000));
    }
    writes.push_back(write(0, 0x0000));
    return writes;
}

std::string ram_walk_text(const RamCase& c, const char* bank_line) {
    return testing::ram_walk_text(bank_line, c.banks, c.pages);
}

std::string describe(const RamCase& c) {
    return "save kind " + std::to_string(c.kind) + ", " + std::to_string(c.ram_kb) + " kB";
}

TEST(Sram, FillWritesEveryByteOfEveryBank) {
    for (const RamCase& c : ram_cases) {
        SCOPED_TRACE(describe(c));
        OperationBench bench;
        Context ctx = bench.ctx();
        sram_fill(ctx, c.kind, c.ram_kb, 0xA5);
        EXPECT_EQ(bench.out(), ram_walk_text(c, "Writing bank "));
        EXPECT_EQ(register_writes(bench.bus), ram_walk_writes(c));
        long ram_writes = 0;
        for (const std::string& w : bench.bus.writes) {
            unsigned value = 0;
            unsigned at = 0;
            if (std::sscanf(w.c_str(), "ram %X @%X", &value, &at) != 2) continue;
            ++ram_writes;
            EXPECT_EQ(value, 0xA5u);
            EXPECT_GE(at, 0xA000u);
            EXPECT_LT(at, 0xA000u + unsigned(c.pages) * 256u);
        }
        EXPECT_EQ(ram_writes, long{c.banks} * c.pages * 256);
    }
}

TEST(Sram, BackupWritesTheRamIntoItsFileAndNothingWhenThereIsNone) {
    for (const RamCase& c : ram_cases) {
        SCOPED_TRACE(describe(c));
        TempDir dir;
        const std::string name = dir.file("save.sav");
        write_bytes(name, {1, 2, 3});
        OperationBench bench;
        bench.run.file_name = name;
        long offset = 0;
        bench.bus.memory = [&](uint16_t, uint8_t cs) {
            EXPECT_EQ(cs, 1);
            return static_cast<uint8_t>(offset++ * 7);
        };
        Context ctx = bench.ctx();
        OutputFile file(ctx, name);
        EXPECT_EQ(sram_backup(ctx, file.stream(), c.kind, c.ram_kb), c.pages != 0);
        if (c.pages != 0) file.commit();
        EXPECT_EQ(bench.out(), ram_walk_text(c, "Reading bank "));
        EXPECT_EQ(bench.bus.writes, ram_walk_writes(c));
        const std::vector<uint8_t> saved = read_bytes(name);
        if (c.pages == 0) {
            // Nothing to save: the backup that was there is kept.
            EXPECT_EQ(saved, (std::vector<uint8_t>{1, 2, 3}));
            continue;
        }
        ASSERT_EQ(saved.size(), std::size_t(c.banks) * std::size_t(c.pages) * 256);
        for (std::size_t i = 0; i < saved.size(); ++i)
            ASSERT_EQ(saved[i], static_cast<uint8_t>(i * 7)) << i;
    }
}

TEST(Sram, BackupThatCannotWriteDisablesTheRamBeforeItEnds) {
    OperationBench bench;
    bench.run.file_name = "/dev/./full";
    Context ctx = bench.ctx();
    OutputFile file(ctx, bench.run.file_name);
    EXPECT_THROW(sram_backup(ctx, file.stream(), SAVE_MBC3, 32), ProgramEnd);
    const std::string out = bench.out();
    EXPECT_EQ(out.substr(out.size() - 31), "Error writing file /dev/./full\n");
    EXPECT_EQ(bench.bus.writes.back(), write(0, 0x0000));
}

TEST(Sram, RestoreWritesTheFileInOrderAndIgnoresBytesBeyondTheRam) {
    for (const RamCase& c : ram_cases) {
        SCOPED_TRACE(describe(c));
        const std::size_t bytes = std::size_t(c.banks) * std::size_t(c.pages) * 256;
        std::FILE* file = std::tmpfile();
        for (std::size_t i = 0; i < bytes + 100; ++i)
            std::fputc(static_cast<int>(i * 3 & 0xFF), file);
        std::rewind(file);
        OperationBench bench;
        Context ctx = bench.ctx();
        sram_restore(ctx, file, c.kind, c.ram_kb);
        std::fclose(file);
        EXPECT_EQ(bench.out(), ram_walk_text(c, "Writing bank "));
        EXPECT_EQ(register_writes(bench.bus), ram_walk_writes(c));
        std::size_t i = 0;
        for (const std::string& w : bench.bus.writes) {
            unsigned value = 0;
            unsigned at = 0;
            if (std::sscanf(w.c_str(), "ram %X @%X", &value, &at) != 2) continue;
            ASSERT_EQ(value, i * 3 & 0xFF) << i;
            ASSERT_EQ(at, 0xA000 + i % (std::size_t(c.pages) * 256)) << i;
            ++i;
        }
        EXPECT_EQ(i, bytes);
    }
}

TEST(Sram, RestoreFromAShortFileEndsBeforeTouchingTheCartridge) {
    std::FILE* file = std::tmpfile();
    for (int i = 0; i < 8191; ++i)
        std::fputc(0x11, file);
    std::rewind(file);
    OperationBench bench;
    Context ctx = bench.ctx();
    EXPECT_THROW(
        try { sram_restore(ctx, file, SAVE_MBC3, 8); } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.status, 1);
            throw;
        },
        ProgramEnd);
    std::fclose(file);
    EXPECT_EQ(bench.out(), "Unexpected EOF\n");
    EXPECT_TRUE(bench.bus.writes.empty());
}

TEST(Sram, CompareAcceptsTheSameBytesAndStopsAtTheFirstDifference) {
    const RamCase c{SAVE_MBC1, 32, 4, 32};
    auto run_compare = [&](long length, long differing, OperationBench& bench) {
        std::FILE* file = std::tmpfile();
        for (long i = 0; i < length; ++i)
            std::fputc(static_cast<int>((i == differing ? i + 1 : i) & 0xFF), file);
        std::rewind(file);
        long offset = 0;
        bench.bus.memory = [&offset](uint16_t, uint8_t) { return static_cast<uint8_t>(offset++); };
        Context ctx = bench.ctx();
        bool ended = false;
        try {
            sram_compare(ctx, file, c.kind, c.ram_kb);
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.status, 1);
            ended = true;
        }
        std::fclose(file);
        return ended;
    };

    OperationBench same;
    EXPECT_FALSE(run_compare(32768 + 5, -1, same));
    EXPECT_EQ(same.out(), ram_walk_text(c, "Verify RAM bank ") + "\n\nverify ok !");
    EXPECT_EQ(same.bus.writes, ram_walk_writes(c));

    // A difference in bank 1: the RAM is disabled before the end.
    OperationBench differs;
    EXPECT_TRUE(run_compare(32768, 8192 + 300, differs));
    EXPECT_EQ(differs.out(), "Verify RAM bank 0\n" + dots(32) + "\nVerify RAM bank 1\n" + dots(2) +
                                 "\n\nverify failed !\n");
    EXPECT_EQ(differs.bus.writes.back(), write(0, 0x0000));
    EXPECT_EQ(differs.bus.reads, 8192 + 301);

    // A file that ends first: the RAM stays enabled.
    OperationBench short_file;
    EXPECT_TRUE(run_compare(256, -1, short_file));
    EXPECT_EQ(short_file.out(), "Verify RAM bank 0\n" + dots(2) + "Unexpected EOF\n");
    EXPECT_NE(short_file.bus.writes.back(), write(0, 0x0000));
}

TEST(Sram, EveryOperationRefusesACartridgeWithoutBatteryRam) {
    TempDir dir;
    OperationBench bench;
    Context ctx = bench.ctx();
    const std::string name = dir.file("none.sav");
    {
        OutputFile file(ctx, name);
        EXPECT_FALSE(sram_backup(ctx, file.stream(), SAVE_NONE, 8));
    }
    std::FILE* input = std::tmpfile();
    sram_restore(ctx, input, SAVE_NONE, 8);
    sram_compare(ctx, input, SAVE_NONE, 8);
    sram_fill(ctx, SAVE_NONE, 32, 0);
    std::fclose(input);
    EXPECT_EQ(bench.out(),
              "No RAM with battery\nNo RAM with battery\n"
              "No RAM with battery\nNo RAM with battery\n");
    EXPECT_TRUE(bench.bus.writes.empty());
    EXPECT_EQ(bench.bus.reads, 0);
    EXPECT_FALSE(file_exists(name));
}

TEST(CombinedModule, ReadsEightBlocksOfSixteenBanksThroughItsTwoRegisters) {
    OperationBench bench;
    bench.bus.memory = [](uint16_t, uint8_t) { return uint8_t{0}; };
    std::FILE* file = std::tmpfile();
    Context ctx = bench.ctx();
    save_combined_module(ctx, file);
    EXPECT_EQ(file_length(file), 2097152);
    std::fclose(file);

    std::string out;
    Lines writes;
    const int block_values[] = {0, 1, 2, 3, 8, 9, 10, 11};
    for (int k = 0; k < 8; ++k) {
        out += "Block " + std::to_string(k) + "\n";
        writes.push_back(write(block_values[k], 0x2081));
        for (int j = 0; j < 16; ++j) {
            out += "Reading bank " + std::to_string(j) + "\n" + dots(64) + "\n";
            writes.push_back(write(j, 0x2080));
        }
    }
    EXPECT_EQ(bench.out(), out);
    EXPECT_EQ(bench.bus.writes, writes);
}

}  // namespace
}  // namespace vorpelt::testing
