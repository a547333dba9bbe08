// SPDX-License-Identifier: MIT
// The Nintendo flash operations against a scripted chip: block walks, the error bits the
// chips report, the time limits of their status waits, and the read-back after programming.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>

#include "flash/driver/programming_driver.h"
#include "flash/nintendo/nintendo.h"
#include "tests/support/fake_bus.h"

namespace vorpelt::testing {
namespace {

// Identifies as type 1 or type 2; status reads give erase_status while a block erase is
// the last operation asked for and write_status after a page load or buffer request, and
// the global status (offset 4) is global_status. The array reads as erased.
struct NintendoChip {
    int type = 2;
    uint8_t erase_status = 0x80;
    uint8_t write_status = 0x80;
    uint8_t global_status = 0x80;
    bool identifying = false;
    bool writing = false;

    // One small case per bus operation the chip answers; the cases add up, none is complex.
    // NOLINTNEXTLINE(readability-function-cognitive-complexity)
    void attach(FakeBus& bus) {
        bus.take = [this](char, uint16_t address, uint8_t value) {
            if (address != 0x4000) return;
            if (value == 0x90) identifying = true;
            if (value == 0xFF) identifying = false;
            if (value == 0x20) writing = false;
            if (value == 0xE0 || value == 0xE8) writing = true;
        };
        bus.answer = [this](uint16_t address, uint8_t cs) -> uint8_t {
            if (cs != 0) {
                if (address == 0x4004) return global_status;
                return writing ? write_status : erase_status;
            }
            if (!identifying || address > 2) return 0xFF;
            if (type == 2) return address == 2 ? 0x14 : 0x89;
            return address == 1 ? 0x88 : 0xB0;
        };
    }
};

struct ImageFile {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::tmpfile(), std::fclose};
    explicit ImageFile(std::size_t size, uint8_t fill = 0x00) {
        for (std::size_t i = 0; i < size; ++i)
            std::fputc(fill, file.get());
        std::rewind(file.get());
    }
    std::FILE* get() const { return file.get(); }
};

std::string head(int type) {
    return std::string("Chip size     : 16384 bits (2048 bytes)\n") +
           (type == 2 ? "Manufacturer  : Intel\nDeviceType    : DA28F320J5 based Nintendo flash "
                        "cartridge\nErasing of 1 banks with 128K each...\n"
                      : "Manufacturer  : Sharp\nDeviceType    : LH28F032SU based Nintendo flash "
                        "cartridge\nErasing of 1 banks with 64K each...\n");
}
const char* erasing(int type) {
    return type == 2 ? "Erasing Nintendo Type 2 (DA28F320) flash cartridge..."
                     : "Erasing Nintendo Type 1 (LH28F032) flash cartridge...";
}

// A 2-KB image (size code 0) through the whole driver.
struct DriverRun {
    BusRig rig;
    NintendoChip chip;
    int status = 0;
    DriverRun(int type, void (*setup)(NintendoChip&)) {
        chip.type = type;
        setup(chip);
        chip.attach(rig.bus);
        rig.state.file_size_code = 0;
        ImageFile image(2048);
        status = rig.run([&](Context& ctx) { program_from_file(ctx, image.get()); });
    }
};

struct FaultCase {
    const char* name;
    int type;
    void (*setup)(NintendoChip&);
    const char* tail;  // what follows the erase message
};

const FaultCase fault_cases[] = {
    {"IntelEraseError", 2, [](NintendoChip& c) { c.erase_status = 0xA0; },
     "Cartridge erase failed!\n"},
    {"IntelLockedBlock", 2, [](NintendoChip& c) { c.erase_status = 0x82; },
     "Cartridge erase failed!\n"},
    {"IntelEraseNeverReady", 2, [](NintendoChip& c) { c.erase_status = 0x00; },
     "Cartridge erase failed!\n"},
    {"SharpBlockEraseFailed", 1, [](NintendoChip& c) { c.erase_status = 0xA0; },
     "Cartridge erase failed!\n"},
    {"SharpChipReportsEraseFailed", 1, [](NintendoChip& c) { c.global_status = 0xA0; },
     "Cartridge erase failed!\n"},
    {"SharpEraseNeverReady", 1, [](NintendoChip& c) { c.erase_status = 0x00; },
     "Cartridge erase failed!\n"},
    {"IntelProgramError", 2, [](NintendoChip& c) { c.write_status = 0x90; },
     "ok\nProgramming Nintendo flash cartridge....\b\b\bfailed !!!!\n"},
    {"IntelBufferNeverGranted", 2, [](NintendoChip& c) { c.write_status = 0x00; },
     "ok\nProgramming Nintendo flash cartridge....\b\b\bfailed !!!!\n"},
    {"SharpPageFailed", 1, [](NintendoChip& c) { c.write_status = 0xA0; },
     "ok\nProgramming Nintendo flash cartridge....\b\b\bfailed !!!!\n"},
    {"SharpPageNeverWritten", 1, [](NintendoChip& c) { c.write_status = 0x00; },
     "ok\nProgramming Nintendo flash cartridge....\b\b\bfailed !!!!\n"},
    {"SharpPageBufferNeverFree", 1, [](NintendoChip& c) { c.global_status = 0x84; },
     "ok\nProgramming Nintendo flash cartridge....\b\b\bfailed !!!!\n"},
    // The chip takes everything and says so, but the array still reads as erased.
    {"ReadBackDiffers", 2, [](NintendoChip&) {},
     "ok\nProgramming Nintendo flash cartridge....\n\nverify failed !\n"},
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class NintendoFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NintendoFault, EndsTheRunWithItsMessage) {
    const FaultCase& c = GetParam();
    DriverRun run(c.type, c.setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.rig.out(), head(c.type) + erasing(c.type) + c.tail);
}

INSTANTIATE_TEST_SUITE_P(Chips, NintendoFault, ::testing::ValuesIn(fault_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The bank bytes that the erase writes, in order.
std::vector<std::string> bank_writes(const FakeBus& bus) {
    std::vector<std::string> banks;
    for (const std::string& line : bus.log)
        if (line.rfind("X 2000 ", 0) == 0) banks.push_back(line.substr(7));
    return banks;
}

TEST(NintendoErase, WalksEveryBlockOfTheChipOnce) {
    for (int type : {1, 2}) {
        BusRig rig;
        NintendoChip chip;
        chip.attach(rig.bus);
        const uint8_t result =
            type == 1 ? nintendo_erase_type1(rig.ctx, 64) : nintendo_erase_type2(rig.ctx, 32);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(rig.out(), std::string(erasing(type)) + "ok\n");
        std::vector<std::string> expected;
        for (int bank = 0; bank < 256; bank += type == 1 ? 4 : 8) {
            char text[4];
            std::snprintf(text, sizeof text, "%02X", bank);
            expected.emplace_back(text);
        }
        EXPECT_EQ(bank_writes(rig.bus), expected) << "type " << type;
        EXPECT_EQ(rig.bus.log.back(), "X 4000 FF");
    }
}

TEST(NintendoErase, NoBlocksWritesOnlyReadArray) {
    for (const int16_t count : {int16_t{0}, int16_t{-3}}) {
        BusRig rig;
        EXPECT_EQ(nintendo_erase_type1(rig.ctx, count), 1);
        EXPECT_EQ(rig.out(), std::string(erasing(1)) + "ok\n");
        EXPECT_EQ(rig.bus.log, std::vector<std::string>{"X 4000 FF"});
    }
}

TEST(NintendoErase, SilentChipGivesUpAfterTheBlockEraseLimit) {
    BusRig rig;
    NintendoChip chip;
    chip.erase_status = 0x00;
    chip.attach(rig.bus);
    EXPECT_EQ(nintendo_erase_type2(rig.ctx, 32), 0);
    // The fake clock moves one millisecond per look: about 30 s of polling, not forever.
    EXPECT_GE(rig.platform.now_ms, 30000u);
    EXPECT_LT(rig.platform.now_ms, 30100u);
}

}  // namespace
}  // namespace vorpelt::testing
