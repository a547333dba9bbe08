// SPDX-License-Identifier: MIT
// What the user sets once: where the programs are, the dump databases, the backups.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

namespace vorpelt::gui {

struct Preferences {
    QString programs_folder;  // empty: beside this program, then PATH
    QStringList dat_files;
    QString backup_folder;
    bool backup_first = true;

    static Preferences load(const QSettings& settings);
    void store(QSettings& settings) const;
};

QString default_backup_folder();

}  // namespace vorpelt::gui
