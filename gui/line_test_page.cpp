// SPDX-License-Identifier: MIT
#include "gui/line_test_page.h"

#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "gui/run_target.h"

namespace vorpelt::gui {

LineTestPage::LineTestPage(QWidget* parent)
    : QWidget(parent),
      heading_(new QLabel(this)),
      instruction_(new QLabel(this)),
      picture_(new QSvgWidget(this)),
      no_picture_(new QLabel("This interface has no line test.", this)),
      start_(new QPushButton("Start the line test", this)),
      next_(new QPushButton("Checked: next step", this)) {
    auto* layout = new QVBoxLayout(this);
    QFont bold = heading_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading_->setFont(bold);
    instruction_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    instruction_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    instruction_->setText(
        "The program drives each group of lines low, then high, and says which pins of the "
        "cartridge connector to measure. Check each with a meter or a logic probe, then go "
        "on to the next step.");
    instruction_->setWordWrap(true);
    picture_->setMinimumHeight(220);
    picture_->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(next_);
    buttons->addStretch(1);
    next_->setEnabled(false);
    layout->addWidget(heading_);
    layout->addWidget(instruction_);
    layout->addLayout(buttons);
    layout->addWidget(picture_, 1);
    layout->addWidget(no_picture_, 1);
    connect(start_, &QPushButton::clicked, this, &LineTestPage::start_requested);
    connect(next_, &QPushButton::clicked, this, &LineTestPage::next_requested);
    set_interface("lpt");
}

void LineTestPage::set_interface(const QString& name) {
    const InterfaceInfo* info = interface_named(name);
    const bool has_picture = info != nullptr && info->picture[0] != '\0';
    if (has_picture) picture_->load(QString(":/waveforms/%1").arg(info->picture));
    picture_->setVisible(has_picture);
    no_picture_->setVisible(!has_picture);
    start_->setEnabled(has_picture);
}

void LineTestPage::show_step(const QString& instruction, bool waiting) {
    instruction_->setText(instruction);
    next_->setEnabled(waiting);
}

}  // namespace vorpelt::gui
