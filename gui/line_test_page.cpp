// SPDX-License-Identifier: MIT
#include "gui/line_test_page.h"

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorpelt::gui {
namespace {

// The program's last line of the test.
const QString TEST_COMPLETE = "Test complete !";

// The program's text of one step takes three lines; a fourth keeps room for a longer one.
constexpr int INSTRUCTION_LINES = 4;

}  // namespace

LineTestPage::LineTestPage(QWidget* parent)
    : QWidget(parent),
      heading_(new QLabel(this)),
      instruction_(new QLabel(this)),
      drawing_(new LineTestDrawing(this)),
      unavailable_(new QLabel(this)),
      start_(new QPushButton(tr("Start the line test"), this)),
      next_(new QPushButton(tr("Checked: next step"), this)) {
    auto* layout = new QVBoxLayout(this);
    // The buttons come first, so that no text of a step moves them.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(next_);
    buttons->addStretch(1);
    next_->setEnabled(false);
    QFont bold = heading_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading_->setFont(bold);
    instruction_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    instruction_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    instruction_->setText(
        tr("The program drives each group of lines low, then high, and says which pins of the "
           "cartridge connector to measure. Check each with a meter or a logic probe, then go "
           "on to the next step."));
    instruction_->setWordWrap(true);
    instruction_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    instruction_->setFixedHeight(instruction_->fontMetrics().lineSpacing() * INSTRUCTION_LINES +
                                 2 * instruction_->margin());
    unavailable_->setWordWrap(true);
    unavailable_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(buttons);
    layout->addWidget(heading_);
    layout->addWidget(instruction_);
    layout->addWidget(drawing_, 1);
    layout->addWidget(unavailable_, 1);
    connect(start_, &QPushButton::clicked, this, &LineTestPage::start_requested);
    connect(next_, &QPushButton::clicked, this, &LineTestPage::next_requested);
    set_interface("lpt");
}

void LineTestPage::set_interface(const QString& name) {
    const std::optional<LineTestWiring> wiring = line_test_wiring(name);
    if (wiring) drawing_->set_wiring(*wiring);
    drawing_->set_step(std::nullopt);
    heading_->setText(tr("Line test"));
    drawing_->setVisible(wiring.has_value());
    instruction_->setVisible(wiring.has_value());
    unavailable_->setText(line_test_unavailable(name));
    unavailable_->setVisible(!wiring);
    start_->setEnabled(wiring.has_value());
}

void LineTestPage::offer(QAbstractButton* operation_button, bool idle, QAction* operation_action) {
    const char* const usual_tip = "vorpelt_usual_tip";
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(start_), operation_button}) {
        if (!b->property(usual_tip).isValid()) b->setProperty(usual_tip, b->toolTip());
        b->setEnabled(idle && available());
        b->setToolTip(available() ? b->property(usual_tip).toString() : unavailable_->text());
    }
    if (operation_action != nullptr) operation_action->setEnabled(idle && available());
}

void LineTestPage::show_step(const QString& instruction, bool waiting) {
    instruction_->setText(instruction);
    next_->setEnabled(waiting);
    if (!waiting && instruction.contains(TEST_COMPLETE)) {
        drawing_->set_step(std::nullopt);
        heading_->setText(tr("Test complete: the interface is released."));
    }
}

void LineTestPage::show_section(const QString& step, const QString& level) {
    const std::optional<LineTestStep> s = line_test_step(step, level);
    if (!available()) return;
    drawing_->set_step(s);
    if (!s) return;
    const LineTestSection& section = line_test_sections().at(static_cast<std::size_t>(s->section));
    const int number = s->section * 2 + (s->high ? 2 : 1);
    heading_->setText((s->high ? tr("Step %1 of %2: %3 high") : tr("Step %1 of %2: %3 low"))
                          .arg(number)
                          .arg(LINE_TEST_SECTIONS * 2)
                          .arg(QString::fromLatin1(section.lines)));
}

}  // namespace vorpelt::gui
