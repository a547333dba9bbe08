// SPDX-License-Identifier: MIT
// Runs a command line through /bin/sh as a child process, for tests of the installed
// programs and of tools around them.
#pragma once

#include <string>

namespace vorpelt::testing {

struct CommandResult {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

CommandResult run_command(const std::string& command);

// True when the named tool is on PATH.
bool have_tool(const std::string& name);

// The text quoted for the shell.
std::string shell_quote(const std::string& text);

}  // namespace vorpelt::testing
