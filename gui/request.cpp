// SPDX-License-Identifier: MIT
#include "gui/request.h"

#include <QCoreApplication>
#include <cstddef>
#include <iterator>

namespace vorpelt::gui {
namespace {

using Argument = OperationRow::Argument;

// The buttons' texts are marked here and translated where they are shown.
constexpr OperationRow OPERATIONS[] = {
    {Operation::ANALYSE, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Read &header"),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Read and show the cartridge's header (-a)"),
     "Ctrl+H", "-a", Argument::NONE, FileKind::NONE, false, false},
    {Operation::SAVE_ROM, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "&Save ROM..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Save the cartridge's ROM into a file (-s)"),
     "Ctrl+S", "-s", Argument::FILE, FileKind::ROM, true, false},
    {Operation::VERIFY, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Verif&y..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Compare the cartridge's ROM with a file (-v)"),
     "Ctrl+Shift+V", "-v", Argument::FILE, FileKind::ROM, false, false},
    {Operation::PAGE_VIEW, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Pa&ge view..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Show 256 bytes of the cartridge (-d)"),
     "Ctrl+G", "-d", Argument::NUMBER, FileKind::NONE, false, false},
    {Operation::BACKUP, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "&Back up save..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Back up the battery RAM into a file (-b)"),
     "Ctrl+B", "-b", Argument::FILE, FileKind::SAVE, true, false},
    {Operation::RESTORE, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "&Restore save..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow",
                       "Write a file into the battery RAM and compare it afterwards (-r, -f)"),
     "Ctrl+R", "-r", Argument::FILE, FileKind::SAVE, false, true},
    {Operation::COMPARE, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "&Compare save..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Compare the battery RAM with a file (-f)"),
     "Ctrl+Shift+C", "-f", Argument::FILE, FileKind::SAVE, false, false},
    {Operation::FILL, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Fi&ll save..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Overwrite the battery RAM with one byte (-o)"),
     "Ctrl+Shift+F", "-o", Argument::NUMBER, FileKind::NONE, false, true},
    {Operation::SAVE_64IN1, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Save &64-in-1..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Save a combined 64-in-1 module (-c)"), "Ctrl+6",
     "-c", Argument::FILE, FileKind::ROM, true, false},
    {Operation::PROGRAM, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "&Program..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Program a flash cartridge (-p, -n, -m)"),
     "Ctrl+P", "-p", Argument::FILE, FileKind::ROM, false, true},
    {Operation::ERASE, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "&Erase..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Erase a flash cartridge (-e)"), "Ctrl+Shift+E",
     "-e", Argument::NUMBER, FileKind::NONE, false, true},
    {Operation::LINE_TEST, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Li&ne test"),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Check the reader's wiring step by step (-t)"),
     "Ctrl+T", "-t", Argument::NONE, FileKind::NONE, false, false},
};

// One row per operation, in the enumeration's order, so that an operation is its index.
constexpr bool rows_in_order() {
    if (std::size(OPERATIONS) != static_cast<std::size_t>(Operation::LINE_TEST) + 1) return false;
    for (std::size_t i = 0; i < std::size(OPERATIONS); ++i) {
        if (static_cast<std::size_t>(OPERATIONS[i].operation) != i) return false;
    }
    return true;
}
static_assert(rows_in_order());

}  // namespace

std::span<const OperationRow> operation_rows() {
    return OPERATIONS;
}

const OperationRow& row_of(Operation operation) {
    return OPERATIONS[static_cast<std::size_t>(operation)];
}

QString operation_label(Operation operation) {
    return QCoreApplication::translate("vorpelt::gui::MainWindow", row_of(operation).label);
}

QString operation_tip(Operation operation) {
    return QCoreApplication::translate("vorpelt::gui::MainWindow", row_of(operation).tip);
}

bool overwrites_cartridge(Operation operation) {
    return row_of(operation).overwrites_cartridge;
}

bool writes_file(Operation operation) {
    return row_of(operation).writes_file;
}

QStringList images_of(const Request& r) {
    if (r.operation != Operation::PROGRAM) return {};
    return QStringList{r.file} + r.games.mid(0, 3);
}

QStringList option_arguments(const Request& r) {
    QStringList a;
    if (!r.backup.isEmpty()) a << "-b" << r.backup;
    if (r.operation == Operation::PROGRAM) {
        if (r.games.isEmpty()) {
            a << (r.new_mapping ? "-n" : "-p") << r.file;
        } else {
            // -m starts with the current file name, which naming it to -a sets; it
            // takes every argument after it, so it comes last.
            a << "-a" << r.file << "-m" << r.games.mid(0, 3);
        }
        return a;
    }
    const OperationRow& row = row_of(r.operation);
    a << row.option;
    if (row.argument == Argument::FILE) a << r.file;
    if (row.argument == Argument::NUMBER) a << QString::number(r.number);
    // The program's own compare tells whether the battery RAM now holds the file.
    if (r.operation == Operation::RESTORE) a << "-f" << r.file;
    return a;
}

}  // namespace vorpelt::gui
