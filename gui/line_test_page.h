// SPDX-License-Identifier: MIT
// The reader's line test as a guide: the program's instruction for the step, the timing
// diagram of the interface, and a button that answers the program's key prompt.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>
#include <QWidget>

namespace vorpelt::gui {

class LineTestPage : public QWidget {
    Q_OBJECT

  public:
    explicit LineTestPage(QWidget* parent = nullptr);
    void set_interface(const QString& name);
    // The program's text since the last key: the lines to check and their level.
    void show_step(const QString& instruction, bool waiting);
    void set_heading(const QString& heading) { heading_->setText(heading); }
    QString instruction() const { return instruction_->text(); }
    QString heading() const { return heading_->text(); }
    QPushButton* next_button() const { return next_; }
    QPushButton* start_button() const { return start_; }

  signals:
    void start_requested();
    void next_requested();

  private:
    QLabel* heading_;
    QLabel* instruction_;
    QSvgWidget* picture_;
    QLabel* no_picture_;
    QPushButton* start_;
    QPushButton* next_;
};

}  // namespace vorpelt::gui
