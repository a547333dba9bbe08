// SPDX-License-Identifier: MIT
// The header of the cartridge (or file) the last run read, with its logo as a picture.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QLabel>

#include "gui/progress_event.h"

namespace vorpelt::gui {

// The 48x8 logo, dark on the screen's pale green, scale pixels to a dot.
QImage logo_image(const QByteArray& logo_bytes, int scale);

class HeaderPanel : public QGroupBox {
    Q_OBJECT

  public:
    explicit HeaderPanel(QWidget* parent = nullptr);
    void show_header(const CartHeaderInfo& header);
    void clear_header();
    const CartHeaderInfo& header() const { return header_; }
    bool has_header() const { return has_header_; }
    QString text() const { return fields_->text(); }

  private:
    CartHeaderInfo header_;
    bool has_header_ = false;
    QLabel* logo_ = nullptr;
    QLabel* logo_verdict_ = nullptr;
    QLabel* fields_ = nullptr;
};

}  // namespace vorpelt::gui
