// SPDX-License-Identifier: MIT
// The simulator's own files: a name that cannot be read as a file ends vorpelt-sim with
// its message and status 2, whichever option names it.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace vorpelt::testing
