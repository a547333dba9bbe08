// SPDX-License-Identifier: MIT
// The window's test suites, run one after the other by one program.
#pragma once

namespace vorpelt::gui::testing {

int run_logic_tests(int argc, char** argv);
int run_window_tests(int argc, char** argv);
int run_use_tests(int argc, char** argv);
int run_page_tests(int argc, char** argv);
int run_translation_tests(int argc, char** argv);

}  // namespace vorpelt::gui::testing
