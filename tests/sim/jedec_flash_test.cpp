// SPDX-License-Identifier: MIT
// The 5 V JEDEC flash chips, driven by hand on their own write and read cycles.
#include "sim/chips/jedec_flash.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/sim/flash_test_util.h"

namespace vorpelt::testing {
namespace {

using sim::FlashFaults;
using sim::JedecFlash;

constexpr uint64_t US = 1000;
constexpr uint64_t MS = 1000 * US;
constexpr uint64_t S = 1000 * MS;

struct Chip {
    sim::SimClock clock;
    JedecFlash flash;
    explicit Chip(const char* name, FlashFaults faults = {})
        : flash(*sim::find_jedec_chip(name), clock, std::move(faults)) {}
    void wait(uint64_t ns) { clock.now_ns += ns; }
};

// The AMD-style unlock cycles at the addresses most chips accept.
void unlock(JedecFlash& flash, uint32_t c1 = 0x5555, uint32_t c2 = 0x2AAA) {
    write_cycles(flash, {{c1, 0xAA}, {c2, 0x55}});
}

void program(JedecFlash& flash, uint32_t offset, uint8_t data) {
    unlock(flash);
    write_cycles(flash, {{0x5555, 0xA0}, {offset, data}});
}

void chip_erase(JedecFlash& flash, uint32_t c1 = 0x5555, uint32_t c2 = 0x2AAA) {
    unlock(flash, c1, c2);
    write_cycles(flash, {{c1, 0x80}});
    unlock(flash, c1, c2);
    write_cycles(flash, {{c1, 0x10}});
}

struct IdCase {
    const char* name;
    uint8_t manufacturer;
    uint8_t device;
    uint32_t bytes;  // as the cartridge reaches them
};

// Manufacturer and device codes as the chips answer them; the word-wide chips are
// reached one byte per word, so only half of each shows.
const IdCase ID_CASES[] = {
    {"AM29F010", 0x01, 0x20, 0x20000},   {"AM29F040", 0x01, 0xA4, 0x80000},
    {"AM29F080", 0x01, 0xD5, 0x100000},  {"AM29F016B", 0x01, 0xAD, 0x200000},
    {"AM29F032B", 0x01, 0x41, 0x400000}, {"AM29F100", 0x01, 0x00, 0x10000},
    {"AM29F200T", 0x01, 0x51, 0x20000},  {"AM29F200B", 0x01, 0x57, 0x20000},
    {"AM29F400T", 0x01, 0x23, 0x40000},  {"AM29F400B", 0x01, 0xAB, 0x40000},
    {"AT49F010", 0x1F, 0x17, 0x20000},   {"AT49F040", 0x1F, 0x13, 0x80000},
    {"AT49F040T", 0x1F, 0x12, 0x80000},  {"M29F040", 0x20, 0xE2, 0x80000},
    {"MBM29F040", 0x04, 0xA4, 0x80000},  {"AS29F040", 0x52, 0xA4, 0x80000},
    {"W29C040", 0xDA, 0x46, 0x80000},
};

TEST(JedecFlash, EveryChipAnswersItsCodesAfterAutoselectUntilReset) {
    for (const IdCase& c : ID_CASES) {
        SCOPED_TRACE(c.name);
        Chip chip(c.name);
        chip.flash.array()[0] = 0x3C;
        chip.flash.array()[1] = 0xC3;
        EXPECT_EQ(chip.flash.size(), c.bytes);
        unlock(chip.flash);
        write_cycles(chip.flash, {{0x5555, 0x90}});
        chip.wait(10 * US);  // the Winbond's pause
        EXPECT_EQ(chip.flash.read(0), c.manufacturer);
        EXPECT_EQ(chip.flash.read(1), c.device);
        EXPECT_EQ(chip.flash.read(0), c.manufacturer);  // until told otherwise
        unlock(chip.flash);
        write_cycles(chip.flash, {{0x5555, 0xF0}});
        chip.wait(10 * US);
        EXPECT_EQ(chip.flash.read(0), 0x3C);
        EXPECT_EQ(chip.flash.read(1), 0xC3);
    }
}

// Its codes are 16 bits wide on even byte addresses: the odd bytes are their upper
// halves and read 00.
TEST(JedecFlash, MacronixTakesByteAddressedCommandsAndShowsItsDeviceAtOffsetTwo) {
    Chip chip("MX29F1610");
    EXPECT_EQ(chip.flash.size(), 0x200000u);
    write_cycles(chip.flash, {{0xAAAA, 0xAA}, {0x5554, 0x55}, {0xAAAA, 0x90}});
    EXPECT_EQ(chip.flash.read(0), 0xC2);
    EXPECT_EQ(chip.flash.read(1), 0x00);
    EXPECT_EQ(chip.flash.read(2), 0xF1);
    EXPECT_EQ(chip.flash.read(3), 0x00);
    chip.flash.write(0, 0xF0);
    EXPECT_EQ(chip.flash.read(0), 0xFF);
}

TEST(JedecFlash, UnknownIdAnswersADeviceNoTableHolds) {
    Chip chip("UNKNOWN-ID");
    unlock(chip.flash, 0x555, 0x2AA);
    write_cycles(chip.flash, {{0x555, 0x90}});
    EXPECT_EQ(chip.flash.read(0), 0x01);
    const std::string known{0x00,       0x12,       0x13,       0x14,       0x17,       0x20,
                            0x23,       0x41,       0x46,       0x51,       0x57,       char(0x88),
                            char(0xA4), char(0xAB), char(0xAD), char(0xD5), char(0xE2), char(0xF1)};
    EXPECT_EQ(known.find(char(chip.flash.read(1))), std::string::npos);
}

struct SequenceCase {
    const char* what;
    const char* chip;
    std::initializer_list<Cycle> cycles;
    bool identifies;  // offset 0 then reads the manufacturer code
};

const SequenceCase SEQUENCE_CASES[] = {
    {"555/2AA", "AM29F040", {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}}, true},
    {"5555/2AAA mask to 555/2AA",
     "AM29F040",
     {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}},
     true},
    {"A11 and up ignored", "AM29F016B", {{0x1F555, 0xAA}, {0x42AA, 0x55}, {0x80D55, 0x90}}, true},
    {"wrong second address", "AM29F040", {{0x555, 0xAA}, {0x2AB, 0x55}, {0x555, 0x90}}, false},
    {"wrong second data", "AM29F040", {{0x555, 0xAA}, {0x2AA, 0x54}, {0x555, 0x90}}, false},
    {"command at C2", "AM29F040", {{0x555, 0xAA}, {0x2AA, 0x55}, {0x2AA, 0x90}}, false},
    {"stray write restarts",
     "AM29F040",
     {{0x555, 0xAA}, {0x1234, 0x00}, {0x2AA, 0x55}, {0x555, 0x90}},
     false},
    {"F0 mid-sequence",
     "AM29F040",
     {{0x555, 0xAA}, {0x2AA, 0x55}, {0, 0xF0}, {0x555, 0x90}},
     false},
    {"F0 leaves autoselect",
     "AM29F040",
     {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}, {0x7777, 0xF0}},
     false},
    // Only a reset ends autoselect: stray writes and other commands do not.
    {"a stray write keeps autoselect",
     "AM29F040",
     {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}, {0x2100, 0x01}},
     true},
    {"a program command in autoselect is not taken",
     "AM29F040",
     {{0x555, 0xAA},
      {0x2AA, 0x55},
      {0x555, 0x90},
      {0x555, 0xAA},
      {0x2AA, 0x55},
      {0x555, 0xA0},
      {0, 0x00}},
     true},
    {"the three-cycle reset leaves autoselect",
     "AM29F040",
     {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}, {0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0xF0}},
     false},
    {"AT49F040 compares the A0-A14 its sheet writes",
     "AT49F040",
     {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}},
     false},
    {"AT49F040 ignores A15 and up",
     "AT49F040",
     {{0x5555 | 0x70000, 0xAA}, {0x2AAA | 0x8000, 0x55}, {0x5555, 0x90}},
     true},
    {"W29C040 compares A0-A14: 555/2AA miss",
     "W29C040",
     {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}},
     false},
    {"W29C040 compares A0-A14: 1555 misses",
     "W29C040",
     {{0x1555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}},
     false},
    {"W29C040 ignores A15 and up",
     "W29C040",
     {{0x5555 | 0x48000, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}},
     true},
    {"W29C040 stays in ID mode on a bare F0",
     "W29C040",
     {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}, {0x5555, 0xF0}},
     true},
    {"W29C040 ID exit",
     "W29C040",
     {{0x5555, 0xAA},
      {0x2AAA, 0x55},
      {0x5555, 0x90},
      {0x5555, 0xAA},
      {0x2AAA, 0x55},
      {0x5555, 0xF0}},
     false},
};

