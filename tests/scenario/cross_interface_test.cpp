// SPDX-License-Identifier: MIT
// The main round trips on every interface: the same command lines must leave the same
// files and cartridge contents whichever deliverable carries them out.
#include <gtest/gtest.h>

#include "tests/scenario/flash_scenario.h"
#include "tests/scenario/interface_harness.h"
#include "tests/support/deliverable_programs.h"

namespace vorpelt::testing {
namespace {

constexpr std::size_t KB = 1024;

struct Interface {
    std::string name;
    std::vector<std::string> sim_options;
    bool has_wr_write;  // false: the Nintendo flash cartridges cannot be written
};

// What each interface is tried on, and whether it can write through WR alone.
struct Carrier {
    std::vector<std::string> xc_modes;  // one run on each --xc-mode; none: one run as it is
    bool has_wr_write;
};
const ByInterface<Carrier> CARRIERS{{"lpt", {{}, true}},
                                    {"lptb", {{}, true}},
                                    {"io48", {{}, true}},
                                    {"io56", {{}, true}},
                                    {"xc", {{"epp", "spp"}, false}}};

std::vector<Interface> every_interface() {
    std::vector<Interface> interfaces;
    for (const Deliverable& row : DELIVERABLES) {
        const auto carrier = CARRIERS.find(row.name);
        if (carrier == CARRIERS.end()) continue;  // CarriersNameEveryInterface fails
        const std::string name(row.name);
        if (carrier->second.xc_modes.empty())
            interfaces.push_back({name, {"--interface", name}, carrier->second.has_wr_write});
        const std::string prefix = name + "_";
        for (const std::string& mode : carrier->second.xc_modes) {
            interfaces.push_back({prefix + mode,
                                  {"--interface", name, "--xc-mode", mode},
                                  carrier->second.has_wr_write});
        }
    }
    return interfaces;
}

TEST(CrossInterfaceTable, CarriersNameEveryInterface) {
    EXPECT_EQ(unmatched_interfaces(CARRIERS), "");
}

void PrintTo(const Interface& i, std::ostream* os) {
    *os << i.name;
}

class CrossInterface : public ::testing::TestWithParam<Interface> {
  protected:
    SimRunResult run(const std::vector<std::string>& sim_options,
                     const std::vector<std::string>& program_options) {
        std::vector<std::string> args = GetParam().sim_options;
        args.insert(args.end(), sim_options.begin(), sim_options.end());
        args.emplace_back("--");
        args.insert(args.end(), program_options.begin(), program_options.end());
        return run_sim(args, false, dir_.path());
    }

    TempDir dir_;
};

TEST_P(CrossInterface, SaveAndVerifyARom) {
    const std::vector<uint8_t> rom =
        sim::make_rom({.title = "ACROSS", .cart_type = 0x01, .rom_code = 2, .seed = 41});
    write_bytes(dir_.file("cart.gb"), rom);
    const SimRunResult r = run({"--rom", "cart.gb"}, {"-s", "saved", "-v", "saved"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Checksum OK\n"), std::string::npos) << r.out;
    EXPECT_EQ(first_difference(read_bytes(dir_.file("saved.gb")), rom), -1);
}

TEST_P(CrossInterface, BackUpAndRestoreBatteryRam) {
    write_bytes(dir_.file("cart.gb"), sim::make_rom({.title = "ACROSS RAM",
                                                     .cart_type = 0x03,  // MBC1, RAM, battery
                                                     .rom_code = 1,
                                                     .ram_code = 3,  // 32 KB in four banks
                                                     .seed = 42}));
    std::vector<uint8_t> before(32 * KB);
    std::vector<uint8_t> after(32 * KB);
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
        after[i] = static_cast<uint8_t>(~(i * 13 + (i >> 9)));
    }
    write_bytes(dir_.file("cart.sav"), before);
    write_bytes(dir_.file("new.sav"), after);
    const SimRunResult r =
        run({"--rom", "cart.gb", "--sram", "cart.sav"}, {"-b", "old", "-r", "new", "-f", "new"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(first_difference(read_bytes(dir_.file("old.sav")), before), -1);
    EXPECT_EQ(first_difference(read_bytes(dir_.file("cart.sav")), after), -1);
}

TEST_P(CrossInterface, ProgramAnAudioInFlashCartridge) {
    const std::vector<uint8_t> rom = flash_test_rom(1, 43);  // 64 KB
    write_bytes(dir_.file("game.gb"), rom);
    const SimRunResult r = run({"--flash", "AM29F040", "--we", "vin", "--flash-image", "flash.bin"},
                               {"-p", "game", "-v", "game"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("65536 bytes programmed !\n"), std::string::npos) << r.out;
    EXPECT_EQ(
        first_difference(read_bytes(dir_.file("flash.bin")), expected_flash(512 * KB, {{0, &rom}})),
        -1);
}

TEST_P(CrossInterface, ProgramANintendoFlashCartridge) {
    const std::vector<uint8_t> rom = flash_test_rom(0, 44);  // 32 KB
    write_bytes(dir_.file("game.gb"), rom);
    const std::vector<uint8_t> old_flash(4096 * KB, 0x00);
    write_bytes(dir_.file("flash.bin"), old_flash);
    const SimRunResult r =
        run({"--nintendo-flash", "2", "--flash-image", "flash.bin"}, {"-p", "game"});
    const std::vector<uint8_t> flash = read_bytes(dir_.file("flash.bin"));
    if (!GetParam().has_wr_write) {
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(ends_with(r.out, "  Not supported by Bung GB-Xchanger !\n")) << r.out;
        EXPECT_EQ(first_difference(flash, old_flash), -1);
        return;
    }
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(ends_with(r.out, "32768 bytes programmed !\n")) << r.out;
    std::vector<uint8_t> expected(old_flash);
    std::fill_n(expected.begin(), 128 * KB, 0xFF);  // the one block the image needs
    std::copy(rom.begin(), rom.end(), expected.begin());
    EXPECT_EQ(first_difference(flash, expected), -1);
}

INSTANTIATE_TEST_SUITE_P(EveryInterface, CrossInterface, ::testing::ValuesIn(every_interface()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace vorpelt::testing
