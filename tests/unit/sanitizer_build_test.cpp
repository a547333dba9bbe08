// SPDX-License-Identifier: MIT
// The second test tree exists to catch memory and undefined-behaviour faults; these tests
// prove that the tree really is instrumented and that a report ends the run instead of
// scrolling past.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

#if defined(VORPELT_SANITIZED)

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif
static_assert(ADDRESS_SANITIZER, "the sanitized tree was built without AddressSanitizer");

void overflow_by_one(int value) {
    volatile int operand = value;
    volatile int sum = operand + 1;  // kept, so that the addition is not optimised away
    (void)sum;
}

void read_past_end(std::size_t size) {
    const auto bytes = std::make_unique<volatile char[]>(size);
    volatile std::size_t index = size;  // hidden from the compiler's own bounds check
    volatile char byte = bytes[index];
    (void)byte;
}

TEST(SanitizerBuildDeathTest, HeapOverflowEndsTheRun) {
    EXPECT_DEATH(read_past_end(16), "heap-buffer-overflow");
}

TEST(SanitizerBuildDeathTest, SignedOverflowEndsTheRun) {
    EXPECT_DEATH(overflow_by_one(INT_MAX), "signed integer overflow");
}

#endif

}  // namespace
