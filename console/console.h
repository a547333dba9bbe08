// SPDX-License-Identifier: MIT
// All program text goes through one console, with printf formats so that the messages
// stand in the code exactly as the program prints them.
#pragma once

#include <cstdio>

namespace vorpelt {

class Console {
  public:
    explicit Console(std::FILE* out) : out_(out) {}

    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void put(char c);
    // False once any text could not be written (a full disk behind a redirect, a reader
    // that closed its pipe).
    bool flush();
    bool failed() const { return failed_; }

  private:
    std::FILE* out_;
    bool failed_ = false;
};

// The one line printed on standard error when the program's own text could not be
// written, and the status such a run ends with: never a success.
int report_console_failure(int status);

}  // namespace vorpelt