TEST(JedecFlash, CommandCyclesCompareTheirAddressLinesAndInvalidOnesReturnToArray) {
    for (const SequenceCase& c : SEQUENCE_CASES) {
        SCOPED_TRACE(c.what);
        Chip chip(c.chip);
        chip.flash.array()[0] = 0x77;
        for (const Cycle& cycle : c.cycles)
            chip.flash.write(cycle.offset, cycle.data);
        chip.wait(10 * US);  // the Winbond's pause
        EXPECT_EQ(chip.flash.read(0), c.identifies ? chip.flash.chip().manufacturer : 0x77);
    }
}

// The other reading of the early AMD chips: A0-A14 compared, so 555/2AA no longer
// unlock the AM29F010 and AM29F040, while 5555/2AAA still do; the B-revision parts keep
// comparing A0-A10.
TEST(JedecFlash, EarlyAmdReadingComparesA0ToA14) {
    sim::OpenReadings readings;
    readings.early_amd_a14 = true;
    for (const auto& [name, short_addresses_unlock] :
         {std::pair{"AM29F010", false}, std::pair{"AM29F040", false},
          std::pair{"AM29F016B", true}}) {
        SCOPED_TRACE(name);
        Chip chip(name);
        chip.flash.set_readings(readings);
        chip.flash.array()[0] = 0x77;
        write_cycles(chip.flash, {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}});
        EXPECT_EQ(chip.flash.read(0), short_addresses_unlock ? 0x01 : 0x77);
        write_cycles(chip.flash, {{0, 0xF0}, {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}});
        EXPECT_EQ(chip.flash.read(0), 0x01);
    }
}

