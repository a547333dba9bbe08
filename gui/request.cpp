// SPDX-License-Identifier: MIT
#include "gui/request.h"

#include <QCoreApplication>
#include <QDir>
#include <cstddef>
#include <iterator>

namespace vorpelt::gui {
namespace {

struct RequestTexts {
    Q_DECLARE_TR_FUNCTIONS(Request)
};

QString shown_path(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// What became of the file or the cartridge when a run stopped before its end.
QString left_behind(const Request& request, const RunEnd& end) {
    if (writes_file(request.operation)) {
        if (end.file_existed) {
            return RequestTexts::tr(
                       "%1 is as it was before: the program removed its unfinished copy.")
                .arg(shown_path(request.file));
        }
        return RequestTexts::tr("No file was made: the program removed its unfinished copy of %1.")
            .arg(shown_path(request.file));
    }
    if (!overwrites_cartridge(request.operation) || !end.cartridge_written) {
        return RequestTexts::tr("The cartridge was not changed.");
    }
    const bool flash =
        request.operation == Operation::PROGRAM || request.operation == Operation::ERASE;
    if (flash) {
        return RequestTexts::tr(
            "The flash cartridge is partly erased or programmed: program it again before "
            "you use it.");
    }
    if (!request.backup.isEmpty()) {
        return RequestTexts::tr(
                   "The cartridge's save is partly overwritten; %1 holds it as it was, "
                   "restore it from there.")
            .arg(shown_path(request.backup));
    }
    return RequestTexts::tr(
        "The cartridge's save is partly overwritten: restore it from a backup.");
}

// How each operation reads on the command line and what it may leave half done.
enum class Argument { NONE, FILE, NUMBER };
struct OperationRow {
    Operation operation;
    const char* option;
    Argument argument;
    bool writes_file;
    bool overwrites_cartridge;
};

constexpr OperationRow OPERATIONS[] = {
    {Operation::ANALYSE, "-a", Argument::NONE, false, false},
    {Operation::SAVE_ROM, "-s", Argument::FILE, true, false},
    {Operation::VERIFY, "-v", Argument::FILE, false, false},
    {Operation::PAGE_VIEW, "-d", Argument::NUMBER, false, false},
    {Operation::BACKUP, "-b", Argument::FILE, true, false},
    {Operation::RESTORE, "-r", Argument::FILE, false, true},
    {Operation::COMPARE, "-f", Argument::FILE, false, false},
    {Operation::FILL, "-o", Argument::NUMBER, false, true},
    {Operation::SAVE_64IN1, "-c", Argument::FILE, true, false},
    {Operation::PROGRAM, "-p", Argument::FILE, false, true},
    {Operation::ERASE, "-e", Argument::NUMBER, false, true},
    {Operation::LINE_TEST, "-t", Argument::NONE, false, false},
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

const OperationRow& row_of(Operation operation) {
    return OPERATIONS[static_cast<std::size_t>(operation)];
}

}  // namespace

bool overwrites_cartridge(Operation operation) {
    return row_of(operation).overwrites_cartridge;
}

bool writes_file(Operation operation) {
    return row_of(operation).writes_file;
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
    return a;
}

QString outcome_text(const Request& request, const RunEnd& end) {
    if (end.cancelled) return RequestTexts::tr("Cancelled. %1").arg(left_behind(request, end));
    if (end.status != 0) {
        const QString why =
            end.message.isEmpty()
                ? RequestTexts::tr("the program ended with status %1").arg(end.status)
                : end.message;
        return RequestTexts::tr("Failed: %1\n%2").arg(why, left_behind(request, end));
    }
    if (end.message.isEmpty()) return RequestTexts::tr("Done.");
    return RequestTexts::tr("Done: %1").arg(end.message);
}

}  // namespace vorpelt::gui
