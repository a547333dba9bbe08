// SPDX-License-Identifier: MIT
// Chip erase and byte programming of the program's own flash cartridges against a scripted
// chip: how the status polls end, and what a failing byte reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <ostream>

#include "flash/deadline.h"
#include "flash/driver/programming_driver.h"
#include "flash/erase.h"
#include "sim/chips/jedec_chips.h"
#include "tests/support/fake_bus.h"

namespace vorpelt::testing {
namespace {

struct EraseCase {
    const char* name;
    std::deque<uint8_t> reads;  // status reads in order; the last one repeats
    const char* outcome;
    uint8_t result;
    std::size_t reads_made;  // 0: not counted
};

void PrintTo(const EraseCase& c, std::ostream* os) {
    *os << c.name;
}

const EraseCase erase_cases[] = {
    {"ReadyAtOnce", {0xFF}, "ok\n", 1, 2},
    {"ReadyAfterPolling", {0x00, 0x44, 0x00, 0x80, 0xFF}, "ok\n", 1, 5},
    {"ReadyTogetherWithTimeOutFlag", {0x00, 0xA0, 0xFF}, "ok\n", 1, 3},
    // Bit 7 set but the data after it is not erased: a chip that never got the command.
    {"OldDataWithBit7", {0xC3}, "Cartridge erase failed!\n", 0, 2},
    {"NotErasedAfterReady", {0x00, 0x80, 0x7F}, "Cartridge erase failed!\n", 0, 3},
    // No second look once the chip has raised its time-out flag.
    {"TimeOutFlag", {0x00, 0x20, 0xFF}, "Cartridge erase failed!\n", 0, 2},
    {"NeverAnswers", {0x4C}, "Cartridge erase failed!\n", 0, 0},
};

class ChipErase : public ::testing::TestWithParam<EraseCase> {};

TEST_P(ChipErase, PollsUntilReadyOrFailed) {
    const EraseCase& c = GetParam();
    for (uint8_t mode : {0, 1}) {
        BusRig rig;
        rig.state.new_programming_mode = mode;
        // A wait that runs into its limit makes tens of millions of reads: too many to log.
        rig.bus.logging = c.reads_made != 0;
        std::deque<uint8_t> reads = c.reads;
        rig.bus.answer = [&](uint16_t, uint8_t) {
            const uint8_t value = reads.front();
            if (reads.size() > 1) reads.pop_front();
            return value;
        };
        EXPECT_EQ(erase_flash_cart(rig.ctx), c.result);
        EXPECT_EQ(rig.out(), std::string("Erasing GameBoy cartridge...") + c.outcome);
        // Every poll reads at the erase's latched address 0x0000.
        EXPECT_EQ(rig.bus.latched, 0x0000);
        if (c.reads_made != 0) {
            EXPECT_EQ(rig.bus.reads, static_cast<long>(c.reads_made));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Status, ChipErase, ::testing::ValuesIn(erase_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The bound is the slowest chip erase of the chip table, either reading, and a quarter
// more: a row that changes its maximum changes the bound with it, or the build stops.
static_assert(uint64_t{CHIP_ERASE_LIMIT_MS} * 1000000u == sim::longest_chip_erase_ns() / 4 * 5);
// The simulated chips' slowest erase, with the programming to 00h that comes first,
// still ends inside it.
static_assert(uint64_t{CHIP_ERASE_LIMIT_MS} * 1000000u > sim::slowest_modelled_chip_erase_ns());
// A byte or a page is waited for past the slowest chip's maximum too.
static_assert(std::ranges::all_of(sim::JEDEC_CHIPS, [](const sim::JedecChip& chip) {
    return chip.program_max_ns < uint64_t{WRITE_LIMIT_MS} * 1000000u;
}));

// The bound outlasts the slowest chip erase of any chip the simulator knows from its data
// sheet, so a healthy chip is never given up on; a silent one is, soon after.
TEST(ChipErase, SilentChipGivesUpAfterTheChipEraseLimit) {
    BusRig rig;
    rig.bus.logging = false;
    rig.bus.answer = [](uint16_t, uint8_t) { return uint8_t{0x00}; };
    EXPECT_EQ(erase_flash_cart(rig.ctx), 0);
    EXPECT_GT(uint64_t{rig.platform.now_ms} * 1000000u, sim::longest_chip_erase_ns());
    EXPECT_GE(rig.platform.now_ms, CHIP_ERASE_LIMIT_MS);
    EXPECT_LT(rig.platform.now_ms, CHIP_ERASE_LIMIT_MS + 100u);
}

// An AM29F040 on the audio-in line: identifies, erases at once and takes every byte,
// except that reads of one address follow a script.
struct ScriptedChip {
    uint16_t target = 0x0123;
    std::deque<uint8_t> script;  // reads of target after its data write; the last repeats
    bool identifying = false;
    bool program_next = false;
    uint8_t programmed = 0xFF;
    uint16_t programmed_at = 0;
    std::size_t target_reads = 0;

    void attach(FakeBus& bus) {
        bus.logging = false;
        bus.take = [this](char strobe, uint16_t address, uint8_t value) {
            // The mapper's bank write comes between the command and the data.
            if (program_next && strobe == 'V') {
                program_next = false;
                programmed = value;
                programmed_at = address;
                return;
            }
            if (address == 0x5555 && value == 0x90) identifying = true;
            if (value == 0xF0) identifying = false;
            if ((address == 0x5555 || address == 0x0555) && value == 0xA0) program_next = true;
        };
        bus.answer = [this](uint16_t address, uint8_t) -> uint8_t {
            if (identifying) return address == 0 ? 0x01 : 0xA4;
            if (address == target && programmed_at == target && !script.empty()) {
                ++target_reads;
                const uint8_t value = script.front();
                if (script.size() > 1) script.pop_front();
                return value;
            }
            return address == programmed_at ? programmed : 0xFF;
        };
    }
};

struct PollCase {
    const char* name;
    uint16_t new_cart_mode;
    std::deque<uint8_t> script;  // the target byte is 0x23
    const char* report;          // nullptr: the image is written
    std::size_t target_reads;    // 0: not counted
};

void PrintTo(const PollCase& c, std::ostream* os) {
    *os << c.name;
}

const PollCase poll_cases[] = {
    {"FirstReadBackEqualCostsOneRead", 0, {0x23}, nullptr, 1},
    {"EqualWhilePolling", 0, {0x83, 0xC3, 0x23}, nullptr, 3},
    {"OneMoreReadAfterTimeOutFlagDecides", 0, {0x83, 0xA3, 0x23}, nullptr, 3},
    {"TimeOutFlagThenStillWrong",
     0,
     {0x83, 0xA3, 0x7A},
     "\b\b\bfailed !!!!\nMBC bank   : 0\nbank       : 0\naddress    : 123\n"
     "write byte : 23\nread byte  : 7a\n",
     3},
    {"NoBankLineWithMbc5Addressing",
     1,
     {0xA3, 0x7A},
     "\b\b\bfailed !!!!\nbank       : 0\naddress    : 123\nwrite byte : 23\nread byte  : 7a\n",
     2},
    // Neither the value nor the time-out flag ever shows: the byte's time limit ends it.
    {"NeverDone",
     0,
     {0x83},
     "\b\b\bfailed !!!!\nMBC bank   : 0\nbank       : 0\naddress    : 123\n"
     "write byte : 23\nread byte  : 83\n",
     0},
};

class BytePoll : public ::testing::TestWithParam<PollCase> {};

TEST_P(BytePoll, EndsAsTheChipAnswers) {
    const PollCase& c = GetParam();
    BusRig rig;
    ScriptedChip chip;
    chip.script = c.script;
    chip.attach(rig.bus);
    rig.state.new_cart_mode = c.new_cart_mode;
    rig.state.file_size_code = 3;  // one 16-KB bank, file byte i holds i & 0xFF
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    for (int i = 0; i < 16384; ++i)
        std::fputc(i & 0xFF, file.get());
    std::rewind(file.get());

    const int status = rig.run([&](Context& ctx) { program_from_file(ctx, file.get()); });
    const std::string head =
        "Chip size     : 131072 bits (16384 bytes)\nManufacturer  : AMD or TI\n"
        "DeviceType    : 29F040\nErasing GameBoy cartridge...ok\n\nWriting bank    \b\b\b  0";
    if (c.report == nullptr) {
        EXPECT_EQ(status, -1);
        EXPECT_EQ(rig.out(), head + "\b\b\b\bs finished !\n16384 bytes programmed !\n");
    } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(rig.out(), head + c.report);
    }
    if (c.target_reads != 0) {
        EXPECT_EQ(chip.target_reads, c.target_reads);
    }
}

INSTANTIATE_TEST_SUITE_P(Status, BytePoll, ::testing::ValuesIn(poll_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace vorpelt::testing
