// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <string>

#include "console/progress_channel.h"

namespace vorpelt {

namespace {

// A standard output closed at the start is held open for reading only
// (standard_streams.h): no text could ever be written, so the run fails before it begins
// rather than wherever its text first fills a buffer.
bool read_only(std::FILE* stream) {
    const int fd = fileno(stream);
    const int flags = fd >= 0 ? fcntl(fd, F_GETFL) : -1;
    return flags != -1 && (flags & O_ACCMODE) == O_RDONLY;
}

// Both are terminals, and the same one.
bool same_terminal(std::FILE* a, std::FILE* b) {
    struct stat first {};
    struct stat second {};
    return isatty(fileno(a)) == 1 && isatty(fileno(b)) == 1 && fstat(fileno(a), &first) == 0 &&
           fstat(fileno(b), &second) == 0 && first.st_rdev == second.st_rdev;
}

}  // namespace

// fileno is -1 for a stream in memory, which is no terminal.
Console::Console(std::FILE* out)
    : out_(out), to_terminal_(isatty(fileno(out)) == 1), failed_(read_only(out)) {}

void Console::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (to_terminal_ || progress_ != nullptr) {
        print_formatted(format, args);
    } else if (std::vfprintf(out_, format, args) < 0) {
        failed_ = true;
    }
    va_end(args);
}

inline void Console::write_out(std::string_view text) {
    if (!text.empty()) line_open_ = text.back() != '\n';
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) failed_ = true;
    if (to_terminal_ && std::fflush(out_) != 0) failed_ = true;
}

// The text is formatted first where it is wanted as text: on a terminal, whose line it
// leaves open or ends, and for the progress channel. Both cost little beside what they
// do anyway (a terminal shows each text at once); a file or a pipe is spared it.
void Console::print_formatted(const char* format, va_list args) {
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length < 0) {
        failed_ = true;
        return;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    // The channel takes a formatted text up to any zero byte in it, as it always has.
    if (progress_ != nullptr)
        progress_->note_text(std::string_view(text).substr(0, text.find('\0')));
    write_out(text);
}

void Console::put(std::string_view text) {
    if (progress_ != nullptr) progress_->note_text(text);
    write_out(text);
}

void Console::end_line_before(std::FILE* other) {
    if (line_open_ && same_terminal(out_, other)) print("\n");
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
