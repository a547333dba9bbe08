// SPDX-License-Identifier: MIT
// Real cartridge images, when the shared folder of test ROMs is there: their headers
// analysed from the file, and saved back from a simulated cartridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/expected_text.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_roms.h"

namespace vorpelt::testing {
namespace {

const std::string& ROMS = test_roms();

struct RealRom {
    const char* name;
    const char* analysis;  // from the "Game name" line on
    // The global checksum the header states (0x14E-0x14F), and the sum of every other
    // byte of the image, worked out once outside the program.
    uint16_t stated;
    uint16_t sum;
};

// All of them carry old licensee code 0x00 and destination 0 (Japanese).
const RealRom real_roms[] = {
    {"cpu_instrs.gb",
     "Game name     : CPU_INSTRS\n"
     "Licencee      : 3030 unknown\n"
     "              : Color GameBoy Game, but will run on old GameBoy also\n"
     "              : Japanese Game\n"
     "Cartridge type: 1(ROM+MBC1)\n"
     "ROM size      : 1(64 kB)\n"
     "RAM size      : 0(0 kB)\n",
     0xF530, 0xB171},
    {"dmg_sound.gb",
     "Game name     : DMG_SOUND\n"
     "Licencee      : 3030 unknown\n"
     "              : Japanese Game\n"
     "Cartridge type: 3(ROM+MBC1+SRAM(Battery))\n"
     "ROM size      : 1(64 kB)\n"
     "RAM size      : 2(8 kB)\n",
     0xF002, 0xF002},
    {"cgb_sound.gb",
     "Game name     : CGB_SOUND\n"
     "Licencee      : 3030 unknown\n"
     "              : Color GameBoy Game, will not run on old GameBoy\n"
     "              : Japanese Game\n"
     "Cartridge type: 2(ROM+MBC1+SRAM)\n"
     "ROM size      : 1(64 kB)\n"
     "RAM size      : 2(8 kB)\n",
     0x9550, 0x9550},
    {"02-write_timing.gb",
     "Game name     : 02-WRITE_TIMING\x80\n"
     "Licencee      : 3030 unknown\n"
     "              : Color GameBoy Game, but will run on old GameBoy also\n"
     "              : Japanese Game\n"
     "Cartridge type: 3(ROM+MBC1+SRAM(Battery))\n"
     "ROM size      : 0(32 kB)\n"
     "RAM size      : 2(8 kB)\n",
     0xAF57, 0xAF57},
    {"halt_bug.gb",
     "Game name     : \n"
     "Licencee      : 3030 unknown\n"
     "              : Color GameBoy Game, but will run on old GameBoy also\n"
     "              : Japanese Game\n"
     "Cartridge type: 2(ROM+MBC1+SRAM)\n"
     "ROM size      : 0(32 kB)\n"
     "RAM size      : 0(0 kB)\n",
     0x8625, 0x8625},
};

std::string size_lines(std::size_t length) {
    return length == 65536 ? "File size     : 5\nChip size     : 524288 bits (65536 bytes)\n"
                           : "File size     : 4\nChip size     : 262144 bits (32768 bytes)\n";
}

TEST(RealRoms, FileHeadersAreAnalysed) {
    VORPELT_NEED_TEST_ROMS();
    for (const RealRom& rom : real_roms) {
        const std::size_t length = read_bytes(ROMS + rom.name).size();
        const SimRunResult run = run_sim({"--", "-a", ROMS + rom.name});
        EXPECT_EQ(run.status, 0) << rom.name;
        EXPECT_EQ(run.out, "\n" + size_lines(length) + rom.analysis) << rom.name;
    }
}

TEST(RealRoms, SavedFromACartridgeTheyComeBackWholeWithTheirChecksumVerdict) {
    VORPELT_NEED_TEST_ROMS();
    for (const RealRom& rom : real_roms) {
        TempDir dir;
        const std::vector<uint8_t> image = read_bytes(ROMS + rom.name);
        const SimRunResult run =
            run_sim({"--rom", ROMS + rom.name, "--", "-s", "saved"}, false, dir.path());
        EXPECT_EQ(run.status, 0) << rom.name;
        EXPECT_TRUE(read_bytes(dir.file("saved.gb")) == image) << rom.name;
        ASSERT_EQ(image[0x14E] << 8 | image[0x14F], rom.stated)
            << rom.name << " is not the one known";
        const std::string verdict = rom.sum == rom.stated
                                        ? std::string("Checksum OK\n")
                                        : "Warning: checksum is wrong (waiting for " +
                                              std::to_string(rom.stated) + "X, got " +
                                              std::to_string(rom.sum) + "X)\n";
        EXPECT_EQ(run.out, "\n" + std::string(rom.analysis) +
                               rom_walk_text("Reading", 1, int(image.size() / 16384)) + verdict)
            << rom.name;
    }
}

TEST(RealRoms, TheTwoWithAWrongChecksumGetTheWarning) {
    VORPELT_NEED_TEST_ROMS();
    for (const char* name : {"cpu_instrs.gb", "mem_timing.gb"}) {
        TempDir dir;
        const SimRunResult run =
            run_sim({"--rom", ROMS + name, "--", "-s", "saved"}, false, dir.path());
        EXPECT_NE(run.out.find("\nWarning: checksum is wrong (waiting for "), std::string::npos)
            << name;
    }
}

}  // namespace
}  // namespace vorpelt::testing
