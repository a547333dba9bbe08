// SPDX-License-Identifier: MIT
#include "gui/preferences.h"

#include <QDir>
#include <QStandardPaths>

namespace vorpelt::gui {

QString default_backup_folder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath("backups");
}

Preferences Preferences::load(const QSettings& settings) {
    Preferences p;
    p.programs_folder = settings.value("programs/folder").toString();
    p.dat_files = settings.value("check/dat_files").toStringList();
    p.backup_folder = settings.value("backup/folder", default_backup_folder()).toString();
    p.backup_first = settings.value("backup/first", true).toBool();
    return p;
}

void Preferences::store(QSettings& settings) const {
    settings.setValue("programs/folder", programs_folder);
    settings.setValue("check/dat_files", dat_files);
    settings.setValue("backup/folder", backup_folder);
    settings.setValue("backup/first", backup_first);
}

}  // namespace vorpelt::gui
