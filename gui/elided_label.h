// SPDX-License-Identifier: MIT
// One line of text that never widens the window: what does not fit ends in "...", and the
// whole text is the tooltip.
#pragma once

#include <QLabel>

namespace vorpelt::gui {

class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void set_full_text(const QString& text);
    QString full_text() const { return full_; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void elide();
    QString full_;
};

}  // namespace vorpelt::gui
