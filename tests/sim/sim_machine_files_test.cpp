// The simulator's own files: a name that cannot be read as a file ends vorpelt-sim with
// its message and status 2, whichever option names it; a file larger than the hardware
// it stands for is read no further than that hardware reaches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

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

// Sparse: a file of gigabytes takes no disk space and, read no further than the
// hardware reaches, no memory either.
void make_file(const std::string& name, const std::vector<uint8_t>& start, off_t length) {
    write_bytes(name, start);
    ASSERT_EQ(truncate(name.c_str(), length), 0) << std::strerror(errno);
}

TEST(SimMachineFiles, ARomLargerThanAnyCartridgeIsRefused) {
    const off_t most = 8 << 20;  // MBC5: 512 banks of 16 KB
    const struct {
        off_t length;
        int status;
    } cases[] = {{most, 0}, {most + 1, 2}, {off_t{3} << 30, 2}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string rom = dir.file("big.gb");
        make_file(rom, {}, c.length);
        const SimRunResult run = run_sim({"--rom", rom, "--", "-a"});
        EXPECT_EQ(run.status, c.status) << c.length;
        EXPECT_EQ(run.err, c.status == 0 ? ""
                                         : "vorpelt-sim: ROM file '" + rom +
                                               "' is larger than 8388608 bytes, the most a "
                                               "cartridge holds\n")
            << c.length;
    }
}

TEST(SimMachineFiles, ABatteryRamFileLargerThanTheChipLoadsItsStart) {
    TempDir dir;
    const std::string sram = dir.file("cart.sav");
    std::vector<uint8_t> start(0x8000);  // the demo cartridge's 32 KB
    for (std::size_t i = 0; i < start.size(); ++i)
        start[i] = static_cast<uint8_t>(i * 7 + 1);
    make_file(sram, start, off_t{3} << 30);
    const SimRunResult run = run_sim({"--sram", sram, "--", "-b", "backup"}, false, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_bytes(dir.file("backup.sav")), start);
}

}  // namespace
}  // namespace vorpelt::testing
