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

}  // namespace
}  // namespace vorpelt::testing
