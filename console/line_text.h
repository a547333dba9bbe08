// SPDX-License-Identifier: MIT
// A line of text put together in place for Console::put, for the lines printed so often
// (a header's, a page dump's) that parsing a printf format would cost more than the work
// they report. Numbers come out as printf's "%d", "%0Nd" and "%x" print them.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace vorpelt {

// A number for LineText, as "%0<width>d" prints it: the sign counts in the width, and
// zeros fill what the digits leave.
struct Decimal {
    long value;
    std::size_t width = 1;
};

// A number for LineText, as "%x" prints it: lower-case hex digits, no leading zeros.
struct Hex {
    unsigned long value;
};

class LineText {
  public:
    // Longer than any line put together with it; what would not fit is dropped.
    static constexpr std::size_t CAPACITY = 512;

    LineText& operator<<(std::string_view text) {
        const std::size_t taken = std::min(text.size(), CAPACITY - length_);
        std::memcpy(chars_.data() + length_, text.data(), taken);
        length_ += taken;
        return *this;
    }
    LineText& operator<<(char c) {
        push(c);
        return *this;
    }
    LineText& operator<<(Decimal number) {
        const long value = number.value;
        const bool negative = value < 0;
        unsigned long magnitude =
            negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        std::array<char, 20> digits{};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) push('-');
        for (std::size_t used = count + (negative ? 1 : 0); used < number.width; ++used)
            push('0');
        while (count > 0)
            push(digits[--count]);
        return *this;
    }

    LineText& operator<<(Hex number) {
        constexpr std::string_view DIGITS = "0123456789abcdef";
        // unsigned long is 32 bits in the i386 build: no shift may reach its width.
        constexpr int BITS = static_cast<int>(sizeof number.value * CHAR_BIT);
        int shift = 0;
        while (shift + 4 < BITS && (number.value >> (shift + 4)) != 0)
            shift += 4;
        for (; shift >= 0; shift -= 4)
            push(DIGITS[(number.value >> shift) & 0xF]);
        return *this;
    }

    std::string_view view() const { return {chars_.data(), length_}; }

  private:
    void push(char c) {
        if (length_ < CAPACITY) chars_[length_++] = c;
    }

    // Only the first length_ are ever read.
    std::array<char, CAPACITY> chars_;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::size_t length_ = 0;
};

}  // namespace vorpelt
