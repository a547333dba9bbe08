// SPDX-License-Identifier: MIT
// What the user asked for, as the program's options, and what to tell afterwards about
// the file and the cartridge.
#pragma once

#include <QString>
#include <QStringList>

namespace vorpelt::gui {

enum class Operation {
    ANALYSE,
    SAVE_ROM,
    VERIFY,
    PAGE_VIEW,
    BACKUP,
    RESTORE,
    COMPARE,
    FILL,
    SAVE_64IN1,
    PROGRAM,
    ERASE,
    LINE_TEST,
};

struct Request {
    Operation operation = Operation::ANALYSE;
    QString file;  // the file read or written; for multicartridge programming the start-up image
    QStringList games;         // up to three games behind the start-up image
    int number = 0;            // the page, the fill byte or the erase type
    bool new_mapping = false;  // a flash cartridge mapped as an MBC3/MBC5 one
    QString backup;            // the cartridge's save is backed up here first; empty: not
};

// Operations that overwrite the cartridge's battery RAM or flash memory.
bool overwrites_cartridge(Operation operation);
// Operations whose result is a new file.
bool writes_file(Operation operation);

QStringList option_arguments(const Request& request);

// How a run ended, as far as the window has followed it.
struct RunEnd {
    int status = 0;
    bool cancelled = false;
    bool cartridge_written = false;  // a phase that writes the cartridge had begun
    bool file_existed = false;       // the file to be written was there before the run
    QString message;                 // the program's own, from its result
};

// The sentence the window shows when the run is over.
QString outcome_text(const Request& request, const RunEnd& end);

}  // namespace vorpelt::gui
