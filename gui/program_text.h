// SPDX-License-Identifier: MIT
// The program's own text as a terminal would show it.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

namespace vorpelt::gui {

// A read-only view in the fixed font, unwrapped as the program's columns need.
QPlainTextEdit* text_view(QWidget* parent);
// Adds bytes the program printed, keeping its backspaces and carriage returns (the bank
// counter is overwritten in place).
void append_text(QPlainTextEdit* view, const QByteArray& bytes);

}  // namespace vorpelt::gui
