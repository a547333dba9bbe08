#include <gtest/gtest.h>

#include "frontend/size_code.h"

TEST(SizeCode, Placeholder) { EXPECT_EQ(vorpelt::chip_size_bits(8), 4194304u); }
