// SPDX-License-Identifier: MIT
// The free test ROMs in the shared folder beside the clone (../shared/roms). A test that
// needs a real ROM skips where the folder is missing, except in CI (CI=true), where a
// missing folder is a failure: there a skipped test would hide that nothing was tested.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace vorpelt::testing {

// The folder, with its closing slash.
const std::string& test_roms();
bool have_test_roms();
bool in_ci();

}  // namespace vorpelt::testing

// In a test's body or SetUp: ends the test where the ROMs are missing.
#define VORPELT_NEED_TEST_ROMS()                                                            \
    do {                                                                                    \
        if (!::vorpelt::testing::have_test_roms()) {                                        \
            if (::vorpelt::testing::in_ci())                                                \
                FAIL() << "no test ROMs at " << ::vorpelt::testing::test_roms() << " (CI)"; \
            GTEST_SKIP() << "no test ROMs at " << ::vorpelt::testing::test_roms();          \
        }                                                                                   \
    } while (false)
