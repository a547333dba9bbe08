// SPDX-License-Identifier: MIT
#include "gui/outcome.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

namespace vorpelt::gui {
namespace {

// Turns what one run reported into the tone and text shown once it is over. RunEnd::take must be
// fed the events in the order they came, because a result is credited to the phase announced
// before it. outcome_of then reads the exit status: a stop or a failure is followed by what
// left_behind finds out about the file or the cartridge, a success by the summary from done_text.
// The file stamps taken with stamp_of before and after the run decide whether an output file
// counts as untouched.
struct OutcomeText {
    Q_DECLARE_TR_FUNCTIONS(Request)
};

QString shown_path(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// The programs end with 128 + the signal's number when a stop signal ended them.
bool stopped_by_signal(int status) {
    // Signals 1 to 64 are accepted, so 129 to 192: 130 is 128 + 2, an interrupt. 128 itself and
    // 193 upwards are treated as ordinary failures.
    return status == -1 || (status > 128 && status < 128 + 65);
}

// What became of the file or the cartridge when a run stopped before its end.
QString left_behind(const Request& request, const RunEnd& end) {
    if (writes_file(request.operation)) {
        const QString file = shown_path(request.file);
        // Stamps compare by existence, size, inode and time. Two missing files both have the
        // default stamp and so are equal, which is why existence still has to be asked for the
        // wording.
        if (end.file_after == end.file_before) {
            return end.file_before.exists ? OutcomeText::tr("%1 is as it was before.").arg(file)
                                          : OutcomeText::tr("No file was made.");
        }
        if (!end.file_after.exists) return OutcomeText::tr("%1 is no longer there.").arg(file);
        return OutcomeText::tr("%1 was changed: do not take it for a whole copy.").arg(file);
    }
    // Operations that write a file have returned by now. cartridge_written is set when a writing
    // phase begins, so a run stopped right at the start of that phase is already reported as a
    // partial write.
    if (!overwrites_cartridge(request.operation) || !end.cartridge_written) {
        return OutcomeText::tr("The cartridge was not changed.");
    }
    // This comes before the backup test because the backup holds the save, which cannot bring back
    // the contents of the flash.
    if (request.operation == Operation::PROGRAM || request.operation == Operation::ERASE) {
        return OutcomeText::tr(
            "The flash cartridge is partly erased or programmed: program it again before you "
            "use it.");
    }
    if (!request.backup.isEmpty()) {
        return OutcomeText::tr(
                   "The cartridge's save is partly overwritten; %1 holds it as it was, restore it "
                   "from there.")
            .arg(shown_path(request.backup));
    }
    return OutcomeText::tr("The cartridge's save is partly overwritten: restore it from a backup.");
}

// What a run that held did, in more words than the program's last line.
QString done_text(const Request& request, const RunEnd& end) {
    QStringList lines;
    switch (request.operation) {
        case Operation::RESTORE:
            // The claim that the RAM equals the file is made only when a compare phase gave a good
            // result; otherwise the text says no more than that the restore was done.
            lines << (end.compared ? OutcomeText::tr(
                                         "Restored from %1: the battery RAM now equals the file.")
                                   : OutcomeText::tr("Restored from %1."))
                         .arg(shown_path(request.file));
            break;
        case Operation::PROGRAM:
            if (request.games.isEmpty()) {
                lines << OutcomeText::tr("Programmed %1.").arg(QFileInfo(request.file).fileName());
                break;
            }
            lines << OutcomeText::tr("Programmed %n image(s):", nullptr,
                                     static_cast<int>(end.programmed.size()));
            // The position in the list serves as the slot number, which relies on take() appending
            // the images in the order they were programmed.
            for (int slot = 0; slot < end.programmed.size(); ++slot) {
                lines << OutcomeText::tr("%1 into %2")
                             .arg(QFileInfo(end.programmed[slot]).fileName(), image_place(slot));
            }
            break;
        default:
            lines << (end.message.isEmpty() ? OutcomeText::tr("Done.")
                                            : OutcomeText::tr("Done: %1").arg(end.message));
            break;
    }
    // Added after the switch, so an operation that writes a file gets this line below its own
    // summary.
    if (writes_file(request.operation)) {
        lines << OutcomeText::tr("%1 was written.").arg(shown_path(request.file));
    }
    if (!request.backup.isEmpty()) {
        lines
            << OutcomeText::tr("The save it held before is in %1.").arg(shown_path(request.backup));
    }
    return lines.join('\n');
}

}  // namespace

// An empty path and a failed lstat both give the default stamp, which reads as no file. lstat
// describes a symbolic link itself, not the file it points to.
FileStamp stamp_of(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    // The seconds are widened to 64 bits before the multiplication so that the product fits: 2 s
    // and 5 ns become 2000000005.
    return FileStamp{true, st.st_size, st.st_ino,
                     static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString image_place(int slot) {
    // Each slot spans 0x80000 bytes (512 KiB): slot 1 gives "block 1 (0x080000-0x0FFFFF)". toUpper
    // also raises the x of the prefix, and the replace puts it back.
    const qint64 first = static_cast<qint64>(slot) * 0x80000;
    return OutcomeText::tr("block %1 (%2-%3)")
        .arg(slot)
        .arg(QString("0x%1").arg(first, 6, 16, QChar('0')).toUpper().replace("0X", "0x"))
        .arg(QString("0x%1").arg(first + 0x7FFFF, 6, 16, QChar('0')).toUpper().replace("0X", "0x"));
}

void RunEnd::take(const ProgressEvent& e) {
    using Kind = ProgressEvent::Kind;
    // A result does not name its phase, so the phase and its file are kept here for the results
    // that follow.
    if (e.kind == Kind::PHASE) {
        phase_ = e.phase;
        phase_file_ = e.file;
        static const QStringList writing{"restore", "fill", "erase", "program"};
        // Never cleared again: a later phase such as "compare" does not undo that the cartridge
        // was written to.
        if (writing.contains(e.phase)) cartridge_written = true;
        return;
    }
    if (e.kind != Kind::RESULT) return;
    // A good result without text leaves the earlier message standing. A failed one replaces it
    // even with an empty text, so that outcome_of falls back to the status instead of showing a
    // line from an earlier success.
    if (!e.message.isEmpty() || !e.ok) message = e.message;
    // A fatal failure is left out, as it reaches the user through message.
    if (!e.ok && !e.fatal) warnings << e.message;
    if (e.ok && phase_ == "compare") compared = true;
    if (e.ok && phase_ == "program") programmed << phase_file_;
}

Outcome outcome_of(const Request& request, const RunEnd& end) {
    // Tested before the general failure because a signal status such as 130 is not zero either.
    if (stopped_by_signal(end.status)) {
        const QString why = end.cancel_requested
                                ? OutcomeText::tr("Cancelled.")
                                : OutcomeText::tr("The program was stopped by a signal.");
        return {Tone::WARNING, why + " " + left_behind(request, end)};
    }
    if (end.status != 0) {
        const QString why =
            end.message.isEmpty()
                ? OutcomeText::tr("the program ended with status %1").arg(end.status)
                : end.message;
        return {Tone::FAILURE,
                OutcomeText::tr("Failed: %1").arg(why) + "\n" + left_behind(request, end)};
    }
    QString text = done_text(request, end);
    // The stop signal came after the program's last step: what it did stands.
    if (end.cancel_requested) {
        text = OutcomeText::tr("Cancel came too late: the program had already finished.") + "\n" +
               text;
    }
    // The run ended with status 0 but some results did not hold, so the tone is a warning while
    // the full summary still follows. The prefix is checked on the joined text, so "a" and "b"
    // become "Warning: a; b" with a single prefix.
    if (!end.warnings.isEmpty()) {
        QString warning = end.warnings.join("; ");
        if (!warning.startsWith("Warning", Qt::CaseInsensitive))
            warning = OutcomeText::tr("Warning: %1").arg(warning);
        return {Tone::WARNING, warning + "\n" + text};
    }
    return {Tone::SUCCESS, text};
}

}  // namespace vorpelt::gui
