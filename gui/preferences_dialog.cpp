// SPDX-License-Identifier: MIT
#include "gui/preferences_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "gui/questions.h"

namespace vorpelt::gui {
namespace {

// Shows the preferences in a modal form and hands back an edited copy. The caller's object is only
// read, and nothing is stored here, so the caller has to keep the result. The texts are looked up
// in the translation context of MainWindow, so moving them to another context would lose their
// translations.
struct PreferencesDialog {
    Q_DECLARE_TR_FUNCTIONS(vorpelt::gui::MainWindow)
};

}  // namespace

std::optional<Preferences> edit_preferences(QWidget* parent, const Preferences& current) {
    // The dialog lives on the stack and owns its widgets, so the fields must be read before this
    // function returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(PreferencesDialog::tr("Preferences"));
    auto* form = new QFormLayout(&dialog);
    auto* programs = new QLineEdit(current.programs_folder, &dialog);
    programs->setPlaceholderText(PreferencesDialog::tr("beside vorpelt-gui, then PATH"));
    auto* dats = new QPlainTextEdit(current.dat_files.join('\n'), &dialog);
    dats->setToolTip(PreferencesDialog::tr("One dump database (Logiqx XML datafile) per line"));
    auto* folder = new QLineEdit(current.backup_folder, &dialog);
    auto* first = new QCheckBox(
        PreferencesDialog::tr("&Back up the save before a restore, fill or programming"), &dialog);
    first->setChecked(current.backup_first);
    form->addRow(PreferencesDialog::tr("&Programs folder"), programs);
    form->addRow(PreferencesDialog::tr("&Dump databases"), dats);
    form->addRow(PreferencesDialog::tr("Backup &folder"), folder);
    form->addRow(first);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    name_buttons(box);
    form->addRow(box);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Closing the window or pressing Esc rejects the dialog too, and like Cancel gives nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    Preferences p;
    p.programs_folder = programs->text().trimmed();
    // Empty lines are dropped, so "a", a blank line and "b" give two files.
    p.dat_files = dats->toPlainText().split('\n', Qt::SkipEmptyParts);
    // A folder left blank or holding only spaces falls back to the default, so the returned backup
    // folder is never blank by the user's doing.
    p.backup_folder =
        folder->text().trimmed().isEmpty() ? default_backup_folder() : folder->text().trimmed();
    p.backup_first = first->isChecked();
    return p;
}

}  // namespace vorpelt::gui
