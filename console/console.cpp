// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <unistd.h>

#include <cstdarg>

namespace vorpelt {

// fileno is -1 for a stream in memory, which is no terminal.
Console::Console(std::FILE* out) : out_(out), to_terminal_(isatty(fileno(out)) == 1) {}

void Console::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (std::vfprintf(out_, format, args) < 0) failed_ = true;
    va_end(args);
    if (to_terminal_ && std::fflush(out_) != 0) failed_ = true;
}

bool Console::flush() {
    if (std::fflush(out_) != 0 || std::ferror(out_) != 0) failed_ = true;
    return !failed_;
}

int report_console_failure(int status) {
    std::fputs("Error writing standard output\n", stderr);
    return status == 0 ? 1 : status;
}

}  // namespace vorpelt
