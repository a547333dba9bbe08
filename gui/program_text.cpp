// SPDX-License-Identifier: MIT
#include "gui/program_text.h"

#include <QFontDatabase>
#include <QTextCursor>

namespace vorpelt::gui {

// Makes a plain text view and feeds it program output the way a terminal would show it.
// append_text edits the end of the document, so text already shown can be taken back by later
// control characters.
QPlainTextEdit* text_view(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    return view;
}

void append_text(QPlainTextEdit* view, const QByteArray& bytes) {
    // A cursor of its own leaves the view's visible cursor where the user put it.
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    const QString text = QString::fromLocal8Bit(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\b' || text[i] == '\r') {
            cursor.insertText(text.mid(start, i - start));
            if (text[i] == '\b') {
                cursor.deletePreviousChar();
            } else {
                // The whole line goes at once, not character by character: "bank 10", a return and
                // "bank 9" leave just "bank 9".
                cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
            start = i + 1;
        }
    }
    cursor.insertText(text.mid(start));
}

}  // namespace vorpelt::gui