// The chips whose sheets write 5555/2AAA without naming the lines compared: 555/2AA
// miss them, unless read as comparing A0-A10; the chips whose sheets say A0-A14 (the
// W29C040) or A0-A10 (the B revisions) are read one way only.
TEST(JedecFlash, A10UnlockReadingLetsShortAddressesReachTheChipsThatLeaveItOpen) {
    struct ShortCase {
        const char* chip;
        bool reached;      // by 555/2AA
        bool reached_a10;  // by 555/2AA, read as A0-A10
    };
    for (const ShortCase& c :
         {ShortCase{"AM29F010", false, true}, ShortCase{"AT49F010", false, true},
          ShortCase{"AT49F040T", false, true}, ShortCase{"M29F040", false, true},
          ShortCase{"MBM29F040", false, true}, ShortCase{"AS29F040", false, true},
          ShortCase{"W29C040", false, false}, ShortCase{"AM29F040", true, true}}) {
        for (const bool a10 : {false, true}) {
            SCOPED_TRACE(std::string(c.chip) + (a10 ? " a10-unlock" : ""));
            Chip chip(c.chip);
            sim::OpenReadings readings;
            readings.a10_unlock = a10;
            chip.flash.set_readings(readings);
            chip.flash.array()[0] = 0x77;
            write_cycles(chip.flash, {{0x555, 0xAA}, {0x2AA, 0x55}, {0x555, 0x90}});
            EXPECT_EQ(chip.flash.read(0),
                      (a10 ? c.reached_a10 : c.reached) ? chip.flash.chip().manufacturer : 0x77);
        }
    }
}

struct PollCase {
    const char* chip;
    uint64_t program_ns;  // the data sheet's typical byte program time
    bool toggles;
};

TEST(JedecFlash, ByteProgramPollsOnDq7ThenShowsTheData) {
    for (const PollCase& c :
         {PollCase{"AM29F040", 7 * US, true}, PollCase{"AM29F400B", 12 * US, true},
          PollCase{"M29F040", 10 * US, true}, PollCase{"AT49F040", 50 * US, false}}) {
        SCOPED_TRACE(c.chip);
        Chip chip(c.chip);
        program(chip.flash, 0x1234, 0x5A);
        const uint8_t first = chip.flash.read(0x1234);
        const uint8_t second = chip.flash.read(0x1234);
        EXPECT_EQ(first & 0x80, 0x80);  // complement of bit 7 of 5A
        EXPECT_EQ(second & 0x80, 0x80);
        EXPECT_EQ((first ^ second) & 0x40, c.toggles ? 0x40 : 0x00);
        EXPECT_EQ(first & 0x24, 0);  // no time-out, and DQ2 moves during an erase only
        EXPECT_EQ(second & 0x04, 0);
        // Writes during the algorithm are ignored, a reset too.
        chip.flash.write(0, 0xF0);
        program(chip.flash, 0x1235, 0x00);
        chip.wait(c.program_ns - 1);
        EXPECT_EQ(chip.flash.read(0x1234) & 0x80, 0x80);
        chip.wait(1);
        EXPECT_EQ(chip.flash.read(0x1234), 0x5A);
        EXPECT_EQ(chip.flash.read(0x1235), 0xFF);
    }
}

TEST(JedecFlash, DataCycleTakesAnyByteEvenTheResetCommand) {
    for (const uint8_t data : {0xF0, 0xAA, 0x90, 0x00}) {
        SCOPED_TRACE(int(data));
        Chip chip("AM29F040");
        program(chip.flash, 0x555, data);
        chip.wait(9 * US);
        EXPECT_EQ(chip.flash.read(0x555), data);
    }
}

// Asked for 1s where the cell holds 0s, the chip still takes the bits that go to 0: the
// cell ends as old AND new. It runs into its time limit at the maximum byte time.
TEST(JedecFlash, ProgrammingAZeroToOneRunsIntoTheTimeLimitUntilReset) {
    Chip chip("AM29F040");
    chip.flash.array()[0x100] = 0x0F;
    program(chip.flash, 0x100, 0x73);
    chip.wait(300 * US - 1);
    EXPECT_EQ(chip.flash.read(0x100) & 0xA0, 0x80);  // DQ7 the complement of 73
    chip.wait(1);
    const uint8_t status = chip.flash.read(0x100);
    EXPECT_EQ(status & 0xA0, 0xA0);  // DQ5 up
    EXPECT_NE((status ^ chip.flash.read(0x100)) & 0x40, 0);
    program(chip.flash, 0x101, 0x00);  // ignored
    chip.flash.write(0x100, 0xF0);
    EXPECT_EQ(chip.flash.read(0x100), 0x03);
    EXPECT_EQ(chip.flash.read(0x101), 0xFF);
}

TEST(JedecFlash, AtmelHasNoTimeLimitFlagAndStopsWithOldAndNew) {
    Chip chip("AT49F040");
    chip.flash.array()[0x100] = 0x0F;
    program(chip.flash, 0x100, 0xF3);
    chip.wait(50 * US);
    EXPECT_EQ(chip.flash.read(0x100), 0x03);  // never F3: the poll cannot end
}

struct EraseTimeCase {
    const char* chip;
    uint64_t typical_ns;  // the data sheet's chip erase times
    uint64_t maximum_ns;
    uint32_t c1 = 0x5555;  // the command addresses
    uint32_t c2 = 0x2AAA;
};

