// SPDX-License-Identifier: MIT
// One handler per option letter; each takes its own arguments from the cursor.
#pragma once

#include "run/context.h"

namespace vorpelt {

// The command line as the option loop walks it.
class ArgCursor {
  public:
    ArgCursor(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    bool at_end() const { return index_ >= argc_; }
    const char* current() const { return argv_[index_]; }
    void advance() { ++index_; }
    // Steps to the next argument and returns it; nullptr when the line has ended there.
    const char* take() {
        ++index_;
        return at_end() ? nullptr : argv_[index_];
    }

  private:
    int argc_;
    const char* const* argv_;
    int index_ = 1;
};

using OptionHandler = void (*)(Context&, ArgCursor&);

// The handler of an upper-case option letter, or nullptr when the letter is no option.
OptionHandler option_handler(char letter);

}  // namespace vorpelt
