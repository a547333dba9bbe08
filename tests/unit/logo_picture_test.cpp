// SPDX-License-Identifier: MIT
// The header's logo bytes as a picture: where each bit of each byte lands.
#include "cartinfo/logo_picture.h"

#include <gtest/gtest.h>

#include <array>

namespace vorpelt::testing {
namespace {

struct LitBit {
    int index;
    uint8_t value;
    int x;
    int y;
};

void PrintTo(const LitBit& bit, std::ostream* os) {
    *os << "byte " << bit.index << " = " << int{bit.value};
}

class LogoBit : public ::testing::TestWithParam<LitBit> {};

// One bit set in the 48 bytes lights exactly one pixel, and that pixel.
TEST_P(LogoBit, LightsOnePixel) {
    const LitBit& lit = GetParam();
    std::array<uint8_t, LOGO_BYTES> bytes{};
    bytes[static_cast<size_t>(lit.index)] = lit.value;
    const LogoPicture picture = logo_picture(bytes);
    for (int y = 0; y < LOGO_HEIGHT; ++y) {
        for (int x = 0; x < LOGO_WIDTH; ++x) {
            EXPECT_EQ(picture[static_cast<size_t>(y)][static_cast<size_t>(x)],
                      x == lit.x && y == lit.y)
                << "x " << x << " y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bits, LogoBit,
                         ::testing::Values(LitBit{0, 0x80, 0, 0}, LitBit{0, 0x08, 0, 1},
                                           LitBit{0, 0x01, 3, 1}, LitBit{1, 0x40, 1, 2},
                                           LitBit{1, 0x01, 3, 3}, LitBit{2, 0x80, 4, 0},
                                           LitBit{23, 0x01, 47, 3}, LitBit{24, 0x80, 0, 4},
                                           LitBit{25, 0x08, 0, 7}, LitBit{47, 0x01, 47, 7}));

// The first letter of the logo every licensed cartridge holds: the left stem of an N
// with the start of its diagonal.
TEST(LogoPicture, DrawsTheLogosFirstLetter) {
    std::array<uint8_t, LOGO_BYTES> bytes{};
    bytes[0] = 0xCE;
    bytes[1] = 0xED;
    const LogoPicture picture = logo_picture(bytes);
    const char* rows[] = {"##..", "###.", "###.", "##.#"};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(picture[static_cast<size_t>(y)][static_cast<size_t>(x)], rows[y][x] == '#')
                << "x " << x << " y " << y;
        }
    }
}

}  // namespace
}  // namespace vorpelt::testing