// The AMD family's preprogramming: every byte to 00h at the typical byte time, three
// times that at most.
constexpr uint64_t preprogram(uint64_t bytes, uint64_t byte_ns) {
    return bytes * byte_ns;
}

// The typical time by default, the maximum with slow-erase: the sheet's erase after the
// preprogramming on the AMD family, the sheet's figure alone on the others.
TEST(JedecFlash, ChipEraseReadsZeroOnDq7ThenEveryByteIsFF) {
    constexpr uint64_t KB = 1024;
    for (const EraseTimeCase& c :
         {EraseTimeCase{"AM29F040", 8 * S + preprogram(512 * KB, 7 * US),
                        64 * S + preprogram(512 * KB, 21 * US)},
          EraseTimeCase{"AM29F010", 1 * S + preprogram(128 * KB, 7 * US),
                        15 * S + preprogram(128 * KB, 21 * US)},
          EraseTimeCase{"M29F040", 2500 * MS + preprogram(512 * KB, 10 * US),
                        64 * S + preprogram(512 * KB, 30 * US)},
          EraseTimeCase{"AM29F016B", 32 * S + preprogram(2048 * KB, 7 * US),
                        256 * S + preprogram(2048 * KB, 21 * US)},
          EraseTimeCase{"AM29F032B", 64 * S + preprogram(4096 * KB, 7 * US),
                        512 * S + preprogram(4096 * KB, 21 * US)},
          EraseTimeCase{"AM29F400B", 11 * S + preprogram(256 * KB, 12 * US),
                        88 * S + preprogram(256 * KB, 36 * US)},
          EraseTimeCase{"AT49F010", 10 * S, 10 * S}, EraseTimeCase{"W29C040", 50 * MS, 50 * MS},
          EraseTimeCase{"MX29F1610", 2400 * MS, 20800 * MS, 0xAAAA, 0x5554}}) {
        for (const bool slow : {false, true}) {
            SCOPED_TRACE(std::string(c.chip) + (slow ? " slow-erase" : ""));
            FlashFaults faults;
            faults.slow_erase = slow;
            Chip chip(c.chip, faults);
            fill_pattern(chip.flash);
            chip.flash.array()[0] = 0xFF;
            chip_erase(chip.flash, c.c1, c.c2);
            EXPECT_EQ(chip.flash.read(0) & 0x80, 0);
            program(chip.flash, 0x10, 0x00);  // ignored while erasing
            chip.wait((slow ? c.maximum_ns : c.typical_ns) - 1);
            EXPECT_EQ(chip.flash.read(0) & 0xA0, 0);
            chip.wait(1);
            EXPECT_EQ(chip.flash.read(0), 0xFF);
            for (uint32_t i = 0; i < chip.flash.size(); ++i)
                ASSERT_EQ(chip.flash.array()[i], 0xFF) << i;
        }
    }
}

// The erase prefix ended by a byte the sheet does not define erases nothing; one the
// sheet defines and the model does not carry out ends the run by its name rather than
// pass as done or as ignored: the Atmel's lockout, the sector erase of the Macronix and
// of the parts before the B revisions (whose sheets were not found), and an erase
// suspend on the rows whose sheets do not list it.
TEST(JedecFlash, EraseCommandsTheModelLacksEndTheRunByName) {
    struct LastCycleCase {
        const char* chip;
        std::vector<Cycle> cycles;  // after the erase prefix
        const char* unmodelled;     // nullptr: ignored as the sheet ignores it
        bool early = false;
        uint32_t c1 = 0x5555;
        uint32_t c2 = 0x2AAA;
    };
    const std::vector<LastCycleCase> cases = {
        {"AM29F040", {{0x5555, 0x50}}, nullptr},
        {"AT49F040", {{0x5555, 0x40}}, "boot block lockout (40h)"},
        {"AT49F040", {{0x5555, 0x30}}, nullptr},
        {"W29C040", {{0x5555, 0x30}}, nullptr},
        {"MX29F1610", {{0x20000, 0x30}}, "sector erase (30h)", false, 0xAAAA, 0x5554},
        {"AM29F040", {{0x10000, 0x30}}, "sector erase (30h)", true},
        {"AS29F040", {{0x70000, 0x30}, {0, 0xB0}}, "erase suspend (B0h)"},
        {"AM29F100", {{0x0, 0x30}, {0, 0xB0}}, "erase suspend (B0h)"},
    };
    for (const LastCycleCase& c : cases) {
        SCOPED_TRACE(std::string(c.chip) + " " + std::to_string(c.cycles.back().data));
        Chip chip(c.chip);
        sim::OpenReadings readings;
        readings.early_amd_a14 = c.early;
        chip.flash.set_readings(readings);
        chip.flash.array()[5] = 0x12;
        unlock(chip.flash, c.c1, c.c2);
        write_cycles(chip.flash, {{c.c1, 0x80}});
        unlock(chip.flash, c.c1, c.c2);
        for (std::size_t i = 0; i + 1 < c.cycles.size(); ++i)
            chip.flash.write(c.cycles[i].offset, c.cycles[i].data);
        const Cycle last = c.cycles.back();
        if (c.unmodelled == nullptr) {
            chip.flash.write(last.offset, last.data);
            chip.wait(10 * S);
            EXPECT_EQ(chip.flash.read(5), 0x12);
            continue;
        }
        try {
            chip.flash.write(last.offset, last.data);
            ADD_FAILURE() << "taken without a word";
        } catch (const sim::UnmodelledCommand& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("the ") + c.chip + " was given the " +
                                                 c.unmodelled + " command"),
                      std::string::npos)
                << e.what();
        }
    }
}

