// SPDX-License-Identifier: MIT
// Runs vorpelt-sim in this process, exactly as its command line would, and captures what
// it printed, its status and (when asked) its port trace.
#pragma once

#include <string>
#include <vector>

namespace vorpelt::testing {

struct SimRunResult {
    int status = -1;
    std::string out;    // the program's text
    std::string err;    // the simulator's own messages
    std::string trace;  // "W 037A 0B" lines, when captured
};

// args: vorpelt-sim's arguments (without its own name), "--" and the program's options.
// The run's working folder is cwd when given (the program's relative file names land
// there), otherwise the current one.
SimRunResult run_sim(const std::vector<std::string>& args, bool capture_trace = false,
                     const std::string& cwd = "");

// The program's texts, for building expected output.
extern const char* const USAGE_LPT;

}  // namespace vorpelt::testing
