// SPDX-License-Identifier: MIT
#include "gui/questions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <array>

namespace vorpelt::gui {
namespace {

struct QuestionText {
    Q_DECLARE_TR_FUNCTIONS(Questions)
};

// A line for a file name with a button that browses for it.
QLineEdit* file_row(QFormLayout* form, QWidget* parent, const QString& label,
                    const QString& start) {
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(parent);
    auto* browse = new QPushButton(QuestionText::tr("Browse..."), parent);
    QObject::connect(browse, &QPushButton::clicked, parent, [edit, parent, start] {
        const QString name = QFileDialog::getOpenFileName(
            parent, QuestionText::tr("ROM image"), edit->text().isEmpty() ? start : edit->text(),
            QuestionText::tr("ROM images (*.gb *.gbc);;All files (*)"));
        if (!name.isEmpty()) edit->setText(name);
    });
    row->addWidget(edit);
    row->addWidget(browse);
    form->addRow(label, row);
    return edit;
}

}  // namespace

void name_buttons(QDialogButtonBox* buttons) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
        ok->setText(QuestionText::tr("OK"));
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) {
        cancel->setText(QuestionText::tr("Cancel"));
    }
}

QString DialogQuestions::file_to_write(const QString& title, const QString& filter,
                                       const QString& start) {
    return QFileDialog::getSaveFileName(parent_, title, start, filter);
}

QString DialogQuestions::file_to_read(const QString& title, const QString& filter,
                                      const QString& start) {
    return QFileDialog::getOpenFileName(parent_, title, start, filter);
}

QString DialogQuestions::folder(const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent_, title, start);
}

bool DialogQuestions::confirm(const QString& title, const QString& text) {
    QString plain_title = title;
    plain_title.remove('&');
    QMessageBox box(QMessageBox::Warning, plain_title, text, QMessageBox::NoButton, parent_);
    // The button that goes on carries the operation's mnemonic; Esc and Enter keep away.
    QPushButton* go = box.addButton(title, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QuestionText::tr("&Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == go;
}

std::optional<int> DialogQuestions::number(const QString& title, const QString& label, int value,
                                           int low, int high) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setIntRange(low, high);
    dialog.setIntValue(value);
    dialog.setOkButtonText(QuestionText::tr("OK"));
    dialog.setCancelButtonText(QuestionText::tr("Cancel"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.intValue();
}

std::optional<int> DialogQuestions::choice(const QString& title, const QString& label,
                                           const QStringList& items) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setOkButtonText(QuestionText::tr("OK"));
    dialog.setCancelButtonText(QuestionText::tr("Cancel"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return static_cast<int>(items.indexOf(dialog.textValue()));
}

std::optional<ProgramChoice> DialogQuestions::program_choice(const QString& start) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(QuestionText::tr("Program a flash cartridge"));
    auto* form = new QFormLayout(&dialog);
    QLineEdit* image =
        file_row(form, &dialog, QuestionText::tr("&Image (or start-up image)"), start);
    std::array<QLineEdit*, 3> games{};
    for (size_t i = 0; i < games.size(); ++i) {
        games[i] =
            file_row(form, &dialog, QuestionText::tr("Game &%1 (optional)").arg(i + 1), start);
    }
    auto* new_mapping =
        new QCheckBox(QuestionText::tr("&MBC3/MBC5 style cartridge (one image only)"), &dialog);
    form->addRow(new_mapping);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    name_buttons(buttons);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted || image->text().isEmpty()) return std::nullopt;
    ProgramChoice choice{image->text(), {}, new_mapping->isChecked()};
    for (QLineEdit* game : games) {
        if (!game->text().isEmpty()) choice.games << game->text();
    }
    return choice;
}

}  // namespace vorpelt::gui
