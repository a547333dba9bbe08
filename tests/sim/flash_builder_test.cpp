// SPDX-License-Identifier: MIT
// Flash cartridges as vorpelt-sim builds them from its options: chip, write enable,
// mapper, faults, and the flash image loaded and written back.
#include <gtest/gtest.h>

#include "programs/sim/sim_machine.h"
#include "tests/sim/flash_test_util.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

using simhost::FaultKind;
using simhost::SimMachine;
using simhost::SimOptions;

// One write cycle on the connector: the strobe is asserted, then released.
void strobe(sim::Connector& connector, uint16_t address, uint8_t data, bool vin) {
    sim::CartLines lines;
    lines.address = address;
    lines.data = data;
    lines.data_driven = true;
    connector.drive(lines);
    (vin ? lines.vin : lines.wr) = true;
    connector.drive(lines);
    (vin ? lines.vin : lines.wr) = false;
    connector.drive(lines);
}

uint8_t read_at(sim::Connector& connector, uint16_t address) {
    sim::CartLines lines;
    lines.address = address;
    lines.rd = true;
    connector.drive(lines);
    return connector.sample_data();
}

SimOptions flash_options(const std::string& chip, sim::Strobe we) {
    SimOptions options;
    options.flash_chip = chip;
    options.we = we;
    return options;
}

TEST(FlashBuilder, WriteEnableOptionPicksTheStrobeThatUnlocksTheChip) {
    for (const auto& [we, vin] :
         {std::pair{sim::Strobe::VIN, true}, std::pair{sim::Strobe::WR, false}}) {
        SCOPED_TRACE(vin ? "vin" : "wr");
        SimMachine machine(flash_options("AT49F040", we));
        strobe(machine.connector(), 0x2100, 0x01, false);
        strobe(machine.connector(), 0x5555, 0xAA, vin);
        strobe(machine.connector(), 0x2AAA, 0x55, vin);
        strobe(machine.connector(), 0x5555, 0x90, vin);
        EXPECT_EQ(read_at(machine.connector(), 0x0000), 0x1F);
        EXPECT_EQ(read_at(machine.connector(), 0x0001), 0x13);
    }
}

TEST(FlashBuilder, Mbc5OptionGivesTheEightBitBank) {
    SimOptions options = flash_options("AM29F032B", sim::Strobe::VIN);
    options.mapper = sim::Mapper::MBC5;
    SimMachine machine(options);
    machine.cartridge()->persistent_memory()->at(0xC8 * 0x4000) = 0x42;
    strobe(machine.connector(), 0x2100, 0xC8, false);
    EXPECT_EQ(read_at(machine.connector(), 0x4000), 0x42);
}

TEST(FlashBuilder, OwnFlashCartridgeRefusesOtherMappers) {
    SimOptions options = flash_options("AM29F040", sim::Strobe::VIN);
    options.mapper = sim::Mapper::MBC3;
    EXPECT_THROW(SimMachine machine(options), simhost::SimError);
}

TEST(FlashBuilder, FaultOptionsReachTheChip) {
    SimOptions options = flash_options("AM29F040", sim::Strobe::WR);
    options.faults = {{FaultKind::STUCK_BYTE, 0x0123}, {FaultKind::PULL_AFTER, 100000}};
    SimMachine own(options);
    for (const auto& [address, data] :
         {std::pair{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xA0}, {0x0123, 0x00}}) {
        strobe(own.connector(), uint16_t(address), uint8_t(data), false);
    }
    own.pc().clock().now_ns += 1'000'000;
    EXPECT_EQ(read_at(own.connector(), 0x0123) & 0x20, 0x20);

    SimOptions intel;
    intel.nintendo_flash = 2;
    intel.faults = {{FaultKind::ERASE_FAIL, 0}};
    SimMachine nintendo(intel);
    strobe(nintendo.connector(), 0x4000, 0x20, false);
    strobe(nintendo.connector(), 0x4000, 0xD0, false);
    nintendo.pc().clock().now_ns += 2'000'000'000;
    EXPECT_EQ(read_at(nintendo.connector(), 0x4000), 0xA0);

    SimOptions sharp;
    sharp.nintendo_flash = 1;
    sharp.faults = {{FaultKind::NEVER_READY, 0}};
    SimMachine stuck(sharp);
    strobe(stuck.connector(), 0x4000, 0x20, false);
    strobe(stuck.connector(), 0x4000, 0xD0, false);
    stuck.pc().clock().now_ns += 100'000'000'000;
    EXPECT_EQ(read_at(stuck.connector(), 0x4000), 0x00);
}

// --erase-time replaces the data sheet's typical chip erase (8 s on this chip), down to
// none at all; slow-erase still takes the maximum.
TEST(FlashBuilder, EraseTimeOptionIsHowLongTheChipEraseRuns) {
    struct Case {
        uint32_t erase_ms;
        bool slow;
        uint64_t busy_ns;
    };
    for (const Case& c :
         // slow-erase: the sheet's 64 s after the whole chip is programmed to 00h, at
         // three times the typical 7 us a byte
         {Case{3, false, 3'000'000}, Case{0, false, 0},
          Case{3, true, 64'000'000'000 + 3 * 524'288 * uint64_t{7'000}}}) {
        SCOPED_TRACE(std::to_string(c.erase_ms) + (c.slow ? " slow-erase" : ""));
        SimOptions options = flash_options("AM29F040", sim::Strobe::WR);
        options.erase_ms = c.erase_ms;
        if (c.slow) options.faults = {{FaultKind::SLOW_ERASE, 0}};
        SimMachine machine(options);
        machine.cartridge()->persistent_memory()->at(0) = 0x00;
        for (const auto& [address, data] : {std::pair{0x0555, 0xAA},
                                            {0x02AA, 0x55},
                                            {0x0555, 0x80},
                                            {0x0555, 0xAA},
                                            {0x02AA, 0x55},
                                            {0x0555, 0x10}}) {
            strobe(machine.connector(), uint16_t(address), uint8_t(data), false);
        }
        if (c.busy_ns != 0) {
            uint64_t& now = machine.pc().clock().now_ns;
            now += c.busy_ns - 1;
            EXPECT_EQ(read_at(machine.connector(), 0x0000) & 0x80, 0);
            now += 1;
        }
        EXPECT_EQ(read_at(machine.connector(), 0x0000), 0xFF);
    }
}

TEST(FlashBuilder, FlashImageIsLoadedAndWrittenBackWhenChanged) {
    TempDir dir;
    const std::string image = dir.file("flash.bin");
    write_bytes(image, {0x12, 0x34, 0x56});
    // A run that leaves the chip as it found it leaves the file alone.
    SimRunResult run = run_sim({"--flash", "AM29F010", "--flash-image", image, "--", "-e", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_bytes(image), (std::vector<uint8_t>{0x12, 0x34, 0x56}));
    const std::string fresh = dir.file("fresh.bin");
    EXPECT_EQ(run_sim({"--nintendo-flash", "1", "--flash-image", fresh, "--", "-e", "3"}).status,
              0);
    EXPECT_FALSE(file_exists(fresh));

    // An erase changes it: the whole chip is written back.
    run = run_sim({"--flash", "AM29F010", "--flash-image", image, "--", "-e", "0"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(read_bytes(image), std::vector<uint8_t>(0x20000, 0xFF));
}

}  // namespace
}  // namespace vorpelt::testing
