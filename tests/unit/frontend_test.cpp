// SPDX-License-Identifier: MIT
// The front end on a recording platform: start-up order, argument rules, file naming and
// measuring, and the run values the options leave behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tests/support/direct_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_line.h"

namespace vorpelt::testing {
namespace {

using Events = std::vector<std::string>;

// cart_write_byte(value, address) on the first wiring, without its delays.
Events register_write(uint8_t value, uint16_t address) {
    auto w = [](uint16_t port, unsigned v) { return write_event(port, v); };
    return {w(0x378, value),
            w(0x37A, 2),
            w(0x37A, 0),
            w(0x378, address >> 8),
            w(0x37A, 8),
            w(0x37A, 0),
            w(0x378, address & 0xFF),
            w(0x37A, 9),
            w(0x37A, 0),
            w(0x378, 0),
            w(0x37A, 3),
            w(0x378, 1),
            w(0x378, 0),
            w(0x37A, 0)};
}

TEST(Frontend, StartUpOpensPortOneSettlesResetsTheMbcAndWaitsOneSecond) {
    DirectRun run;
    EXPECT_EQ(run({"-w", "5"}), 0);
    const Events& events = run.platform.events;
    ASSERT_GE(events.size(), 7u);
    EXPECT_EQ(
        Events(events.begin(), events.begin() + 7),
        (Events{"W 0378 01", "D 2001", "W 037A 01", "D 2001", "W 037A 00", "D 2001", "D 32769"}));
    Events expected{"W 0378 01", "W 037A 01", "W 037A 00"};
    for (const auto& [value, address] : {std::pair<uint8_t, uint16_t>{0, 0x6000},
                                         {0, 0x4000},
                                         {1, 0x6000},
                                         {0, 0x2100},
                                         {0, 0x0000}}) {
        const Events write = register_write(value, address);
        expected.insert(expected.end(), write.begin(), write.end());
    }
    // After the options, the release clears the enable latch.
    expected.insert(expected.end(), {"W 0378 00", "W 037A 01", "W 037A 00"});
    EXPECT_EQ(run.platform.ports(), expected);
    // The one-second wait polls the clock (one millisecond per look here).
    EXPECT_GE(run.platform.now_ms, 1000u);
    EXPECT_EQ(run.out(), "\n");
}

TEST(Frontend, NoArgumentsWritesNoPort) {
    DirectRun run;
    EXPECT_EQ(run({}), 1);
    EXPECT_TRUE(run.platform.events.empty());
}

TEST(Frontend, WaitCountAppliesToTheWritesAfterIt) {
    struct Case {
        std::vector<std::string> options;
        const char* release_delay;
    };
    const Case cases[] = {
        {{"-w", "0"}, "D 1"},
        {{"-w", "65535"}, "D 65536"},
        {{"-w", "-1"}, "D 65536"},
        {{"-W", " \t+17"}, "D 18"},
        {{"-wait", "17xyz"}, "D 18"},
        {{"-w", "abc"}, "D 1"},
        {{"-w"}, "D 1"},
        {{"-w", "65537"}, "D 2"},
        // Far beyond 64 bits: the low bits of the wrapped value, never undefined behaviour.
        {{"-w", "123456789012345678901234567890"}, "D 2771"},
    };
    for (const Case& c : cases) {
        DirectRun run;
        EXPECT_EQ(run(c.options), 0) << c.options[0];
        EXPECT_EQ(run.platform.events.back(), c.release_delay) << c.options.back();
    }
}

TEST(Frontend, ProgrammingOptionsDivideTheWaitCount) {
    struct Case {
        std::vector<std::string> options;
        int16_t wait_count;
        uint16_t new_cart_mode;
    };
    const Case cases[] = {
        {{"-p", "missing"}, 100, 0},
        {{"-w", "1000", "-p", "missing"}, 50, 0},
        {{"-n", "missing"}, 100, 1},
        {{"-m"}, 100, 0},
        {{"-w", "-2000", "-p", "missing"}, -100, 0},
    };
    for (const Case& c : cases) {
        DirectRun run;
        EXPECT_EQ(run(c.options), 1);
        EXPECT_EQ(run.run.wait_count, c.wait_count);
        EXPECT_EQ(run.run.new_cart_mode, c.new_cart_mode);
    }
}

TEST(Frontend, FileNamesGetTheOptionsExtensionOnlyWithoutAnyDot) {
    const std::string long_name(300, 'n');
    struct Case {
        std::vector<std::string> options;
        std::string file_name;
    };
    const Case cases[] = {
        {{"-v", "game"}, "game.gb"},
        {{"-v", "game.bin"}, "game.bin"},
        {{"-v", "dir.x/game"}, "dir.x/game"},
        {{"-v"}, ".gb"},
        {{"-r", "save"}, "save.sav"},
        {{"-f", ""}, ".sav"},
        {{"-p", "-s"}, "-s.gb"},  // the argument is taken whatever it looks like
        {{"-m"}, "startup.gb"},
        {{"-a", long_name}, long_name + ".gb"},
    };
    for (const Case& c : cases) {
        DirectRun run;
        EXPECT_EQ(run(c.options), 1);
        EXPECT_EQ(run.run.file_name, c.file_name);
        EXPECT_EQ(run.out(), "\nError opening file " + c.file_name + "\n");
    }
}

TEST(Frontend, MeasuringGivesTheSizeCodeAndShowsTheRoundedLogarithm) {
    struct Case {
        std::size_t length;
        uint8_t code;
        const char* line;
    };
    const Case cases[] = {
        {0, 0, ""},
        {2048, 0, ""},
        {2049, 0, "File size     : 0\n"},
        {4096, 1, "File size     : 1\n"},
        {32768, 4, "File size     : 4\n"},
        {1048576, 9, "File size     : 9\n"},
        {1572864, 9, "File size     : 10\n"},  // shows one more than it stores
        {4194304, 11, "File size     : 11\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string name = dir.file("image.gb");
        write_bytes(name, std::vector<uint8_t>(c.length, 0));
        DirectRun run;
        run({"-v", name});
        EXPECT_EQ(run.run.file_size_code, c.code) << c.length;
        EXPECT_EQ(run.out().substr(0, 1 + std::string(c.line).size()), std::string("\n") + c.line)
            << c.length;
    }
}

// A 32-bit build without 64-bit file offsets could neither open nor measure such a file.
TEST(Frontend, AFileOfThreeGigabytesIsMeasuredAndReadLikeAnyOther) {
    TempDir dir;
    const std::string name = dir.file("big.gb");
    write_bytes(name, {});
    // Sparse: no disk space is taken.
    ASSERT_EQ(truncate(name.c_str(), off_t{3} << 30), 0) << std::strerror(errno);
    DirectRun run;
    EXPECT_EQ(run({"-a", name}), 0);
    // 3 GB / 2048 = 1.5 * 2^20: shows 21, stores 20.
    EXPECT_EQ(run.run.file_size_code, 20);
    EXPECT_EQ(run.out().substr(0, 20), "\nFile size     : 21\n");
    // The header came from the file: all zeros, so no title and a ROM-only type.
    EXPECT_NE(run.out().find("Cartridge type: 0(ROM ONLY)\n"), std::string::npos) << run.out();
}

TEST(Frontend, AFolderIsNoFile) {
    TempDir dir;
    const std::string folder = dir.file("roms.d");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    DirectRun run;
    EXPECT_EQ(run({"-v", folder}), 1);
    EXPECT_EQ(run.out(), "\nError opening file " + folder + "\n");
}

TEST(Frontend, ArgumentsThatAreNoOptionShowTheUsageAndAbort) {
    for (const char* bad :
         {"game.gb", "-g", "-H", "-i", "-J", "-k", "-q", "-U", "-x", "-Z", "-", "-1", "--"}) {
        DirectRun run;
        EXPECT_EQ(run({"-w", "3", bad, "-w", "4"}), 1) << bad;
        const std::string out = run.out();
        EXPECT_EQ(out.find("\nVorpelt Version 3.32 from Ollenbeck\n"), 1u) << bad;
        // The abort cleared the enable latch; the -w after it never ran.
        EXPECT_EQ(run.platform.ports().back(), "W 037A 00");
        EXPECT_EQ(run.platform.events.back(), "D 4") << bad;
        EXPECT_EQ(run.run.wait_count, 3) << bad;
    }
}

TEST(Frontend, EraseTypesOutsideTheTableDoNothing) {
    for (const char* type : {"3", "255", "-1", "x"}) {
        DirectRun run;
        if (std::string(type) == "x") {
            // No digits read as 0: the 4-Mbit erase.
            run({"-e", type});
            EXPECT_EQ(run.out().rfind("\n4MBit Module\n", 0), 0u);
            continue;
        }
        EXPECT_EQ(run({"-e", type}), 0) << type;
        EXPECT_EQ(run.out(), "\n") << type;
    }
}

TEST(Frontend, EraseTypeIsTheLowByteAndDefaultsToOne) {
    struct Case {
        std::vector<std::string> options;
        const char* heading;
        uint8_t mode;
    };
    const Case cases[] = {
        {{"-e", "256"}, "\n4MBit Module\n", 0},
        {{"-e"}, "\n16/32MBit Module\n", 1},
        {{"-e", "1"}, "\n16/32MBit Module\n", 1},
        {{"-e", "258"}, "\n32MBit Module\n", 0},
    };
    for (const Case& c : cases) {
        DirectRun run;
        run.platform.ms_per_read = 1000;  // nothing answers: the erase waits out its bound
        run(c.options);
        EXPECT_EQ(run.out().rfind(c.heading, 0), 0u) << c.heading;
        EXPECT_EQ(run.run.new_programming_mode, c.mode);
    }
}

TEST(Frontend, DumpShowsItsBaseAddressFirst) {
    struct Case {
        std::vector<std::string> options;
        const char* line;
    };
    const Case cases[] = {
        {{"-d"}, "\nBase address : 100\n"},
        {{"-d", "160"}, "\nBase address : a000\n"},
        {{"-d", "256"}, "\nBase address : 0\n"},
        {{"-d", "64"}, "\nBase address : 4000\n"},
    };
    for (const Case& c : cases) {
        DirectRun run;
        run(c.options);
        EXPECT_EQ(run.out().rfind(c.line, 0), 0u) << c.line;
    }
}

TEST(Frontend, PortOptionReopensOnTheNewPort) {
    DirectRun run;
    run.platform.lpt[1] = 0x278;
    EXPECT_EQ(run({"-l", "2", "-w", "9"}), 0);
    EXPECT_EQ(run.out(), "\nParallel port 2 is located at 278-27A\n");
    // Port 2's enable latch is set, then cleared at the end; port 1 keeps its latch.
    const Events ports = run.platform.ports();
    EXPECT_NE(std::find(ports.begin(), ports.end(), "W 0278 01"), ports.end());
    EXPECT_EQ(Events(ports.end() - 3, ports.end()),
              (Events{"W 0278 00", "W 027A 01", "W 027A 00"}));
}

TEST(Frontend, PortOptionToAMissingPortEndsWithoutTheIdleSequence) {
    DirectRun run;
    EXPECT_EQ(run({"-w", "9", "-l", "3"}), 1);
    EXPECT_EQ(run.out(), "\nCan't find address of parallel port 3...\n");
    // The last write was mbc_reset's, made before -w took effect: no idle sequence.
    EXPECT_EQ(run.platform.events.back(), "D 2001");
    EXPECT_EQ(run.platform.ports().back(), "W 037A 00");
}

TEST(Frontend, NoBiosEntryForPortOneEndsAtStartUp) {
    DirectRun run;
    run.platform.lpt[0] = 0;
    run.platform.lpt[1] = 0x278;
    EXPECT_EQ(run({"-l", "2"}), 1);
    EXPECT_EQ(run.out(), "\nCan't find address of parallel port 1...\n");
    EXPECT_TRUE(run.platform.events.empty());
}

}  // namespace
}  // namespace vorpelt::testing