void sector_erase(JedecFlash& flash, uint32_t offset) {
    unlock(flash);
    write_cycles(flash, {{0x5555, 0x80}});
    unlock(flash);
    write_cycles(flash, {{offset, 0x30}});
}

// After the sector erase command the chip takes more sectors (30h at an address in each)
// for 50 us, each starting the wait again, with DQ3 at 0; then DQ3 rises and the erase
// runs: per sector the sheet's time after its bytes have been programmed to 00h, the
// maximum under slow-erase. A write of anything else in the wait ends the command with
// nothing erased; once the erase runs, a late sector is not taken.
TEST(JedecFlash, SectorEraseTakesMoreSectorsWithinItsTimeOutThenErasesThem) {
    struct SectorEraseCase {
        const char* chip;
        uint32_t first;  // an address in each of the two sectors, in cartridge bytes
        uint32_t second;
        uint32_t bytes;  // the two sectors' bytes together (words on the word-mode parts)
        uint64_t sector_typ_ns;
        uint64_t sector_max_ns;
        uint64_t byte_ns;
        uint32_t untouched;  // a byte in neither
    };
    constexpr uint32_t KB = 1024;
    for (const SectorEraseCase& c : {
             SectorEraseCase{"AM29F040", 0x10000, 0x3FFFF, 128 * KB, 1 * S, 8 * S, 7 * US, 0x20000},
             SectorEraseCase{"MBM29F040", 0x70000, 0x0, 128 * KB, 1 * S, 8 * S, 7 * US, 0x10000},
             SectorEraseCase{"M29F040", 0x10000, 0x20000, 128 * KB, 1 * S, 8 * S, 10 * US, 0x0},
             SectorEraseCase{"AM29F010", 0x4000, 0x1C000, 32 * KB, 1 * S, 8 * S, 7 * US, 0x8000},
             // Boot sectors 0 (8K words) and 3 (16K words).
             SectorEraseCase{"AM29F400B", 0x1000, 0x5000, 24 * KB, 1 * S, 8 * S, 12 * US, 0x2000},
         }) {
        for (const bool slow : {false, true}) {
            SCOPED_TRACE(std::string(c.chip) + (slow ? " slow-erase" : ""));
            FlashFaults faults;
            faults.slow_erase = slow;
            Chip chip(c.chip, faults);
            fill_pattern(chip.flash);
            sector_erase(chip.flash, c.first);
            EXPECT_EQ(chip.flash.read(c.untouched) & 0x88, 0x00);  // DQ7 0, DQ3 0
            chip.wait(49 * US);
            chip.flash.write(c.second, 0x30);
            chip.wait(50 * US - 1);
            EXPECT_EQ(chip.flash.read(c.untouched) & 0x08, 0x00);
            chip.wait(1);
            EXPECT_EQ(chip.flash.read(c.untouched) & 0x88, 0x08);
            chip.flash.write(c.untouched, 0x30);  // too late: not taken
            const uint64_t erase = 2 * (slow ? c.sector_max_ns : c.sector_typ_ns) +
                                   (slow ? 3 : 1) * preprogram(c.bytes, c.byte_ns);
            chip.wait(erase - 1);
            EXPECT_EQ(chip.flash.read(c.first) & 0x80, 0x00);
            chip.wait(1);
            EXPECT_EQ(chip.flash.read(c.first), 0xFF);
            EXPECT_EQ(chip.flash.read(c.second), 0xFF);
            EXPECT_EQ(chip.flash.read(c.untouched), pattern(c.untouched));
        }
    }
    for (const uint8_t other : {uint8_t{0xF0}, uint8_t{0xAA}}) {
        SCOPED_TRACE(std::to_string(other) + " in the time-out");
        Chip chip("AM29F040");
        fill_pattern(chip.flash);
        sector_erase(chip.flash, 0x10000);
        chip.wait(10 * US);
        chip.flash.write(0x5555, other);
        EXPECT_EQ(chip.flash.read(0x10000), pattern(0x10000));
        chip.wait(10 * S);
        EXPECT_EQ(chip.flash.read(0x10000), pattern(0x10000));
    }
}

