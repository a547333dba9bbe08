// SPDX-License-Identifier: MIT
// How every compare of a cartridge with a file ends when they differ, or when there was
// nothing to compare: one line, the cartridge left as the operation needs, then the run
// ends with status 1.
#pragma once

#include "run/context.h"

namespace vorpelt {

// Prints "\n\nverify failed !\n", runs leave_cartridge when there is one (RAM compares
// disable the RAM again) and ends through bus_abort.
[[noreturn]] void verify_failed(Context& ctx, void (*leave_cartridge)(Context&) = nullptr);

}  // namespace vorpelt
