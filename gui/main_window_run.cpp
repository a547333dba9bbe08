// SPDX-License-Identifier: MIT
// A run of the window: the program's events during it, and what the window says when it
// is over.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <utility>

#include "check/saves/camera_album.h"
#include "gui/dump_verdict.h"
#include "gui/main_window.h"
#include "gui/program_text.h"
#include "gui/window_memory.h"

namespace vorpelt::gui {
namespace {

// The program's phases as the window names them.
QString phase_text(const QString& phase) {
    // QT_TRANSLATE_NOOP just marks the texts for the translators; the lookup happens in the tr
    // call below, each time a phase is named.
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
    // A phase that is not in the table is shown under the program's own name for it.
    return phase;
}
}  // namespace

// The backup the window made for a run that never wrote it goes again.
void MainWindow::drop_unused_backup(const QString& backup) {
    // The file is removed if the window made one for this run and its stamp has not changed. As
    // soon as the program has written to it the stamps differ and the file stays.
    if (backup_made_.exists && !backup.isEmpty() && stamp_of(backup) == backup_made_)
        QFile::remove(backup);
    // Forgotten in either case, so a second call removes nothing.
    backup_made_ = {};
}

// Starts one program and resets all that belongs to a single run. The rest happens in the
// handlers: on_text, on_event and, at the end, on_finished, which calls then if the run went well.
void MainWindow::launch(const Request& request, std::function<void()> then) {
    const Target target = target_panel_->target();
    const QString name = program_name(target);
    const QString program = find_program(name, preferences_.programs_folder);
    // Set before the first way out, as the handlers and the clearing up read the request from this
    // member.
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
    // The stamp before the run is paired with the one on_finished takes, and outcome_of gets both.
    if (writes_file(request.operation)) end_.file_before = stamp_of(request.file);
    run_text_.clear();
    meter_ = RateMeter{};
    last_progress_ms_ = -1;
    const QStringList images = images_of(request);
    // The sizes are added up front so that the bar can show the whole job from the first image on.
    images_total_ = 0;
    for (const QString& image : images)
        images_total_ += QFileInfo(image).size();
    image_offset_ = 0;
    image_bytes_ = 0;
    // The old verdict was about another dump.
    verdict_->clear();
    rate_->set_full_text({});
    const CommandLine line = command_line(target, option_arguments(request), program);
    // Logged before the start, so a failure to start appears beneath the command that caused it.
    append_text(log_, ("\n$ " + line.shown() + "\n").toLocal8Bit());
    // The line test is the one run that waits for key presses, which the page sends through
    // send_key.
    const bool keys = request.operation == Operation::LINE_TEST;
    // Catches a failure known at once; one that shows up later comes by the failed_to_start
    // signal.
    if (!child_.start(line, QDir::homePath(), keys)) {
        drop_unused_backup(request_.backup);
        show_outcome(Tone::FAILURE, tr("%1 could not be started: %2").arg(name, child_.error()));
        return;
    }
    set_running(true);
    show_outcome(Tone::NEUTRAL, QString());
    phase_->set_full_text(tr("Running %1").arg(line.shown()));
    // Shows a busy bar until the first progress event brings real figures.
    progress_->setRange(0, 0);
}

void MainWindow::set_running(bool running) {
    for (auto& [operation, b] : buttons_)
        b->setEnabled(!running);
    for (auto& [operation, a] : actions_)
        a->setEnabled(!running);
    // Comes after the loops, which switch the line test's button and action like all the others;
    // the page then has the last word on its own two.
    line_test_->offer(buttons_.at(Operation::LINE_TEST), !running,
                      actions_.at(Operation::LINE_TEST));
    target_panel_->setEnabled(!running);
    cancel_->setEnabled(running);
    if (running) {
        log_timer_.start();
    } else {
        log_timer_.stop();
    }
}

void MainWindow::cancel_run() {
    // Also reached from closeEvent, so it checks for itself that there is something to cancel.
    if (!child_.running()) return;
    // Set before the program is told, because a cancelled program may still end with status 0, and
    // on_finished must not start the follow-up then. The controls change when the program has
    // really ended.
    end_.cancel_requested = true;
    phase_->set_full_text(tr("Cancelling: the program is stopping safely..."));
    child_.cancel();
}

void MainWindow::on_event(const ProgressEvent& e) {
    using Kind = ProgressEvent::Kind;
    // The record of the run sees each event, including START, RESULT and END, which change nothing
    // on display here.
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
            // A new phase has its own speed, so the old samples must not colour its estimate.
            meter_ = RateMeter{};
            if (e.phase == "program") {
                // The image just finished moves into the offset. Before the first image both
                // values are 0, so nothing is added.
                image_offset_ += image_bytes_;
                image_bytes_ = 0;
            }
            // Back to a busy bar until this phase reports progress.
            progress_->setRange(0, 0);
            if (e.phase == "line-test") line_test_->show_section(e.step, e.level);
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
    // Sampled before the early return below, so the meter sees each event even when the display
    // skips it. It gets the phase's own figures, so the time left is for the current image.
    meter_.sample(e.done, e.total, now);
    qint64 done = e.done;
    qint64 total = e.total;
    // The images of a multicartridge fill one bar, one after the other.
    if (!request_.games.isEmpty()) {
        // With images of 4 MiB and 2 MiB, the second one's phase event makes the offset 4 MiB, so
        // 1 MiB done in it shows as 5 of 6 MiB. qMax keeps the total from falling below what the
        // current image will reach.
        image_bytes_ = e.total;
        done += image_offset_;
        total = qMax(images_total_, image_offset_ + e.total);
    }
    // Sent for each event, before the display is thinned out, so listeners miss none.
    emit progress_shown(done, total);
    // Thousands of events a second would cost more to draw than the run takes.
    if (last_progress_ms_ >= 0 && now - last_progress_ms_ < 50 && e.done < e.total) return;
    // The first event of a run (the time is still -1) and the last of a phase (done has reached
    // total) get this far whatever the interval.
    last_progress_ms_ = now;
    // QProgressBar counts in int. Up to 1 GiB the bytes fit as they are; above that both figures
    // are divided by 1024, so 4 GiB becomes 4194304.
    const int scale = total > (1LL << 30) ? 1024 : 1;
    progress_->setRange(0, static_cast<int>(total / scale));
    progress_->setValue(static_cast<int>(done / scale));
    QString text = tr("%1 of %2 bytes, bank %3").arg(done).arg(total).arg(e.bank);
    // Without a measured speed the text ends after the bank, as there is nothing to estimate from.
    if (meter_.bytes_per_second() > 0) {
        text +=
            QString(" - %1 - %2")
                .arg(rate_text(meter_.bytes_per_second()), time_left_text(meter_.seconds_left()));
    }
    rate_->set_full_text(text);
}

void MainWindow::on_text(const QByteArray& bytes) {
    // The same bytes go to two places: pending_log_ is emptied at each flush, run_text_ keeps the
    // run's text for the page view and the line test.
    pending_log_ += bytes;
    run_text_ += bytes;
    if (request_.operation == Operation::LINE_TEST) {
        // The whole text is converted each time, not just the new piece, since a piece may end
        // inside a character or a prompt: "Press <RE" and then "TURN>" is recognised with the
        // second.
        const QString text = QString::fromLocal8Bit(run_text_).trimmed();
        const bool waiting = text.endsWith("Press <RETURN>");
        line_test_->show_step(text, waiting);
    }
}

void MainWindow::flush_log() {
    if (pending_log_.isEmpty()) return;
    append_text(log_, pending_log_);
    pending_log_.clear();
    // Keeps the newest line in view.
    log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

void MainWindow::on_finished(int status) {
    // The last output is written first, so that the outcome line stands below it in the log.
    flush_log();
    emit run_ended(status);
    // The controls are freed before any follow-up, which may launch a new program and disable them
    // again.
    set_running(false);
    end_.status = status;
    if (writes_file(request_.operation)) end_.file_after = stamp_of(request_.file);
    progress_->setRange(0, 1);
    progress_->setValue(status == 0 ? 1 : 0);
    phase_->set_full_text(tr("Idle"));
    // After a failed run an untouched backup is removed. After a successful one the file stays,
    // and the line below just forgets its stamp.
    if (status != 0) drop_unused_backup(request_.backup);
    backup_made_ = {};
    if (request_.operation == Operation::PAGE_VIEW && status == 0) {
        page_->setPlainText(QString::fromLocal8Bit(run_text_).trimmed());
        show_page(page_);
    }
    if (request_.operation == Operation::LINE_TEST) {
        line_test_->show_step(QString::fromLocal8Bit(run_text_).trimmed(), false);
    }
    // The child has ended, so this close passes closeEvent's check. No outcome is shown and idle
    // is not emitted.
    if (quit_when_done_) {
        then_ = {};
        close();
        return;
    }
    if (status == 0 && !end_.cancel_requested && then_) {
        // exchange empties then_ before the call. The follow-up may launch a run that sets then_
        // anew, and clearing it afterwards would wipe that out.
        std::exchange(then_, {})();
        // Not busy means the follow-up stopped at a question or could not launch, so the job is
        // over here. Otherwise the new run reports idle when it ends.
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
        album_->load(request_.file, is_camera_cartridge(header_panel_->header())) &&
        album_->photo_count() > 0) {
        // Reached when the backup has exactly a camera save's size, loads, and holds at least one
        // photo; otherwise the current tab stays.
        show_page(album_);
    }
    // A saved ROM is not done yet: check_dump emits idle once it has a verdict or has to do
    // without one.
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
    // Makes busy true, so ask refuses a new operation until the check is over. Both handlers below
    // clear it before they emit idle.
    checking_ = true;
    // Taken now, because the header panel may show something else by the time the check ends.
    const QString key = header_key();
    auto* check = new QProcess(this);
    connect(check, &QProcess::finished, this, [this, check, key](int exit_code) {
        const QByteArray out = check->readAllStandardOutput();
        const QString errors = QString::fromLocal8Bit(check->readAllStandardError()).trimmed();
        check->deleteLater();
        checking_ = false;
        // Exit codes 0 and 1 both come with a verdict on standard output. A higher one, such as 2,
        // is treated as an error of the checker, and its error text is shown instead.
        if (exit_code > 1) {
            verdict_tone_ = Tone::FAILURE;
            verdict_->setText(tr("vorpelt-check: %1").arg(errors));
        } else {
            const DumpVerdict v = dump_verdict(out);
            verdict_tone_ = v.good ? Tone::SUCCESS : Tone::FAILURE;
            verdict_->setText(tr("Dump check: %1").arg(v.text));
            // start_for finds the name under this key and proposes it the next time the same
            // cartridge is saved.
            if (v.good) remember_database_name(settings_, key, v.name);
        }
        verdict_->setToolTip(verdict_->text());
        paint_outcomes();
        emit idle();
    });
    connect(check, &QProcess::errorOccurred, this, [this, check](QProcess::ProcessError error) {
        // A program that did not start sends no finished signal, so the clearing up is done here.
        // A crash sends both signals and is left to the handler above, or idle would be emitted
        // twice.
        if (error != QProcess::FailedToStart) return;
        check->deleteLater();
        checking_ = false;
        verdict_->setText(tr("vorpelt-check could not be started: no verdict on the dump."));
        emit idle();
    });
    check->start(program, check_arguments(preferences_.dat_files, file));
}
}  // namespace vorpelt::gui