// Erase suspend (B0h, any address) stops a sector erase within 20 us, or at once in the
// time-out. Then the sectors not being erased read and program as usual, autoselect
// works, and the erase-suspended ones show DQ7 1 with DQ6 still and DQ2 toggling; resume
// (30h, any address, not from autoselect) goes on where the erase stopped. A chip erase
// cannot be suspended.
TEST(JedecFlash, EraseSuspendLetsOtherSectorsBeReadAndProgrammedThenResumes) {
    constexpr uint64_t ERASE = 1 * S + 64 * 1024 * 7 * US;
    Chip chip("AM29F040");
    fill_pattern(chip.flash);
    sector_erase(chip.flash, 0x10000);
    chip.wait(50 * US + 1 * S);
    chip.flash.write(0x7777, 0xB0);
    chip.wait(20 * US - 1);
    EXPECT_EQ(chip.flash.read(0x20000) & 0x88, 0x08);  // still erasing
    chip.wait(1);
    EXPECT_EQ(chip.flash.read(0x20000), pattern(0x20000));
    const uint8_t first = chip.flash.read(0x10000);
    const uint8_t second = chip.flash.read(0x10000);
    EXPECT_EQ(first & 0xC0, 0x80);
    EXPECT_EQ((first ^ second) & 0x44, 0x04);

    program(chip.flash, 0x20000, 0x00);
    EXPECT_EQ(chip.flash.read(0x20000) & 0x80, 0x80);  // DQ7 the complement of 00's
    chip.wait(7 * US);
    EXPECT_EQ(chip.flash.read(0x20000), 0x00);
    program(chip.flash, 0x10001, 0x00);  // in the suspended sector: not taken
    EXPECT_EQ(chip.flash.read(0x10001) & 0xC0, 0x80);

    unlock(chip.flash);
    write_cycles(chip.flash, {{0x5555, 0x90}});
    EXPECT_EQ(chip.flash.read(0x10000), 0x01);
    chip.flash.write(0, 0x30);  // no resume from autoselect
    EXPECT_EQ(chip.flash.read(0x10001), 0xA4);
    chip.flash.write(0, 0xF0);
    EXPECT_EQ(chip.flash.read(0x10000) & 0xC0, 0x80);

    chip.wait(100 * S);  // suspended, it does not go on
    chip.flash.write(0x1234, 0x30);
    EXPECT_EQ(chip.flash.read(0x20001) & 0x88, 0x08);
    chip.wait(ERASE - 1 * S - 20 * US - 1);
    EXPECT_EQ(chip.flash.read(0x10000) & 0x80, 0x00);
    chip.wait(1);
    EXPECT_EQ(chip.flash.read(0x10000), 0xFF);
    EXPECT_EQ(chip.flash.read(0x20000), 0x00);

    // In the time-out the suspend is at once, and the erase is as long after the resume.
    sector_erase(chip.flash, 0x30000);
    chip.wait(10 * US);
    chip.flash.write(0, 0xB0);
    EXPECT_EQ(chip.flash.read(0x30000) & 0xC0, 0x80);
    EXPECT_EQ(chip.flash.read(0x40000), pattern(0x40000));
    chip.flash.write(0, 0x30);
    chip.wait(ERASE - 1);
    EXPECT_EQ(chip.flash.read(0x30000) & 0x80, 0x00);
    chip.wait(1);
    EXPECT_EQ(chip.flash.read(0x30000), 0xFF);

    chip_erase(chip.flash);
    chip.flash.write(0, 0xB0);
    chip.wait(1 * MS);
    EXPECT_EQ(chip.flash.read(0x70000) & 0x88, 0x08);  // a chip erase goes on
}

// The other rows whose sheets list erase suspend, with DQ2 or without it.
TEST(JedecFlash, EraseSuspendOnTheOtherMakersParts) {
    for (const auto& [name, dq2] : {std::pair{"MBM29F040", true}, std::pair{"M29F040", false}}) {
        SCOPED_TRACE(name);
        Chip chip(name);
        fill_pattern(chip.flash);
        sector_erase(chip.flash, 0x10000);
        chip.flash.write(0, 0xB0);
        const uint8_t first = chip.flash.read(0x10000);
        EXPECT_EQ(first & 0xC0, 0x80);
        EXPECT_EQ((first ^ chip.flash.read(0x10000)) & 0x44, dq2 ? 0x04 : 0x00);
        EXPECT_EQ(chip.flash.read(0x20000), pattern(0x20000));
        chip.flash.write(0, 0x30);
        chip.wait(10 * S);
        EXPECT_EQ(chip.flash.read(0x10000), 0xFF);
    }
}

TEST(JedecFlash, FaultsShowInThePollingBits) {
    {
        SCOPED_TRACE("stuck-byte");
        Chip chip("AM29F040", stuck_at(0x40));
        program(chip.flash, 0x40, 0x00);
        chip.wait(1 * MS);
        EXPECT_EQ(chip.flash.read(0x40) & 0xA0, 0xA0);
        chip.flash.write(0, 0xF0);
        EXPECT_EQ(chip.flash.read(0x40), 0xFF);
        program(chip.flash, 0x41, 0x00);  // its neighbour programs
        chip.wait(9 * US);
        EXPECT_EQ(chip.flash.read(0x41), 0x00);
    }
    {
        SCOPED_TRACE("erase-fail");
        Chip chip("AM29F040", erase_failing());
        chip.flash.array()[0] = 0x00;
        chip_erase(chip.flash);
        chip.wait(8 * S + preprogram(512 * 1024, 7 * US));
        EXPECT_EQ(chip.flash.read(0) & 0xA0, 0x20);
        chip.flash.write(0, 0xF0);
        EXPECT_EQ(chip.flash.read(0), 0x00);
    }
    {
        SCOPED_TRACE("never-ready");
        Chip chip("AM29F040", never_ready());
        program(chip.flash, 0x40, 0x00);
        chip.wait(1000 * S);
        chip.flash.write(0, 0xF0);
        EXPECT_EQ(chip.flash.read(0x40) & 0xA0, 0x80);
    }
}

