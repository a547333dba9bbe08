// SPDX-License-Identifier: MIT
// How a test sees the end of a run: the exit status an operation ended the program with.
#pragma once

#include "console/program_end.h"

namespace vorpelt::testing {

// The exit status the operation ended the program with, or -1 when it returned, so that a
// check for an end fails when nothing ended.
template <typename Operation>
int end_status(Operation&& operation) {
    try {
        operation();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return -1;
}

}  // namespace vorpelt::testing
