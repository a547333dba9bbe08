// SPDX-License-Identifier: MIT
// The simulator's own files: a name that cannot be read as a file ends vorpelt-sim with
// its message and status 2, whichever option names it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "sim/carts/rom_image.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

TEST(SimMachineFiles, AFolderIsRefusedWithAMessage) {
    TempDir dir;
    for (const char* option : {"--rom", "--sram", "--module64", "--flash-image"}) {
        std::vector<std::string> args{option, dir.path()};
        if (std::string(option) == "--flash-image")
            args.insert(args.begin(), {"--flash", "AM29F040"});
        args.insert(args.end(), {"--", "-a"});
        const SimRunResult run = run_sim(args);
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_EQ(run.err, "vorpelt-sim: cannot read '" + dir.path() + "'\n") << option;
    }
}

// Devices that never end, and files larger than any image the option can use: refused
// after one byte too many, never read without end.
TEST(SimMachineFiles, InputsBeyondWhatTheOptionCanUseAreRefused) {
    struct Case {
        std::vector<std::string> machine;
        std::string message;
    };
    TempDir dir;
    write_bytes(dir.file("huge.sav"), std::vector<uint8_t>((128u << 10) + 1, 0));
    const Case cases[] = {
        {{"--rom", "/dev/zero"}, "'/dev/zero' is larger than the 8388608 bytes that --rom can use"},
        {{"--rom", "/dev/urandom"},
         "'/dev/urandom' is larger than the 8388608 bytes that --rom can use"},
        {{"--sram", "/dev/zero"},
         "'/dev/zero' is larger than the 131072 bytes that --sram can use"},
        {{"--sram", "/dev/full"},
         "'/dev/full' is larger than the 131072 bytes that --sram can use"},
        {{"--sram", dir.file("huge.sav")},
         "'" + dir.file("huge.sav") + "' is larger than the 131072 bytes that --sram can use"},
        {{"--flash", "AM29F040", "--flash-image", "/dev/zero"},
         "'/dev/zero' is larger than the 4194304 bytes that --flash-image can use"},
        {{"--module64", "/dev/zero"},
         "'/dev/zero' is larger than the 2097152 bytes that --module64 can use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.machine;
        args.insert(args.end(), {"--", "-a"});
        const SimRunResult run = run_sim(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vorpelt-sim: " + c.message + "\n");
    }
}

// A trace or waveform named as the run's own save, directly or through a link, would
// replace it: the run is refused before the save is read, and the save stays.
TEST(SimMachineFiles, ATraceOrWaveformOverTheSaveIsRefused) {
    TempDir dir;
    const std::vector<uint8_t> save(8192, 0x5A);
    write_bytes(dir.file("game.sav"), save);
    write_bytes(dir.file("flash.bin"), save);
    ASSERT_EQ(symlink(dir.file("flash.bin").c_str(), dir.file("link.bin").c_str()), 0);
    // GTKWave's save file beside the dump is written too.
    ASSERT_EQ(symlink(dir.file("game.sav").c_str(), dir.file("run.vcd.gtkw").c_str()), 0);
    write_bytes(
        dir.file("cart.gb"),
        sim::make_rom({.title = "SAME FILE", .cart_type = 0x03, .rom_code = 0, .ram_code = 2}));
    struct Case {
        std::vector<std::string> machine;
        std::string message;
    };
    const Case cases[] = {
        {{"--rom", dir.file("cart.gb"), "--sram", dir.file("game.sav"), "--trace",
          dir.file("game.sav")},
         "--trace '" + dir.file("game.sav") + "' is the file of --sram: choose another"},
        {{"--flash", "AM29F040", "--flash-image", dir.file("flash.bin"), "--vcd",
          dir.file("link.bin")},
         "--vcd '" + dir.file("link.bin") + "' is the file of --flash-image: choose another"},
        {{"--rom", dir.file("cart.gb"), "--sram", dir.file("game.sav"), "--vcd",
          dir.file("run.vcd")},
         "--vcd '" + dir.file("run.vcd.gtkw") + "' is the file of --sram: choose another"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.machine;
        args.insert(args.end(), {"--", "-o", "0"});
        const SimRunResult run = run_sim(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vorpelt-sim: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(read_bytes(dir.file("game.sav")) == save);
        EXPECT_TRUE(read_bytes(dir.file("flash.bin")) == save);
    }
}

}  // namespace
}  // namespace vorpelt::testing