// The W29C040's ID mode: entered by the three cycles or the six, each only after the
// sheet's 10 us pause, left the same way; its boot block lockout bytes read FE.
TEST(JedecFlash, WinbondIdModeFollowsItsPauseAndShowsItsLockoutBytes) {
    const std::initializer_list<Cycle> three{{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}};
    const std::initializer_list<Cycle> six{{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                                           {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x60}};
    for (const auto& entry : {three, six}) {
        SCOPED_TRACE(entry.size());
        Chip chip("W29C040");
        chip.flash.array()[0] = 0x3C;
        chip.flash.array()[2] = 0x00;
        chip.flash.array()[0x7FFF2] = 0x00;
        write_cycles(chip.flash, entry);
        chip.wait(10 * US - 1);
        EXPECT_EQ(chip.flash.read(0), 0x3C);  // not yet in ID mode
        chip.wait(1);
        EXPECT_EQ(chip.flash.read(0), 0xDA);
        EXPECT_EQ(chip.flash.read(1), 0x46);
        EXPECT_EQ(chip.flash.read(2), 0xFE);
        EXPECT_EQ(chip.flash.read(0x7FFF2), 0xFE);
        write_cycles(chip.flash, {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xF0}});
        chip.wait(10 * US - 1);
        EXPECT_EQ(chip.flash.read(0), 0xDA);  // still in ID mode
        chip.wait(1);
        EXPECT_EQ(chip.flash.read(0), 0x3C);
        EXPECT_EQ(chip.flash.read(2), 0x00);
    }
}

// A protected sector: a program there shows its status for 2 us and an erase that meets
// only protected sectors for 100 us, then the array reads again, unchanged; a chip erase
// leaves protected sectors out; autoselect shows the protection at offset 2 of a sector.
TEST(JedecFlash, ProtectedSectorsTakeNeitherProgramNorErase) {
    FlashFaults faults;
    faults.protected_sectors = {1};
    Chip chip("AM29F040", faults);
    std::fill(chip.flash.array().begin(), chip.flash.array().end(), 0x00);
    program(chip.flash, 0x10000, 0xFF);
    chip.wait(2 * US - 1);
    const uint8_t first = chip.flash.read(0x10000);
    EXPECT_EQ(first & 0x80, 0x00);  // DQ7 the complement of FF's bit 7
    EXPECT_NE((first ^ chip.flash.read(0x10000)) & 0x40, 0);
    chip.wait(1);
    EXPECT_EQ(chip.flash.read(0x10000), 0x00);

    chip_erase(chip.flash);
    // DQ2 moves in the sectors being erased only; DQ6 in every one.
    EXPECT_EQ((chip.flash.read(0x10000) ^ chip.flash.read(0x10000)) & 0x44, 0x40);
    EXPECT_EQ((chip.flash.read(0) ^ chip.flash.read(0)) & 0x44, 0x44);
    chip.wait(8 * S + preprogram(512 * 1024, 7 * US));
    EXPECT_EQ(chip.flash.read(0xFFFF), 0xFF);
    EXPECT_EQ(chip.flash.read(0x10000), 0x00);
    EXPECT_EQ(chip.flash.read(0x1FFFF), 0x00);
    EXPECT_EQ(chip.flash.read(0x20000), 0xFF);

    unlock(chip.flash);
    write_cycles(chip.flash, {{0x5555, 0x90}});
    EXPECT_EQ(chip.flash.read(0x00002), 0x00);
    EXPECT_EQ(chip.flash.read(0x10002), 0x01);
    chip.flash.write(0, 0xF0);

    faults.protected_sectors = {0, 1, 2, 3, 4, 5, 6, 7};
    Chip all("AM29F040", faults);
    all.flash.array()[0] = 0x12;
    chip_erase(all.flash);
    all.wait(100 * US - 1);
    EXPECT_EQ(all.flash.read(0) & 0x80, 0x00);
    all.wait(1);
    EXPECT_EQ(all.flash.read(0), 0x12);
}

// Boot-sector chips: 8K, 4K, 4K and 16K words at the bottom (B) or, the other way round,
// at the top (T), main sectors of 32K words elsewhere.
TEST(JedecFlash, SectorsLieWhereTheSheetsDrawThem) {
    struct SectorCase {
        const char* chip;
        uint32_t offset;
        uint32_t sector;
    };
    for (const SectorCase& c :
         {SectorCase{"AM29F040", 0xFFFF, 0}, SectorCase{"AM29F040", 0x70000, 7},
          SectorCase{"AM29F010", 0x4000, 1}, SectorCase{"AM29F400B", 0x1FFF, 0},
          SectorCase{"AM29F400B", 0x2000, 1}, SectorCase{"AM29F400B", 0x3000, 2},
          SectorCase{"AM29F400B", 0x4000, 3}, SectorCase{"AM29F400B", 0x8000, 4},
          SectorCase{"AM29F400B", 0x3FFFF, 10}, SectorCase{"AM29F400T", 0x37FFF, 6},
          SectorCase{"AM29F400T", 0x38000, 7}, SectorCase{"AM29F400T", 0x3C000, 8},
          SectorCase{"AM29F400T", 0x3D000, 9}, SectorCase{"AM29F400T", 0x3E000, 10},
          SectorCase{"AM29F400T", 0x3FFFF, 10}, SectorCase{"AM29F200B", 0x1FFFF, 6},
          SectorCase{"AM29F100", 0xFFFF, 4}}) {
        SCOPED_TRACE(std::string(c.chip) + " " + std::to_string(c.offset));
        const sim::JedecChip& chip = *sim::find_jedec_chip(c.chip);
        EXPECT_EQ(sim::sector_of(chip, chip.size, c.offset), c.sector);
    }
}

