// SPDX-License-Identifier: MIT
#include "gui/file_field.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QToolButton>

namespace vorpelt::gui {

FileField::FileField(const QString& filter, bool to_write, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browse = new QToolButton(this);
    browse->setText(tr("..."));
    browse->setToolTip(tr("Choose the file"));
    layout->addWidget(edit_, 1);
    layout->addWidget(browse);
    connect(browse, &QToolButton::clicked, this, [this, filter, to_write] {
        const QString name =
            to_write ? QFileDialog::getSaveFileName(this, tr("File"), path(), filter, nullptr,
                                                    QFileDialog::DontConfirmOverwrite)
                     : QFileDialog::getOpenFileName(this, tr("File"), path(), filter);
        if (!name.isEmpty()) set_path(name);
    });
}

}  // namespace vorpelt::gui
