// SPDX-License-Identifier: MIT
// The questions before a run: the file as the program will take it, the details of the
// operation, and for one that overwrites the cartridge, the confirmation and its backup.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "gui/cartridge_text.h"
#include "gui/file_names.h"
#include "gui/main_window.h"
#include "gui/window_memory.h"

namespace vorpelt::gui {
namespace {

// These helpers call MainWindow::tr so that their texts are looked up in the same translation
// context as the class's own.
QString filter_of(FileKind kind) {
    return kind == FileKind::SAVE ? MainWindow::tr("Save files (*.sav);;All files (*)")
                                  : MainWindow::tr("ROM images (*.gb *.gbc);;All files (*)");
}

QString file_title(Operation operation) {
    switch (operation) {
        case Operation::SAVE_ROM:
        case Operation::SAVE_64IN1:
            return MainWindow::tr("Save the ROM into");
        case Operation::VERIFY:
            return MainWindow::tr("Verify against");
        case Operation::BACKUP:
            return MainWindow::tr("Back up into");
        case Operation::RESTORE:
            return MainWindow::tr("Restore from");
        // Serves each operation with a file argument that is not listed above. PROGRAM does not
        // come here, since ask_file leaves it to ask_details.
        default:
            return MainWindow::tr("Compare with");
    }
}
// Reading a header first names the cartridge in a confirmation and in a proposed name.
bool wants_header_first(Operation operation) {
    // An overwriting operation also needs the header because after_header decides from it whether
    // there is a save to back up.
    return overwrites_cartridge(operation) || operation == Operation::SAVE_ROM ||
           operation == Operation::BACKUP;
}
}  // namespace

// Names a cartridge in the settings, where a checked dump's database name is kept. The title is
// written in hex because QSettings treats a slash in a key as a group, and so that no "%" in it
// disturbs the second arg. TETRIS with checksum 5815 gives 544554524953-5815. Without a header the
// key is empty.
QString MainWindow::header_key() const {
    if (!header_panel_->has_header()) return {};
    const CartHeaderInfo& h = header_panel_->header();
    return QString("%1-%2").arg(QString(h.title.toUtf8().toHex())).arg(h.global_checksum);
}

// The last folder, with a name from the cartridge where a file is to be written.
QString MainWindow::start_for(FileKind kind, bool writing) const {
    const QDir folder(last_folder(settings_));
    if (!writing) {
        // For reading, the last file of this kind is proposed if it still exists, otherwise just
        // the folder.
        const QString last = last_file(settings_, kind);
        return QFileInfo(last).isFile() ? last : folder.path();
    }
    // A header can also come from a ROM image passed to open. That one does not describe the
    // cartridge in the slot, so it gives no name to a file about to be written.
    const bool from_cartridge =
        header_panel_->has_header() && header_panel_->header().source == "cartridge";
    if (!from_cartridge) return folder.path();
    return folder.filePath(
        proposed_name(header_panel_->header(), database_name(settings_, header_key()), kind));
}

// Every way to start an operation ends here: button, menu and the line test page. Either the
// questions are asked now and the program launched, or the header is read in a run of its own and
// after_header goes on from there.
void MainWindow::ask(Operation operation) {
    // Questions are refused while a run or a dump check is under way, as there is one request_ and
    // one child_ for the whole window.
    if (busy() || (operation == Operation::LINE_TEST && !line_test_->available())) return;
    // Kept apart from request_, which holds the header run first in the two-step case; on_finished
    // gives the focus back to the button of this operation.
    started_by_ = operation;
    if (wants_header_first(operation)) {
        // The questions name the cartridge in the slot now, so its header is read first.
        Request r;
        r.operation = operation;
        // The default request is the run that reads the header. on_finished calls the follow-up
        // when that run ends with status 0 and was not cancelled. The request is captured by value
        // because this function has returned by then.
        launch(Request{}, [this, r] { after_header(r); });
        return;
    }
    Request r;
    r.operation = operation;
    // The file is asked for first, and refusing it skips the details. Nothing has been run by
    // then, so returning is enough.
    if (!ask_file(r) || !ask_details(r)) return;
    if (operation == Operation::LINE_TEST) show_page(line_test_);
    launch(r);
}

// The file the program will really read or write, named as it will take it.
bool MainWindow::ask_file(Request& r) {
    // Returns true when the operation may go on, which includes one that needs no file. PROGRAM
    // takes several images and asks for them in ask_details.
    const OperationRow& row = row_of(r.operation);
    if (row.argument != OperationRow::Argument::FILE || r.operation == Operation::PROGRAM)
        return true;
    const bool writing = row.writes_file;
    const QString chosen =
        writing ? questions_.file_to_write(file_title(r.operation), filter_of(row.file),
                                           start_for(row.file, true))
                : questions_.file_to_read(file_title(r.operation), filter_of(row.file),
                                          start_for(row.file, false));
    if (chosen.isEmpty()) return false;
    // The name as chosen is remembered, while the request gets the name as program_file turns it
    // out.
    remember_file(settings_, row.file, chosen);
    r.file = program_file(chosen, row.file, !writing);
    // The check is made on the converted name, since that is the file the program will look for.
    if (!writing && !QFileInfo(r.file).isFile()) {
        show_outcome(Tone::FAILURE, tr("%1 is not there: nothing was run.")
                                        .arg(QDir::toNativeSeparators(QDir::cleanPath(r.file))));
        return false;
    }
    return true;
}

// Fills in what is left of the request and returns false when a question is cancelled or an image
// is missing; the callers then run nothing.
bool MainWindow::ask_details(Request& r) {
    switch (r.operation) {
        case Operation::PAGE_VIEW: {
            // Page n begins at n * 256, so 0 to 255 cover the 64 KiB address space: page 1 is 0100
            // and page 160 is 40960, which is A000.
            const auto page = questions_.number(
                tr("Page view"), tr("Page (1 = 0100-01FF, 160 = the first of the battery RAM)"), 1,
                0, 255);
            // This tests for a missing answer, not for zero: page 0 is a valid choice.
            if (!page) return false;
            r.number = *page;
            return true;
        }
        case Operation::FILL: {
            const auto byte =
                questions_.number(tr("Fill save"), tr("Fill byte (0-255)"), 0, 0, 255);
            if (!byte) return false;
            r.number = *byte;
            return true;
        }
        case Operation::ERASE: {
            const auto type = questions_.choice(tr("Erase"), tr("Flash cartridge"),
                                                {tr("4-Mbit module"), tr("16/32-Mbit module"),
                                                 tr("Nintendo 32-Mbit flash cartridge")});
            if (!type) return false;
            r.number = *type;
            return true;
        }
        case Operation::PROGRAM: {
            const auto choice = questions_.program_choice(start_for(FileKind::ROM, false));
            if (!choice) return false;
            // At most three games follow the first image. With image a and games b, c, d, e the
            // list is a, b, c, d.
            QStringList images = QStringList{choice->image} + choice->games.mid(0, 3);
            // All the images are checked before any program starts, so a missing one cannot stop
            // the job with the cartridge half written.
            for (QString& image : images) {
                remember_file(settings_, FileKind::ROM, image);
                image = program_file(image, FileKind::ROM, true);
                if (!QFileInfo(image).isFile()) {
                    show_outcome(Tone::FAILURE,
                                 tr("%1 is not there: nothing was written.")
                                     .arg(QDir::toNativeSeparators(QDir::cleanPath(image))));
                    return false;
                }
            }
            // takeFirst also removes the image from the list, so what is left afterwards is
            // exactly the games.
            r.file = images.takeFirst();
            r.games = images;
            // The new mapping applies to a single image; with games in the request the choice is
            // dropped.
            r.new_mapping = choice->new_mapping && r.games.isEmpty();
            return true;
        }
        default:
            return true;
    }
}

// The second half of ask, called by on_finished after the header run. The controls are enabled
// again by then, so each return here leaves the window ready, and on_finished emits idle if
// nothing was launched.
void MainWindow::after_header(const Request& request) {
    // A status of 0 does not prove that a header arrived, so the panel is asked, and a header that
    // came from a ROM image does not count.
    const bool from_cartridge =
        header_panel_->has_header() && header_panel_->header().source == "cartridge";
    if (!from_cartridge) {
        show_outcome(Tone::FAILURE,
                     tr("The cartridge's header could not be read: nothing was run."));
        return;
    }
    Request r = request;
    if (!ask_file(r) || !ask_details(r)) return;
    if (!overwrites_cartridge(r.operation)) {
        launch(r);
        return;
    }
    const CartHeaderInfo& header = header_panel_->header();
    // Three things must hold: the operation is not ERASE, the preference is on, and the header
    // shows save RAM.
    const bool backs_up =
        r.operation != Operation::ERASE && preferences_.backup_first && has_save_ram(header);
    if (backs_up) {
        const QString folder = preferences_.backup_folder;
        QString error;
        if (QDir().mkpath(folder))
            r.backup =
                create_backup_file(folder, header.title, QDateTime::currentDateTime(), &error);
        // Covers both failures, a folder that cannot be made and a file that cannot be created.
        // Without its backup the operation does not go ahead.
        if (r.backup.isEmpty()) {
            show_outcome(Tone::FAILURE, tr("No backup can be made in %1 (%2): nothing was written.")
                                            .arg(QDir::toNativeSeparators(folder), error));
            return;
        }
        // Taken while the file is as the window made it, so drop_unused_backup can tell whether
        // the program has written to it since.
        backup_made_ = stamp_of(r.backup);
    }
    // The backup file is created before this question, so that the request put to the user is
    // complete; a refusal therefore has to remove it again.
    if (!questions_.confirm(confirm_title(r.operation), confirmation(r, header))) {
        drop_unused_backup(r.backup);
        show_outcome(Tone::NEUTRAL, tr("Nothing was written."));
        return;
    }
    launch(r);
}
}  // namespace vorpelt::gui
