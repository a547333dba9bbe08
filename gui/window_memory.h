// SPDX-License-Identifier: MIT
// What the window keeps between starts: where the cartridge was, the files and folders
// last used, and the window's place on the screen.
#pragma once

#include <QSettings>
#include <QString>

#include "gui/request.h"
#include "gui/run_target.h"

namespace vorpelt::gui {

void store_target(QSettings& settings, const Target& target);
// The default target where nothing is stored.
Target load_target(const QSettings& settings);

// The folder the last file was chosen in; the home folder before any.
QString last_folder(const QSettings& settings);
// The file last chosen for a kind of file, and its folder as the last one.
void remember_file(QSettings& settings, FileKind kind, const QString& path);
QString last_file(const QSettings& settings, FileKind kind);

// A dump database's name for a cartridge, learnt from a check of its ROM and keyed by the
// header's title and global checksum.
void remember_database_name(QSettings& settings, const QString& header_key, const QString& name);
QString database_name(const QSettings& settings, const QString& header_key);

}  // namespace vorpelt::gui
