// SPDX-License-Identifier: MIT
// The files a run reads and writes, named as the programs will take them: they add ".gb"
// or ".sav" to a name with no dot anywhere in it, so the window applies that rule itself
// and names the file that is really read or written.
#pragma once

#include <QDateTime>
#include <QString>

#include "gui/progress_event.h"
#include "gui/request.h"

namespace vorpelt::gui {

// ".gb" or ".sav"; empty for an operation without a file.
QString extension_of(FileKind kind);
// What the program is handed for a chosen file. A file to write gets the extension where
// its name has none; a file to read is passed so that the program opens it unchanged.
QString program_file(const QString& chosen, FileKind kind, bool reading);
// What the program does to a name it is handed.
QString as_the_program_takes(const QString& argument, FileKind kind);

// A file name from the cartridge: the dump database's name when one is known for its
// header, else its title.
QString proposed_name(const CartHeaderInfo& header, const QString& database_name, FileKind kind);

// A new backup file for the cartridge in folder, created here and now so that no name
// that is already taken (a file or a planted link) is ever written through. Empty, with
// the reason in error, when none could be made.
QString create_backup_file(const QString& folder, const QString& title, const QDateTime& when,
                           QString* error);

}  // namespace vorpelt::gui
