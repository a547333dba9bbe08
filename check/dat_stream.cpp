// SPDX-License-Identifier: MIT
#include "check/dat_stream.h"

namespace vorpelt::check {

Pieces whole(std::string_view text) {
    return [text, given = false](std::string_view& piece, std::string&) mutable {
        piece = given ? std::string_view() : text;
        given = true;
        return true;
    };
}

bool TextStream::more() {
    if (ended_) return false;
    piece_ = {};
    if (!pieces_(piece_, fault_) || piece_.empty()) {
        ended_ = true;
        piece_ = {};
        return false;
    }
    return true;
}

std::string_view TextStream::head(std::size_t size) {
    while (head_.size() < size && more())
        head_.append(piece_);
    piece_ = {};
    return std::string_view(head_).substr(0, size);
}

std::string_view TextStream::next() {
    if (!head_given_) {
        head_given_ = true;
        if (!head_.empty()) return head_;
    }
    return more() ? piece_ : std::string_view();
}

}  // namespace vorpelt::check
