// SPDX-License-Identifier: MIT
// Lines put together in place print numbers exactly as the printf formats they replace.
#include "console/line_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "console/console.h"

namespace vorpelt {
namespace {

std::string printed(const char* format, long value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(LineText, NumbersAreWhatTheFormatsPrint) {
    struct Case {
        long value;
        std::size_t width;
        const char* format;
    };
    // "%02d" with hours and seconds beyond two digits, a zero, a sign inside the width,
    // the extremes.
    for (const Case& c :
         {Case{0, 1, "%ld"}, Case{7, 2, "%02ld"}, Case{59, 2, "%02ld"}, Case{255, 2, "%02ld"},
          Case{-5, 2, "%02ld"}, Case{-5, 3, "%03ld"}, Case{511, 1, "%ld"}, Case{LONG_MIN, 1, "%ld"},
          Case{LONG_MAX, 1, "%ld"}}) {
        EXPECT_EQ((LineText() << Decimal{c.value, c.width}).view(), printed(c.format, c.value))
            << c.format << " " << c.value;
    }
    for (const long value : {0L, 0xAL, 0x100L, 0xA000L, 0xFF00L, 0xFFFFL}) {
        EXPECT_EQ((LineText() << Hex{static_cast<unsigned long>(value)}).view(),
                  printed("%lx", value));
    }
    char widest[32];
    std::snprintf(widest, sizeof widest, "%lx", ~0UL);
    EXPECT_EQ((LineText() << Hex{~0UL}).view(), widest);
}

TEST(LineText, WhatWouldNotFitIsDroppedAndNothingBeyondIsWritten) {
    LineText text;
    const std::string long_text(LineText::CAPACITY - 1, 'x');
    text << long_text << Decimal{1234} << 'y' << "more";
    EXPECT_EQ(text.view(), long_text + "1");
}

TEST(LineText, APutTextThatCannotBeWrittenFailsTheConsole) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    Console console(full);
    console.put((LineText() << "Base address : " << Hex{0x100} << '\n').view());
    EXPECT_FALSE(console.flush());
    std::fclose(full);
}

}  // namespace
}  // namespace vorpelt
