// SPDX-License-Identifier: MIT
// How a run ends: the bus's idle sequence has run (or was not due), then this is thrown
// with the exit status. Only main and the test harness catch it; nothing calls exit().
#pragma once

namespace vorpelt {

struct ProgramEnd {
    int status;
};

}  // namespace vorpelt
