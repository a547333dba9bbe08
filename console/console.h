// SPDX-License-Identifier: MIT
// All program text goes through one console, with printf formats so that the messages
// stand in the code exactly as the program prints them. On a terminal each text is shown
// as it is printed (a bank's dots, a counter, a line waiting for its outcome); to a file
// or a pipe it stays buffered.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace vorpelt {

class ProgressChannel;

class Console {
  public:
    explicit Console(std::FILE* out);

    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A text put together by its caller (line_text.h), put out as it stands and shown as a
    // print's would be: for the lines printed so often that parsing a format would cost
    // more than the work they report.
    void put(std::string_view text);
    // False once any text could not be written (a full disk behind a redirect, a reader
    // that closed its pipe), and from the start for a stream open for reading only.
    bool flush();
    bool failed() const { return failed_; }
    // Before a text on another stream (standard error) that shows on the same terminal:
    // ends the line this console's text left unfinished, so that the two do not run
    // together on one line.
    void end_line_before(std::FILE* other);

    // The run's progress channel, nullptr when there is none: the operations send their
    // events beside the text they print. Not owned.
    ProgressChannel* progress() const { return progress_; }
    void attach_progress(ProgressChannel* channel) { progress_ = channel; }

  private:
    void print_formatted(const char* format, std::va_list args);
    void write_out(std::string_view text);

    std::FILE* out_;
    bool to_terminal_;
    bool line_open_ = false;  // kept where the text is formatted first
    bool failed_;
    ProgressChannel* progress_ = nullptr;
};

// The one line printed on standard error when the program's own text could not be
// written, and the status such a run ends with: never a success.
int report_console_failure(int status);

}  // namespace vorpelt
