// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <unistd.h>

#include <cstdarg>
#include <string>

#include "console/progress_channel.h"

namespace vorpelt {

// fileno is -1 for a stream in memory, which is no terminal.
Console::Console(std::FILE* out) : out_(out), to_terminal_(isatty(fileno(out)) == 1) {}

void Console::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (progress_ != nullptr) [[unlikely]] {
        va_list again;
        va_copy(again, args);
        note_for_progress(format, again);
        va_end(again);
    }
    if (std::vfprintf(out_, format, args) < 0) failed_ = true;
    va_end(args);
    if (to_terminal_ && std::fflush(out_) != 0) failed_ = true;
}

void Console::note_for_progress(const char* format, va_list args) {
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length < 0) return;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    progress_->note_text(text.c_str());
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
