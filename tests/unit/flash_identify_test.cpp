// SPDX-License-Identifier: MIT
// Flash chip identification against scripted chips that answer one or more of the ways
// the identifier command can be sent.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <utility>

#include "flash/driver/identify.h"
#include "flash/flash_address.h"
#include "tests/support/fake_bus.h"

namespace vorpelt::testing {
namespace {

// How the identifier command reached the chip.
enum Way { NONE, AUDIO_IN, WR, NINTENDO, MACRONIX };

// Answers the identifier read for the ways it is set up for; reads the erased array
// (0xFF) otherwise. Any read-array command (0xF0, 0xFF) ends the identifier mode.
struct IdChip {
    std::map<std::pair<Way, uint16_t>, uint8_t> ids;
    Way mode = NONE;

    void attach(FakeBus& bus) {
        bus.take = [this](char strobe, uint16_t address, uint8_t value) {
            if (value == 0xF0 || value == 0xFF) mode = NONE;
            if (value != 0x90) return;
            if (strobe == 'V' && address == 0x5555) mode = AUDIO_IN;
            if (strobe == 'W' && address == 0x0555) mode = WR;
            if (strobe == 'W' && address == 0x4000) mode = NINTENDO;
            if (strobe == 'V' && address == 0x6AAA) mode = MACRONIX;
        };
        bus.answer = [this](uint16_t address, uint8_t) {
            const auto id = ids.find({mode, address});
            return id != ids.end() ? id->second : uint8_t{0xFF};
        };
    }
};

struct IdCase {
    const char* name;
    std::map<std::pair<Way, uint16_t>, uint8_t> ids;
    uint8_t mode_before;
    const char* expected_out;
    int expected_status;  // -1: identification returned
    FlashChipCode expected_code;
    uint8_t expected_mode_after;
};

const IdCase id_cases[] = {
    {"AudioInChipIsNeverProbedTheOtherWays",
     {{{AUDIO_IN, 0}, 0x01}, {{AUDIO_IN, 1}, 0xA4}, {{WR, 0}, 0x01}, {{WR, 1}, 0xA4}},
     0,
     "Manufacturer  : AMD or TI\nDeviceType    : 29F040\n",
     -1,
     0x0008,
     0},
    {"WrChipWithTwoNamesSwitchesNewModeOn",
     {{{WR, 0}, 0x01}, {{WR, 1}, 0xA4}},
     0,
     "Manufacturer  : AMD or TI\nDeviceType    : 29F040 with new programming mode\n",
     -1,
     0x0008,
     1},
    // Its name says nothing of the command set, but only WR reaches it.
    {"WrChipWithOneNameIsDrivenOnWr",
     {{{WR, 0}, 0x01}, {{WR, 1}, 0x20}},
     0,
     "Manufacturer  : AMD or TI\nDeviceType    : 29F010\n",
     -1,
     0x0006,
     1},
    {"NewModeIsNeverClearedByIdentification",
     {{{AUDIO_IN, 0}, 0x1F}, {{AUDIO_IN, 1}, 0x13}},
     1,
     "Manufacturer  : Atmel\nDeviceType    : AT49F040\n",
     -1,
     0x0008,
     1},
    {"WordModeChipsCarryTheirSmallerSizeCodes",
     {{{AUDIO_IN, 0}, 0x01}, {{AUDIO_IN, 1}, 0xAB}},
     0,
     "Manufacturer  : AMD or TI\nDeviceType    : 29F400B\n",
     -1,
     0x0007,
     0},
    {"WinbondOnAudioInIsKnownButRefused",
     {{{AUDIO_IN, 0}, 0xDA}, {{AUDIO_IN, 1}, 0x46}},
     0,
     "Manufacturer  : Winbond\nDeviceType    : W29C040P\nNot supported by Vorpelt !\n",
     1,
     0,
     0},
    {"WinbondOnWrIsNotAcceptedAndTheLastProbeGivesUp",
     {{{WR, 0}, 0xDA}, {{WR, 1}, 0x46}},
     0,
     "\nManufacturer (FF) not supported !\n",
     1,
     0,
     0},
    {"DeviceIsKeyedAloneWhateverTheMaker",
     {{{AUDIO_IN, 0}, 0x01}, {{AUDIO_IN, 1}, 0x14}},
     0,
     "Manufacturer  : AMD or TI\nDeviceType    : DA28F320J5 based Nintendo flash cartridge\n",
     -1,
     0x410B,
     0},
    // Intel's identifier repeats the maker at offset 1; the device is at offset 2.
    {"IntelDeviceIsReadAtOffsetTwo",
     {{{NINTENDO, 0}, 0x89}, {{NINTENDO, 1}, 0x89}, {{NINTENDO, 2}, 0x14}},
     0,
     "Manufacturer  : Intel\nDeviceType    : DA28F320J5 based Nintendo flash cartridge\n",
     -1,
     0x410B,
     0},
    {"SharpDeviceIsReadAtOffsetOne",
     {{{NINTENDO, 0}, 0xB0}, {{NINTENDO, 1}, 0x88}, {{NINTENDO, 2}, 0x14}},
     0,
     "Manufacturer  : Sharp\nDeviceType    : LH28F032SU based Nintendo flash cartridge\n",
     -1,
     0x400B,
     0},
    {"MacronixIsRefused",
     {{{MACRONIX, 0}, 0xC2}, {{MACRONIX, 2}, 0xF1}},
     0,
     "Manufacturer  : Macronix\nDeviceType    : MX29F1610\nNot supported by Vorpelt !\n",
     1,
     0,
     0},
    {"UnknownDeviceGivesCodeZero",
     {{{AUDIO_IN, 0}, 0x04}, {{AUDIO_IN, 1}, 0x77}},
     0,
     "Manufacturer  : Fujitsu\nDeviceType    : unknown\n\n",
     -1,
     0,
     0},
    {"NoChipAtAll", {}, 0, "\nManufacturer (FF) not supported !\n", 1, 0, 0},
};

void PrintTo(const IdCase& c, std::ostream* os) {
    *os << c.name;
}

class Identify : public ::testing::TestWithParam<IdCase> {};

TEST_P(Identify, PrintsAndReturns) {
    const IdCase& c = GetParam();
    BusRig rig;
    IdChip chip{c.ids};
    chip.attach(rig.bus);
    rig.state.new_programming_mode = c.mode_before;
    FlashChipCode code = 0xFFFF;
    const int status = rig.run([&](Context& ctx) { code = identify_flash(ctx); });
    EXPECT_EQ(rig.out(), c.expected_out);
    EXPECT_EQ(status, c.expected_status);
    if (status == -1) {
        EXPECT_EQ(code, c.expected_code);
        EXPECT_EQ(rig.state.new_programming_mode, c.expected_mode_after);
        EXPECT_EQ(chip.mode, NONE) << "the chip is left in its identifier mode";
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, Identify, ::testing::ValuesIn(id_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Identify, AudioInAnswerSendsNoOtherProbe) {
    BusRig rig;
    IdChip chip{{{{AUDIO_IN, 0}, 0x01}, {{AUDIO_IN, 1}, 0xA4}, {{WR, 0}, 0x01}}};
    chip.attach(rig.bus);
    rig.run([](Context& ctx) { identify_flash(ctx); });
    EXPECT_FALSE(rig.bus.logged("W 0555 90"));
    EXPECT_FALSE(rig.bus.logged("W 4000 90"));
    // Back to read mode in the audio-in command set.
    EXPECT_EQ(rig.bus.log.back(), "V 0000 F0");
}

// With two names or one, a chip found on WR is sent back to read mode on WR.
TEST(Identify, WrChipGoesBackToReadModeWithWr) {
    for (const auto& [device, expected] :
         {std::pair<uint8_t, FlashChipCode>{0x41, 0x000B}, {0x20, 0x0006}, {0x77, 0}}) {
        BusRig rig;
        IdChip chip{{{{WR, 0}, 0x01}, {{WR, 1}, device}}};
        chip.attach(rig.bus);
        FlashChipCode code = 0xFFFF;
        rig.run([&](Context& ctx) { code = identify_flash(ctx); });
        EXPECT_EQ(code, expected) << int{device};
        EXPECT_EQ(rig.bus.log.back(), "W 0000 F0") << int{device};
        EXPECT_EQ(rig.state.new_programming_mode, 1) << int{device};
    }
}

// Where flash_set_address puts an offset: the MBC writes it makes and the address it latches.
struct AddressCase {
    uint16_t new_cart_mode;
    uint16_t slot;
    uint32_t offset;
    std::vector<std::string> writes;
    uint16_t latched;
};

TEST(FlashSetAddress, SelectsBlockBankAndWindow) {
    const AddressCase cases[] = {
        {0, 0, 0x80000, {"W 6000 00", "W 4000 01", "W 6000 01", "W 2100 00"}, 0x0000},
        {0, 0, 0x84000, {"W 6000 00", "W 4000 01", "W 6000 01", "W 2100 01"}, 0x4000},
        {0, 0, 0x1FFFFF, {"W 6000 00", "W 4000 03", "W 6000 01", "W 2100 1F"}, 0x7FFF},
        // A multicartridge slot is the block, whatever the offset says.
        {0, 2, 0x80001, {"W 6000 00", "W 4000 02", "W 6000 01", "W 2100 00"}, 0x0001},
        {1, 0, 0x80000, {"W 2100 20"}, 0x4000},
        {1, 0, 0x3FC123, {"W 2100 FF"}, 0x4123},
        {1, 0, 0x2AAA, {"W 2100 00"}, 0x2AAA},
    };
    for (const AddressCase& c : cases) {
        BusRig rig;
        rig.state.new_cart_mode = c.new_cart_mode;
        rig.state.multicart_slot = c.slot;
        flash_set_address(rig.ctx, c.offset);
        EXPECT_EQ(rig.bus.log, c.writes) << std::hex << c.offset;
        EXPECT_EQ(rig.bus.latched, c.latched) << std::hex << c.offset;
    }
}

}  // namespace
}  // namespace vorpelt::testing
