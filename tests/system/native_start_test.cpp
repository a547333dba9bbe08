// SPDX-License-Identifier: MIT
// The installed programs on this machine, as child processes: the way they end when the
// ports they need cannot be had. Real parallel ports and cards are not here, so each
// case runs only where the machine shows the situation it is about.
#include <gtest/gtest.h>
#include <sys/stat.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

#include <string>

#include "programs/deliverables.h"
#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"

namespace vorpelt::testing {
namespace {

bool exists(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0;
}

std::string built(const std::string& program) {
    return shell_quote(binary_dir() + "/" + program);
}

// The cards always need direct I/O on fixed ranges: where the kernel refuses it, the
// program says so in one line on standard error and ends with status 1 before it has
// printed anything or opened a file.
TEST(NativeStart, CardProgramRefusedPortsGivesOneLineAndStatusOne) {
#if defined(__x86_64__) || defined(__i386__)
    if (ioperm(0x210, 8, 1) == 0) {
        ioperm(0x210, 8, 0);
        GTEST_SKIP() << "this machine grants port access";
    }
#endif
    for (const Deliverable& row : DELIVERABLES) {
        if (row.port != PortKind::IO_CARD) continue;
        const std::string program = "vorpelt-" + std::string(row.name);
        const CommandResult run = run_command(built(program) + " -s never");
        EXPECT_EQ(run.status, 1) << program;
        EXPECT_EQ(run.out, "") << program;
        ASSERT_FALSE(run.err.empty()) << program;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_EQ(run.err.rfind(binary_dir() + "/" + program + ": ", 0), 0u) << run.err;
    }
}

// A parallel-port program on a machine with no port at all takes no permission (there
// is nothing to take) and ends where its interface is not found.
TEST(NativeStart, ParallelProgramWithoutAnyPortCannotFindPortOne) {
    if (exists("/dev/mem") || exists("/proc/sys/dev/parport")) {
        GTEST_SKIP() << "this machine may have a parallel port";
    }
    for (const char* program : {"vorpelt-lpt", "vorpelt-lptb"}) {
        const CommandResult run = run_command(built(program) + " -a");
        EXPECT_EQ(run.status, 1) << program;
        EXPECT_EQ(run.out, "\nCan't find address of parallel port 1...\n") << program;
        EXPECT_EQ(run.err, "") << program;
    }
    const CommandResult xc = run_command(built("vorpelt-xc") + " -a");
    EXPECT_EQ(xc.status, 1);
    EXPECT_EQ(xc.out, "\nCan't find address of SPP/EPP parallel port 1...\n");
}

}  // namespace
}  // namespace vorpelt::testing
