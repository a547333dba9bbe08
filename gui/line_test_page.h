// SPDX-License-Identifier: MIT
// The reader's line test as a guide: the program's instruction for the step, a drawing
// of the pins that step drives and the pins to measure, and a button that answers the
// program's key prompt.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "gui/line_test_drawing.h"

namespace vorpelt::gui {

class LineTestPage : public QWidget {
    Q_OBJECT

  public:
    explicit LineTestPage(QWidget* parent = nullptr);
    void set_interface(const QString& name);
    // The program's text since the last key: the lines to check and their level.
    void show_step(const QString& instruction, bool waiting);
    // The step the program's phase event names ("d0-d7", "low"): its heading and drawing.
    void show_section(const QString& step, const QString& level);
    // The interface has a line test.
    bool available() const { return unavailable_->isHidden(); }
    // Enables the page's start button and the window's own button (and action) for the
    // operation only where the interface has a line test, and says in their tips why not.
    void offer(QAbstractButton* operation_button, bool idle, QAction* operation_action = nullptr);
    QString instruction() const { return instruction_->text(); }
    QString heading() const { return heading_->text(); }
    QPushButton* next_button() const { return next_; }
    QPushButton* start_button() const { return start_; }
    LineTestDrawing* drawing() const { return drawing_; }

  signals:
    void start_requested();
    void next_requested();

  private:
    QLabel* heading_;
    QLabel* instruction_;
    LineTestDrawing* drawing_;
    QLabel* unavailable_;
    QPushButton* start_;
    QPushButton* next_;
};

}  // namespace vorpelt::gui
