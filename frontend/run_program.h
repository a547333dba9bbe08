// SPDX-License-Identifier: MIT
// The run: start-up, the options from left to right, and the end through the bus.
#pragma once

#include "run/context.h"

namespace vorpelt {

// Never returns: every run ends by throwing ProgramEnd (through bus_release or bus_abort,
// or from bus_open when no interface is found).
[[noreturn]] void run_program(Context& ctx, int argc, const char* const* argv);

// For main and the test harness: runs the program and gives its exit status.
int run_to_status(Context& ctx, int argc, const char* const* argv);

}  // namespace vorpelt
