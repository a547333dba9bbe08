// SPDX-License-Identifier: MIT
// What the user asked for, as the program's options, and what to tell afterwards about
// the file and the cartridge.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <span>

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

// What an operation's file is: its dialog's filter and the extension the programs add to a
// name without a dot.
enum class FileKind { NONE, ROM, SAVE };

// One row per operation: its button, its option and what it may leave half done.
struct OperationRow {
    Operation operation;
    const char* label;     // the button's, with its mnemonic
    const char* tip;       // the button's tooltip
    const char* shortcut;  // a key sequence in portable text
    const char* option;
    enum class Argument { NONE, FILE, NUMBER } argument;
    FileKind file;
    bool writes_file;
    bool overwrites_cartridge;
};

std::span<const OperationRow> operation_rows();
const OperationRow& row_of(Operation operation);
// The button's texts, translated.
QString operation_label(Operation operation);
QString operation_tip(Operation operation);

// Operations that overwrite the cartridge's battery RAM or flash memory.
bool overwrites_cartridge(Operation operation);
// Operations whose result is a new file.
bool writes_file(Operation operation);

struct Request {
    Operation operation = Operation::ANALYSE;
    QString file;  // the file read or written; for multicartridge programming the start-up image
    QStringList games;         // up to three games behind the start-up image
    int number = 0;            // the page, the fill byte or the erase type
    bool new_mapping = false;  // a flash cartridge mapped as an MBC3/MBC5 one
    QString backup;            // the cartridge's save is backed up here first; empty: not
};

QStringList option_arguments(const Request& request);

// Every image a programming writes, the start-up image first.
QStringList images_of(const Request& request);

}  // namespace vorpelt::gui
