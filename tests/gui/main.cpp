// SPDX-License-Identifier: MIT
#include <QApplication>

#include "tests/gui/suites.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    failed += vorpelt::gui::testing::run_logic_tests(argc, argv);
    failed += vorpelt::gui::testing::run_window_tests(argc, argv);
    failed += vorpelt::gui::testing::run_use_tests(argc, argv);
    failed += vorpelt::gui::testing::run_page_tests(argc, argv);
    failed += vorpelt::gui::testing::run_translation_tests(argc, argv);
    return failed == 0 ? 0 : 1;
}
