// SPDX-License-Identifier: MIT
// The whole of vorpelt-check: its command line, the checks, the reports, the exit status.
#pragma once

#include <cstdio>

namespace vorpelt::check {

inline constexpr int EXIT_PASSED = 0;
inline constexpr int EXIT_FAILED = 1;   // a file that is not a good dump (or its checks fail)
inline constexpr int EXIT_TROUBLE = 2;  // usage, an unreadable file, a malformed DAT

// Reports go to out, one line per trouble to err.
int run_check(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace vorpelt::check
