// SPDX-License-Identifier: MIT
#include "gui/request.h"

#include <QDir>

namespace vorpelt::gui {
namespace {

QString shown_path(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// What became of the file or the cartridge when a run stopped before its end.
QString left_behind(const Request& request, const RunEnd& end) {
    if (writes_file(request.operation)) {
        if (end.file_existed) {
            return QString("%1 is as it was before: the program removed its unfinished copy.")
                .arg(shown_path(request.file));
        }
        return QString("No file was made: the program removed its unfinished copy of %1.")
            .arg(shown_path(request.file));
    }
    if (!overwrites_cartridge(request.operation) || !end.cartridge_written) {
        return "The cartridge was not changed.";
    }
    const bool flash =
        request.operation == Operation::PROGRAM || request.operation == Operation::ERASE;
    if (flash) {
        return "The flash cartridge is partly erased or programmed: program it again before "
               "you use it.";
    }
    if (!request.backup.isEmpty()) {
        return QString(
                   "The cartridge's save is partly overwritten; %1 holds it as it was, "
                   "restore it from there.")
            .arg(shown_path(request.backup));
    }
    return "The cartridge's save is partly overwritten: restore it from a backup.";
}

}  // namespace

bool overwrites_cartridge(Operation operation) {
    switch (operation) {
        case Operation::RESTORE:
        case Operation::FILL:
        case Operation::PROGRAM:
        case Operation::ERASE:
            return true;
        default:
            return false;
    }
}

bool writes_file(Operation operation) {
    return operation == Operation::SAVE_ROM || operation == Operation::BACKUP ||
           operation == Operation::SAVE_64IN1;
}

QStringList option_arguments(const Request& r) {
    QStringList a;
    if (!r.backup.isEmpty()) a << "-b" << r.backup;
    const QString number = QString::number(r.number);
    switch (r.operation) {
        case Operation::ANALYSE:
            a << "-a";
            break;
        case Operation::SAVE_ROM:
            a << "-s" << r.file;
            break;
        case Operation::VERIFY:
            a << "-v" << r.file;
            break;
        case Operation::PAGE_VIEW:
            a << "-d" << number;
            break;
        case Operation::BACKUP:
            a << "-b" << r.file;
            break;
        case Operation::RESTORE:
            a << "-r" << r.file;
            break;
        case Operation::COMPARE:
            a << "-f" << r.file;
            break;
        case Operation::FILL:
            a << "-o" << number;
            break;
        case Operation::SAVE_64IN1:
            a << "-c" << r.file;
            break;
        case Operation::PROGRAM:
            if (r.games.isEmpty()) {
                a << (r.new_mapping ? "-n" : "-p") << r.file;
            } else {
                // -m starts with the current file name, which naming it to -a sets; it
                // takes every argument after it, so it comes last.
                a << "-a" << r.file << "-m" << r.games.mid(0, 3);
            }
            break;
        case Operation::ERASE:
            a << "-e" << number;
            break;
        case Operation::LINE_TEST:
            a << "-t";
            break;
    }
    return a;
}

QString outcome_text(const Request& request, const RunEnd& end) {
    if (end.cancelled) return "Cancelled. " + left_behind(request, end);
    if (end.status != 0) {
        const QString why = end.message.isEmpty()
                                ? QString("the program ended with status %1").arg(end.status)
                                : end.message;
        return "Failed: " + why + "\n" + left_behind(request, end);
    }
    if (end.message.isEmpty()) return "Done.";
    return "Done: " + end.message;
}

}  // namespace vorpelt::gui
