// SPDX-License-Identifier: MIT
// A drawing of the interface and the cartridge connector with the pins one step of the
// line test drives lit: the PC's side above, what the interface makes of it between, the
// cartridge's pins to measure below with the level they should show.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

#include "gui/line_test_steps.h"

namespace vorpelt::gui {

class LineTestDrawing : public QWidget {
    Q_OBJECT

  public:
    explicit LineTestDrawing(QWidget* parent = nullptr);
    void set_wiring(LineTestWiring wiring);
    // Nothing: the interface as it rests, before the first step and after the last.
    void set_step(std::optional<LineTestStep> step);

    // What the drawing lights, for the tests and the tooltip: the cartridge pins, and the
    // interface's pins (the port's pin numbers) or port bits ("A0", "C7", "L2": bit 2 of
    // the control lines' port).
    QList<int> lit_cartridge_pins() const;
    QStringList lit_interface_pins() const;
    // The interface's writes and what they do, as the middle of the drawing says it.
    QStringList caption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<bool> interface_pin_level(const QString& pin) const;
    void paint_card(QPainter& p) const;
    void paint_reader(QPainter& p) const;
    void paint_middle(QPainter& p) const;
    void paint_legend(QPainter& p) const;
    void paint_cartridge(QPainter& p) const;

    LineTestWiring wiring_ = LineTestWiring::READER;
    std::optional<LineTestStep> step_;
};

}  // namespace vorpelt::gui
