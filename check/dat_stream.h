// SPDX-License-Identifier: MIT
// A database's text as it is read, piece by piece: the parsers keep what they find, never
// the text, so that a run's memory is what its databases hold, not what they say.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vorpelt::check {

// Puts the next piece of a text into piece, empty at its end; false, with the reason in
// error, where it cannot be read.
using Pieces = std::function<bool(std::string_view& piece, std::string& error)>;

// Pieces of a text held whole: all of it at once.
Pieces whole(std::string_view text);

class TextStream {
  public:
    explicit TextStream(Pieces pieces) : pieces_(std::move(pieces)) {}

    // The first size bytes, fewer only where the text is shorter; they are still given
    // by next.
    std::string_view head(std::size_t size);
    // The next piece; empty at the end, or where it could not be read (fault then says why).
    std::string_view next();
    const std::string& fault() const { return fault_; }

  private:
    bool more();

    Pieces pieces_;
    std::string head_;
    std::string_view piece_;
    bool head_given_ = false;
    bool ended_ = false;
    std::string fault_;
};

}  // namespace vorpelt::check
