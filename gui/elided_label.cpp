// SPDX-License-Identifier: MIT
#include "gui/elided_label.h"

#include <QResizeEvent>

namespace vorpelt::gui {

// Keeps the whole text in full_ and shows a shortened copy, made again whenever the text or the
// size changes. The Ignored policy lets a layout make the label narrower than its text.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::set_full_text(const QString& text) {
    full_ = text;
    setToolTip(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().averageCharWidth() * 20, fontMetrics().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    QString line = full_;
    // A line break would make the label taller than its one line.
    line.replace('\n', ' ');
    setText(fontMetrics().elidedText(line, Qt::ElideMiddle, qMax(0, contentsRect().width())));
}

}  // namespace vorpelt::gui
