// SPDX-License-Identifier: MIT
// The header's title as evidence of which game a file is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/cart_header.h"

namespace vorpelt::check {

// A database's name for a game (up to its first bracket) is the one the title gives it
// when the title's letters and digits, case aside, begin the name's, and the title ends
// where a word of the name ends, or where the name ends, or where the header's title
// field ends (16 bytes; 15 before a colour flag; 11 before the manufacturer code of the
// later colour games), which may cut a word. A title of fewer than three letters and
// digits is no evidence.
class TitleEvidence {
  public:
    TitleEvidence() = default;  // a file with no header: no title
    explicit TitleEvidence(const CartHeader& header);

    bool matches(std::string_view database_title) const;

  private:
    struct Reading {
        std::string letters;  // upper case, letters and digits only
        bool cut_by_field;
    };
    // One, or two where a colour game's title runs into what may be a manufacturer code.
    std::vector<Reading> readings_;
};

}  // namespace vorpelt::check