TEST(JedecFlash, WinbondPageWriteReplacesTheWholePage) {
    Chip chip("W29C040");
    std::fill_n(chip.flash.array().begin() + 0x100, 0x200, 0x00);
    unlock(chip.flash);
    write_cycles(chip.flash, {{0x5555, 0xA0}, {0x110, 0x11}, {0x111, 0xF2}, {0x2FF, 0x33}});
    chip.wait(199 * US);  // still loading: one more byte of the page is taken
    chip.flash.write(0x1FF, 0x44);
    chip.wait(200 * US);
    EXPECT_EQ(chip.flash.read(0x110) & 0x80, 0x80);  // complement of the last byte loaded
    chip.wait(5 * MS - 1);  // the page write's typical time, from the last load's window
    EXPECT_EQ(chip.flash.read(0x110) & 0x80, 0x80);
    chip.wait(1);
    EXPECT_EQ(chip.flash.read(0x110), 0x11);
    EXPECT_EQ(chip.flash.read(0x111), 0xF2);  // 0 -> 1 is fine: the page is rewritten
    EXPECT_EQ(chip.flash.read(0x1FF), 0x44);
    EXPECT_EQ(chip.flash.read(0x100), 0xFF);  // not loaded
    EXPECT_EQ(chip.flash.read(0x2FF), 0x00);  // another page: not taken
}

// DQ2 toggles on every read cycle during an erase on the parts that have it (those whose
// sheets list erase suspend), as DQ6 does; the parts before the B revisions (the amd-a14
// reading) and the chips without it never move it. That reading also gives the early Am29F040's
// erase times.
TEST(JedecFlash, SecondToggleBitMovesDuringAnEraseOnly) {
    struct Dq2Case {
        const char* chip;
        bool early;
        bool toggles;
        uint64_t erase_ns;
    };
    for (const Dq2Case& c :
         {Dq2Case{"AM29F040", false, true, 8 * S + preprogram(512 * 1024, 7 * US)},
          Dq2Case{"AM29F040", true, false, 14 * S + preprogram(512 * 1024, 7 * US)},
          Dq2Case{"MBM29F040", false, true, 8 * S + preprogram(512 * 1024, 7 * US)},
          Dq2Case{"AS29F040", false, false, 8 * S + preprogram(512 * 1024, 7 * US)},
          Dq2Case{"M29F040", false, false, 2500 * MS + preprogram(512 * 1024, 10 * US)},
          Dq2Case{"AM29F016B", false, true, 32 * S + preprogram(2048 * 1024, 7 * US)},
          Dq2Case{"AM29F400B", false, true, 11 * S + preprogram(256 * 1024, 12 * US)},
          Dq2Case{"AM29F010", false, true, 1 * S + preprogram(128 * 1024, 7 * US)},
          Dq2Case{"AM29F100", false, false, 5 * S + preprogram(64 * 1024, 12 * US)}}) {
        SCOPED_TRACE(std::string(c.chip) + (c.early ? " early" : ""));
        Chip chip(c.chip);
        sim::OpenReadings readings;
        readings.early_amd_a14 = c.early;
        chip.flash.set_readings(readings);
        if (c.early) {
            write_cycles(chip.flash, {{0x5555, 0xAA},
                                      {0x2AAA, 0x55},
                                      {0x5555, 0x80},
                                      {0x5555, 0xAA},
                                      {0x2AAA, 0x55},
                                      {0x5555, 0x10}});
        } else {
            chip_erase(chip.flash);
        }
        const uint8_t first = chip.flash.read(0);
        const uint8_t second = chip.flash.read(0);
        EXPECT_EQ((first ^ second) & 0x44, c.toggles ? 0x44 : 0x40);
        chip.wait(c.erase_ns - 1);
        EXPECT_EQ(chip.flash.read(0) & 0x80, 0);
        chip.wait(1);
        EXPECT_EQ(chip.flash.read(0), 0xFF);
    }
}

// Commands in autoselect: turned away (the chip keeps showing its codes), or read the
// other way taken as in read mode.
TEST(JedecFlash, AutoselectTakesProgramCommandsOnlyReadTheOtherWay) {
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "autoselect-commands" : "turned away");
        Chip chip("AM29F040");
        sim::OpenReadings readings;
        readings.autoselect_commands = taken;
        chip.flash.set_readings(readings);
        unlock(chip.flash);
        write_cycles(chip.flash, {{0x5555, 0x90}});
        program(chip.flash, 0x1234, 0x5A);
        chip.wait(7 * US);
        EXPECT_EQ(chip.flash.read(0), taken ? 0xFF : 0x01);
        chip.flash.write(0, 0xF0);
        EXPECT_EQ(chip.flash.read(0x1234), taken ? 0x5A : 0xFF);
    }
}

}  // namespace
}  // namespace vorpelt::testing
