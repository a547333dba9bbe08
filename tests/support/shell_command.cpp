// SPDX-License-Identifier: MIT
#include "tests/support/shell_command.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace vorpelt::testing {

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

CommandResult run_command(const std::string& command) {
    TempDir dir;
    const std::string out = dir.file("out");
    const std::string err = dir.file("err");
    const int raw = std::system(
        ("(" + command + ") </dev/null >" + shell_quote(out) + " 2>" + shell_quote(err)).c_str());
    CommandResult result;
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    result.out = read_text(out);
    result.err = read_text(err);
    return result;
}

bool have_tool(const std::string& name) {
    return run_command("command -v " + shell_quote(name)).status == 0;
}

}  // namespace vorpelt::testing
