// SPDX-License-Identifier: MIT
// A line for a file name with a button that browses for it.
#pragma once

#include <QLineEdit>
#include <QWidget>

namespace vorpelt::gui {

class FileField : public QWidget {
    Q_OBJECT

  public:
    // to_write: the file may be new (a save file the simulator keeps).
    FileField(const QString& filter, bool to_write, QWidget* parent = nullptr);
    QString path() const { return edit_->text(); }
    void set_path(const QString& path) { edit_->setText(path); }
    QLineEdit* edit() const { return edit_; }

  private:
    QLineEdit* edit_;
};

}  // namespace vorpelt::gui
