// SPDX-License-Identifier: MIT
// A run of the window: the questions before it, the program's events during it, and
// what the window says when it is over.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <utility>

#include "check/saves/camera_album.h"
#include "gui/cartridge_text.h"
#include "gui/dump_verdict.h"
#include "gui/file_names.h"
#include "gui/main_window.h"
#include "gui/program_text.h"
#include "gui/window_memory.h"

namespace vorpelt::gui {
namespace {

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
        default:
            return MainWindow::tr("Compare with");
    }
}

// The program's phases as the window names them.
QString phase_text(const QString& phase) {
    static const std::pair<const char*, const char*> NAMES[] = {
        {"backup", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Backing up")},
        {"restore", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Restoring")},
        {"compare", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Comparing")},
        {"fill", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Filling")},
        {"save", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Saving")},
        {"verify", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Verifying")},
        {"dump", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Reading a page")},
        {"erase", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Erasing")},
        {"identify", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Identifying the flash chip")},
        {"line-test", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Line test")},
        {"module", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Saving the module")},
        {"program", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Programming")},
    };
    for (const auto& [name, text] : NAMES) {
        if (phase == QLatin1String(name)) return MainWindow::tr(text);
    }
    return phase;
}

// Reading a header first names the cartridge in a confirmation and in a proposed name.
bool wants_header_first(Operation operation) {
    return overwrites_cartridge(operation) || operation == Operation::SAVE_ROM ||
           operation == Operation::BACKUP;
}

}  // namespace

QString MainWindow::header_key() const {
    if (!header_panel_->has_header()) return {};
    const CartHeaderInfo& h = header_panel_->header();
    return QString("%1-%2").arg(QString(h.title.toUtf8().toHex())).arg(h.global_checksum);
}

// The last folder, with a name from the cartridge where a file is to be written.
QString MainWindow::start_for(FileKind kind, bool writing) const {
    const QDir folder(last_folder(settings_));
    if (!writing) {
        const QString last = last_file(settings_, kind);
        return QFileInfo(last).isFile() ? last : folder.path();
    }
    const bool from_cartridge =
        header_panel_->has_header() && header_panel_->header().source == "cartridge";
    if (!from_cartridge) return folder.path();
    return folder.filePath(
        proposed_name(header_panel_->header(), database_name(settings_, header_key()), kind));
}

void MainWindow::ask(Operation operation) {
    if (busy()) return;
    started_by_ = operation;
    if (wants_header_first(operation)) {
        // The questions name the cartridge in the slot now, so its header is read first.
        Request r;
        r.operation = operation;
        launch(Request{}, [this, r] { after_header(r); });
        return;
    }
    Request r;
    r.operation = operation;
    if (!ask_file(r) || !ask_details(r)) return;
    if (operation == Operation::LINE_TEST) show_page(line_test_);
    launch(r);
}

// The file the program will really read or write, named as it will take it.
bool MainWindow::ask_file(Request& r) {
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
    remember_file(settings_, row.file, chosen);
    r.file = program_file(chosen, row.file, !writing);
    if (!writing && !QFileInfo(r.file).isFile()) {
        show_outcome(Tone::FAILURE, tr("%1 is not there: nothing was run.")
                                        .arg(QDir::toNativeSeparators(QDir::cleanPath(r.file))));
        return false;
    }
    return true;
}

bool MainWindow::ask_details(Request& r) {
    switch (r.operation) {
        case Operation::PAGE_VIEW: {
            const auto page = questions_.number(
                tr("Page view"), tr("Page (1 = 0100-01FF, 160 = the first of the battery RAM)"), 1,
                0, 255);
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
            QStringList images = QStringList{choice->image} + choice->games.mid(0, 3);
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
            r.file = images.takeFirst();
            r.games = images;
            r.new_mapping = choice->new_mapping && r.games.isEmpty();
            return true;
        }
        default:
            return true;
    }
}

void MainWindow::after_header(const Request& request) {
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
    const bool backs_up =
        r.operation != Operation::ERASE && preferences_.backup_first && has_save_ram(header);
    if (backs_up) {
        const QString folder = preferences_.backup_folder;
        QString error;
        if (QDir().mkpath(folder))
            r.backup =
                create_backup_file(folder, header.title, QDateTime::currentDateTime(), &error);
        if (r.backup.isEmpty()) {
            show_outcome(Tone::FAILURE, tr("No backup can be made in %1 (%2): nothing was written.")
                                            .arg(QDir::toNativeSeparators(folder), error));
            return;
        }
        backup_made_ = stamp_of(r.backup);
    }
    if (!questions_.confirm(confirm_title(r.operation), confirmation(r, header))) {
        drop_unused_backup(r.backup);
        show_outcome(Tone::NEUTRAL, tr("Nothing was written."));
        return;
    }
    launch(r);
}

// The backup the window made for a run that never wrote it goes again.
void MainWindow::drop_unused_backup(const QString& backup) {
    if (backup_made_.exists && !backup.isEmpty() && stamp_of(backup) == backup_made_)
        QFile::remove(backup);
    backup_made_ = {};
}

void MainWindow::launch(const Request& request, std::function<void()> then) {
    const Target target = target_panel_->target();
    const QString name = program_name(target);
    const QString program = find_program(name, preferences_.programs_folder);
    request_ = request;
    if (program.isEmpty()) {
        drop_unused_backup(request_.backup);
        show_outcome(Tone::FAILURE,
                     tr("%1 was not found beside vorpelt-gui or on PATH: name its folder in the "
                        "preferences.")
                         .arg(name));
        return;
    }
    then_ = std::move(then);
    end_ = RunEnd{};
    if (writes_file(request.operation)) end_.file_before = stamp_of(request.file);
    run_text_.clear();
    meter_ = RateMeter{};
    last_progress_ms_ = -1;
    const QStringList images = images_of(request);
    images_total_ = 0;
    for (const QString& image : images)
        images_total_ += QFileInfo(image).size();
    image_offset_ = 0;
    image_bytes_ = 0;
    verdict_->clear();
    rate_->set_full_text({});
    const CommandLine line = command_line(target, option_arguments(request), program);
    append_text(log_, ("\n$ " + line.shown() + "\n").toLocal8Bit());
    const bool keys = request.operation == Operation::LINE_TEST;
    if (!child_.start(line, QDir::homePath(), keys)) {
        drop_unused_backup(request_.backup);
        show_outcome(Tone::FAILURE, tr("%1 could not be started: %2").arg(name, child_.error()));
        return;
    }
    set_running(true);
    show_outcome(Tone::NEUTRAL, QString());
    phase_->set_full_text(tr("Running %1").arg(line.shown()));
    progress_->setRange(0, 0);
}

void MainWindow::set_running(bool running) {
    for (auto& [operation, b] : buttons_)
        b->setEnabled(!running);
    for (auto& [operation, a] : actions_)
        a->setEnabled(!running);
    line_test_->start_button()->setEnabled(!running);
    target_panel_->setEnabled(!running);
    cancel_->setEnabled(running);
    if (running) {
        log_timer_.start();
    } else {
        log_timer_.stop();
    }
}

void MainWindow::cancel_run() {
    if (!child_.running()) return;
    end_.cancel_requested = true;
    phase_->set_full_text(tr("Cancelling: the program is stopping safely..."));
    child_.cancel();
}

void MainWindow::on_event(const ProgressEvent& e) {
    using Kind = ProgressEvent::Kind;
    end_.take(e);
    switch (e.kind) {
        case Kind::HEADER:
            header_panel_->show_header(e.header);
            break;
        case Kind::PHASE: {
            const QString name = phase_text(e.phase);
            phase_->set_full_text(
                e.file.isEmpty()
                    ? name
                    : tr("%1 %2").arg(name, QDir::toNativeSeparators(QDir::cleanPath(e.file))));
            meter_ = RateMeter{};
            if (e.phase == "program") {
                image_offset_ += image_bytes_;
                image_bytes_ = 0;
            }
            progress_->setRange(0, 0);
            if (e.phase == "line-test" && !e.step.isEmpty()) {
                line_test_->set_heading(
                    tr("%1 lines %2: %3").arg(e.step.toUpper(), e.level, e.pins));
            }
            break;
        }
        case Kind::PROGRESS:
            show_progress(e);
            break;
        case Kind::CHIP:
            rate_->set_full_text(tr("Flash chip: %1 %2").arg(e.maker, e.device));
            break;
        case Kind::START:
        case Kind::RESULT:
        case Kind::END:
            break;
    }
}

void MainWindow::show_progress(const ProgressEvent& e) {
    const qint64 now = clock_.elapsed();
    meter_.sample(e.done, e.total, now);
    qint64 done = e.done;
    qint64 total = e.total;
    // The images of a multicartridge fill one bar, one after the other.
    if (!request_.games.isEmpty()) {
        image_bytes_ = e.total;
        done += image_offset_;
        total = qMax(images_total_, image_offset_ + e.total);
    }
    emit progress_shown(done, total);
    // Thousands of events a second would cost more to draw than the run takes.
    if (last_progress_ms_ >= 0 && now - last_progress_ms_ < 50 && e.done < e.total) return;
    last_progress_ms_ = now;
    const int scale = total > (1LL << 30) ? 1024 : 1;
    progress_->setRange(0, static_cast<int>(total / scale));
    progress_->setValue(static_cast<int>(done / scale));
    QString text = tr("%1 of %2 bytes, bank %3").arg(done).arg(total).arg(e.bank);
    if (meter_.bytes_per_second() > 0) {
        text +=
            QString(" - %1 - %2")
                .arg(rate_text(meter_.bytes_per_second()), time_left_text(meter_.seconds_left()));
    }
    rate_->set_full_text(text);
}

void MainWindow::on_text(const QByteArray& bytes) {
    pending_log_ += bytes;
    run_text_ += bytes;
    if (request_.operation == Operation::LINE_TEST) {
        const QString text = QString::fromLocal8Bit(run_text_).trimmed();
        const bool waiting = text.endsWith("Press <RETURN>");
        line_test_->show_step(text, waiting);
    }
}

void MainWindow::flush_log() {
    if (pending_log_.isEmpty()) return;
    append_text(log_, pending_log_);
    pending_log_.clear();
    log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

void MainWindow::on_finished(int status) {
    flush_log();
    emit run_ended(status);
    set_running(false);
    end_.status = status;
    if (writes_file(request_.operation)) end_.file_after = stamp_of(request_.file);
    progress_->setRange(0, 1);
    progress_->setValue(status == 0 ? 1 : 0);
    phase_->set_full_text(tr("Idle"));
    if (status != 0) drop_unused_backup(request_.backup);
    backup_made_ = {};
    if (request_.operation == Operation::PAGE_VIEW && status == 0) {
        page_->setPlainText(QString::fromLocal8Bit(run_text_).trimmed());
        show_page(page_);
    }
    if (request_.operation == Operation::LINE_TEST) {
        line_test_->show_step(QString::fromLocal8Bit(run_text_).trimmed(), false);
    }
    if (quit_when_done_) {
        then_ = {};
        close();
        return;
    }
    if (status == 0 && !end_.cancel_requested && then_) {
        std::exchange(then_, {})();
        if (!busy()) {
            button(started_by_)->setFocus();
            emit idle();
        }
        return;
    }
    then_ = {};
    show_outcome(outcome_of(request_, end_));
    button(started_by_)->setFocus();
    // A camera's save is shown as the album it holds.
    if (request_.operation == Operation::BACKUP && status == 0 &&
        QFileInfo(request_.file).size() == static_cast<qint64>(saves::CAMERA_SAVE_BYTES) &&
        album_->load(request_.file) && album_->photo_count() > 0) {
        show_page(album_);
    }
    if (request_.operation == Operation::SAVE_ROM && status == 0) {
        check_dump(request_.file);
        return;
    }
    emit idle();
}

void MainWindow::check_dump(const QString& file) {
    const QString program = find_program("vorpelt-check", preferences_.programs_folder);
    if (program.isEmpty()) {
        verdict_->setText(tr("vorpelt-check was not found: no verdict on the dump."));
        emit idle();
        return;
    }
    checking_ = true;
    const QString key = header_key();
    auto* check = new QProcess(this);
    connect(check, &QProcess::finished, this, [this, check, key](int exit_code) {
        const QByteArray out = check->readAllStandardOutput();
        const QString errors = QString::fromLocal8Bit(check->readAllStandardError()).trimmed();
        check->deleteLater();
        checking_ = false;
        if (exit_code > 1) {
            verdict_tone_ = Tone::FAILURE;
            verdict_->setText(tr("vorpelt-check: %1").arg(errors));
        } else {
            const DumpVerdict v = dump_verdict(out);
            verdict_tone_ = v.good ? Tone::SUCCESS : Tone::FAILURE;
            verdict_->setText(tr("Dump check: %1").arg(v.text));
            if (v.good) remember_database_name(settings_, key, v.name);
        }
        verdict_->setToolTip(verdict_->text());
        paint_outcomes();
        emit idle();
    });
    connect(check, &QProcess::errorOccurred, this, [this, check](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        check->deleteLater();
        checking_ = false;
        verdict_->setText(tr("vorpelt-check could not be started: no verdict on the dump."));
        emit idle();
    });
    check->start(program, check_arguments(preferences_.dat_files, file));
}

}  // namespace vorpelt::gui
