// SPDX-License-Identifier: MIT
#include "gui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>
#include <array>

#include "check/saves/camera_album.h"
#include "gui/dump_verdict.h"
#include "gui/file_field.h"

namespace vorpelt::gui {
namespace {

struct ButtonRow {
    Operation operation;
    const char* label;
    const char* tip;
};

constexpr std::array<ButtonRow, 12> BUTTONS{{
    {Operation::ANALYSE, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Read header"),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Read and show the cartridge's header (-a)")},
    {Operation::SAVE_ROM, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Save ROM..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Save the cartridge's ROM into a file (-s)")},
    {Operation::VERIFY, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Verify..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Compare the cartridge's ROM with a file (-v)")},
    {Operation::PAGE_VIEW, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Page view..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Show 256 bytes of the cartridge (-d)")},
    {Operation::BACKUP, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Back up save..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Back up the battery RAM into a file (-b)")},
    {Operation::RESTORE, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Restore save..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Write a file into the battery RAM (-r)")},
    {Operation::COMPARE, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Compare save..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Compare the battery RAM with a file (-f)")},
    {Operation::FILL, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Fill save..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Overwrite the battery RAM with one byte (-o)")},
    {Operation::SAVE_64IN1, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Save 64-in-1..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Save a combined 64-in-1 module (-c)")},
    {Operation::PROGRAM, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Program..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Program a flash cartridge (-p, -n, -m)")},
    {Operation::ERASE, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Erase..."),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Erase a flash cartridge (-e)")},
    {Operation::LINE_TEST, QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Line test"),
     QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Check the reader's wiring step by step (-t)")},
}};

const char* const GB_FILTER =
    QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "ROM images (*.gb *.gbc);;All files (*)");
const char* const SAV_FILTER =
    QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Save files (*.sav);;All files (*)");

// The program adds the extension to a name without a dot; the window names the file it
// will find afterwards.
QString with_suffix(const QString& name, const char* suffix) {
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    return name + suffix;
}

QString cartridge_named(const CartHeaderInfo& h) {
    const QString title = h.title.isEmpty() ? MainWindow::tr("(no title)") : h.title;
    return QString("%1, %2").arg(title, h.type);
}

// An MBC2's RAM is inside the controller, and its header names no RAM size.
bool is_mbc2(const CartHeaderInfo& h) {
    return h.type_code == 0x05 || h.type_code == 0x06;
}

// What a backup can read. A header whose RAM size no table knows (a blank flash
// cartridge's) would end the whole run at the backup, so it has none.
bool has_save_ram(const CartHeaderInfo& h) {
    return h.ram_bytes > 0 || is_mbc2(h);
}

QString size_of_ram(const CartHeaderInfo& h) {
    if (h.ram_bytes == 0) return MainWindow::tr("battery RAM");
    return MainWindow::tr("%1 KB of battery RAM").arg(h.ram_bytes / 1024);
}

QString file_names(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names.join(", ");
}

QString confirmation(const Request& r, const CartHeaderInfo& h) {
    QString what;
    switch (r.operation) {
        case Operation::RESTORE:
            what = MainWindow::tr(
                       "Restore the save game of\n\n    %1\n\nfrom %2?\n\nThis overwrites its "
                       "%3.")
                       .arg(cartridge_named(h), QDir::toNativeSeparators(r.file), size_of_ram(h));
            break;
        case Operation::FILL:
            what = MainWindow::tr(
                       "Fill the save game of\n\n    %1\n\nwith the byte %2?\n\nThis "
                       "overwrites its %3.")
                       .arg(cartridge_named(h))
                       .arg(r.number)
                       .arg(size_of_ram(h));
            break;
        case Operation::PROGRAM:
            what = MainWindow::tr(
                       "Program the flash cartridge\n\n    %1\n\nwith %2?\n\nThis erases "
                       "and overwrites all of its flash memory.")
                       .arg(cartridge_named(h), file_names(QStringList{r.file} + r.games));
            break;
        default:
            what = MainWindow::tr(
                       "Erase the flash cartridge\n\n    %1?\n\nThis erases all of its "
                       "flash memory.")
                       .arg(cartridge_named(h));
            break;
    }
    if (!r.backup.isEmpty()) {
        what += MainWindow::tr("\n\nIts battery RAM is backed up first into %1.")
                    .arg(QDir::toNativeSeparators(r.backup));
    } else if (r.operation != Operation::ERASE) {
        what += MainWindow::tr("\n\nNo backup of its battery RAM is made first.");
    }
    return what;
}

QString confirm_title(Operation operation) {
    switch (operation) {
        case Operation::RESTORE:
            return MainWindow::tr("Restore");
        case Operation::FILL:
            return MainWindow::tr("Fill");
        case Operation::PROGRAM:
            return MainWindow::tr("Program");
        default:
            return MainWindow::tr("Erase");
    }
}

// The program's name of a phase as the run line shows it.
QString phase_title(const QString& phase) {
    static constexpr std::array<std::pair<const char*, const char*>, 12> TITLES{{
        {"save", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Saving")},
        {"verify", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Verifying")},
        {"dump", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Reading a page")},
        {"backup", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Backing up")},
        {"restore", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Restoring")},
        {"compare", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Comparing")},
        {"fill", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Filling")},
        {"module", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Saving the module")},
        {"identify", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Identifying the flash chip")},
        {"erase", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Erasing")},
        {"program", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Programming")},
        {"line-test", QT_TRANSLATE_NOOP("vorpelt::gui::MainWindow", "Line test")},
    }};
    for (const auto& [name, title] : TITLES) {
        if (phase == QLatin1String(name)) return MainWindow::tr(title);
    }
    return phase.left(1).toUpper() + phase.mid(1);
}

// A name for the automatic backup that says whose and when.
QString backup_name(const QString& title) {
    QString name;
    for (const QChar c : title) {
        name += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('_');
    }
    if (name.isEmpty()) name = "cartridge";
    return name + "-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz") + ".sav";
}

// The program's text keeps its backspaces (the bank counter is overwritten in place).
void append_text(QPlainTextEdit* view, const QByteArray& bytes) {
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    const QString text = QString::fromLocal8Bit(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\b' || text[i] == '\r') {
            cursor.insertText(text.mid(start, i - start));
            if (text[i] == '\b') {
                cursor.deletePreviousChar();
            } else {
                cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
            start = i + 1;
        }
    }
    cursor.insertText(text.mid(start));
}

QPlainTextEdit* text_view(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    return view;
}

}  // namespace

MainWindow::MainWindow(Questions& questions, QSettings& settings, QWidget* parent)
    : QMainWindow(parent),
      questions_(questions),
      settings_(settings),
      preferences_(Preferences::load(settings)) {
    setWindowTitle(tr("Vorpelt"));
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);

    auto* left = new QVBoxLayout;
    target_panel_ = new TargetPanel(central);
    header_panel_ = new HeaderPanel(central);
    left->addWidget(target_panel_);
    left->addWidget(header_panel_, 1);
    columns->addLayout(left, 0);

    auto* right = new QVBoxLayout;
    auto* operations = new QGroupBox(tr("Operations"), central);
    auto* grid = new QGridLayout(operations);
    int index = 0;
    for (const ButtonRow& row : BUTTONS) {
        auto* b = new QPushButton(tr(row.label), operations);
        b->setToolTip(tr(row.tip));
        grid->addWidget(b, index / 4, index % 4);
        buttons_[row.operation] = b;
        const Operation operation = row.operation;
        connect(b, &QPushButton::clicked, this, [this, operation] { ask(operation); });
        ++index;
    }
    // The box owns its layout.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    right->addWidget(operations);

    auto* run_box = new QGroupBox(tr("Run"), central);
    auto* run_layout = new QGridLayout(run_box);
    phase_ = new QLabel(tr("Idle"), run_box);
    progress_ = new QProgressBar(run_box);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    rate_ = new QLabel(run_box);
    cancel_ = new QPushButton(tr("Cancel"), run_box);
    cancel_->setEnabled(false);
    cancel_->setToolTip(tr("Stop the program the way Ctrl+C would: it finishes safely"));
    outcome_ = new QLabel(run_box);
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    verdict_ = new QLabel(run_box);
    verdict_->setWordWrap(true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    run_layout->addWidget(phase_, 0, 0, 1, 2);
    run_layout->addWidget(progress_, 1, 0);
    run_layout->addWidget(cancel_, 1, 1);
    run_layout->addWidget(rate_, 2, 0, 1, 2);
    run_layout->addWidget(outcome_, 3, 0, 1, 2);
    run_layout->addWidget(verdict_, 4, 0, 1, 2);
    right->addWidget(run_box);

    tabs_ = new QTabWidget(central);
    log_ = text_view(tabs_);
    page_ = text_view(tabs_);
    line_test_ = new LineTestPage(tabs_);
    tabs_->addTab(log_, tr("Program text"));
    tabs_->addTab(page_, tr("Page view"));
    tabs_->addTab(line_test_, tr("Line test"));
    album_ = new AlbumPage(tabs_);
    tabs_->addTab(album_, tr("Camera album"));
    right->addWidget(tabs_, 1);
    columns->addLayout(right, 1);
    setCentralWidget(central);

    QMenu* file_menu = menuBar()->addMenu(tr("&File"));
    file_menu->addAction(tr("&Preferences..."), this, &MainWindow::edit_preferences);
    file_menu->addSeparator();
    file_menu->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    connect(cancel_, &QPushButton::clicked, this, [this] {
        end_.cancelled = true;
        phase_->setText(tr("Cancelling: the program is stopping safely..."));
        child_.cancel();
    });
    connect(&child_, &ChildRun::text, this, &MainWindow::on_text);
    connect(&child_, &ChildRun::event, this, &MainWindow::on_event);
    connect(&child_, &ChildRun::finished, this, &MainWindow::on_finished);
    connect(target_panel_, &TargetPanel::changed, this, [this] {
        header_panel_->clear_header();
        line_test_->set_interface(target_panel_->target().interface_name);
        line_test_->offer(buttons_.at(Operation::LINE_TEST), true);
    });
    connect(line_test_, &LineTestPage::start_requested, this,
            [this] { ask(Operation::LINE_TEST); });
    connect(line_test_, &LineTestPage::next_requested, this, [this] {
        run_text_.clear();
        line_test_->show_step("...", false);
        child_.send_key();
    });
    connect(album_, &AlbumPage::open_requested, this, [this] {
        const QString save = questions_.file_to_read(tr("Game Boy Camera save"), tr(SAV_FILTER));
        if (!save.isEmpty()) album_->load(save);
    });
    connect(album_, &AlbumPage::export_requested, this, [this] {
        const QString folder = questions_.folder(tr("Export the photos into"));
        if (!folder.isEmpty()) show_outcome(album_->export_to(folder), "#000000");
    });
    log_timer_.setInterval(50);
    connect(&log_timer_, &QTimer::timeout, this, &MainWindow::flush_log);
    clock_.start();
    resize(1180, 760);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program is stopped as Cancel stops it, so that its own safe end still runs.
    if (child_.running() &&
        !questions_.confirm(tr("Quit"),
                            tr("A program is still running. Quit stops it the safe way, as "
                               "Cancel does, and the window says nothing more about it."))) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::set_preferences(const Preferences& preferences) {
    preferences_ = preferences;
    preferences_.store(settings_);
}

void MainWindow::ask(Operation operation) {
    if (busy() || (operation == Operation::LINE_TEST && !line_test_->available())) return;
    Request r;
    r.operation = operation;
    switch (operation) {
        case Operation::SAVE_ROM:
        case Operation::SAVE_64IN1:
            r.file = with_suffix(questions_.file_to_write(tr("Save the ROM into"), tr(GB_FILTER)),
                                 ".gb");
            if (r.file.isEmpty()) return;
            break;
        case Operation::VERIFY:
            r.file = questions_.file_to_read(tr("Verify against"), tr(GB_FILTER));
            if (r.file.isEmpty()) return;
            break;
        case Operation::BACKUP:
            r.file =
                with_suffix(questions_.file_to_write(tr("Back up into"), tr(SAV_FILTER)), ".sav");
            if (r.file.isEmpty()) return;
            break;
        case Operation::RESTORE:
        case Operation::COMPARE:
            r.file = questions_.file_to_read(
                operation == Operation::RESTORE ? tr("Restore from") : tr("Compare with"),
                tr(SAV_FILTER));
            if (r.file.isEmpty()) return;
            break;
        case Operation::PAGE_VIEW: {
            const auto page = questions_.number(
                tr("Page view"), tr("Page (1 = 0100-01FF, 160 = the first of the battery RAM)"), 1,
                0, 255);
            if (!page) return;
            r.number = *page;
            break;
        }
        case Operation::FILL: {
            const auto byte =
                questions_.number(tr("Fill save"), tr("Fill byte (0-255)"), 0, 0, 255);
            if (!byte) return;
            r.number = *byte;
            break;
        }
        case Operation::ERASE: {
            const auto type = questions_.choice(tr("Erase"), tr("Flash cartridge"),
                                                {tr("4-Mbit module"), tr("16/32-Mbit module"),
                                                 tr("Nintendo 32-Mbit flash cartridge")});
            if (!type) return;
            r.number = *type;
            break;
        }
        case Operation::PROGRAM: {
            const auto choice = questions_.program_choice();
            if (!choice) return;
            r.file = choice->image;
            r.games = choice->games;
            r.new_mapping = choice->new_mapping;
            break;
        }
        case Operation::ANALYSE:
        case Operation::LINE_TEST:
            break;
    }
    if (operation == Operation::LINE_TEST) tabs_->setCurrentWidget(line_test_);
    if (!overwrites_cartridge(operation)) {
        launch(r);
        return;
    }
    // The confirmation names the cartridge in the slot now, so its header is read first.
    launch(Request{}, [this, r] { after_header(r); });
}

void MainWindow::after_header(const Request& request) {
    if (!header_panel_->has_header() || header_panel_->header().source != "cartridge") {
        show_outcome(tr("The cartridge's header could not be read: nothing was written."),
                     "#b00020");
        return;
    }
    Request r = request;
    const bool backs_up = r.operation != Operation::ERASE && preferences_.backup_first &&
                          has_save_ram(header_panel_->header());
    if (backs_up) {
        const QString folder = preferences_.backup_folder;
        if (!QDir().mkpath(folder)) {
            show_outcome(
                tr("The backup folder %1 cannot be made: nothing was written.").arg(folder),
                "#b00020");
            return;
        }
        r.backup = QDir(folder).filePath(backup_name(header_panel_->header().title));
    }
    if (!questions_.confirm(confirm_title(r.operation), confirmation(r, header_panel_->header()))) {
        show_outcome(tr("Nothing was written."), "#505050");
        return;
    }
    launch(r);
}

void MainWindow::launch(const Request& request, std::function<void()> then) {
    const Target target = target_panel_->target();
    const QString name = program_name(target);
    const QString program = find_program(name, preferences_.programs_folder);
    if (program.isEmpty()) {
        show_outcome(tr("%1 was not found beside vorpelt-gui or on PATH: name its folder in "
                        "the preferences.")
                         .arg(name),
                     "#b00020");
        return;
    }
    request_ = request;
    then_ = std::move(then);
    end_ = RunEnd{};
    end_.file_existed = writes_file(request.operation) && QFileInfo::exists(request.file);
    run_text_.clear();
    meter_ = RateMeter{};
    last_progress_ms_ = -1;
    verdict_->clear();
    rate_->clear();
    const CommandLine line = command_line(target, option_arguments(request), program);
    append_text(log_, ("\n$ " + line.shown() + "\n").toLocal8Bit());
    const bool keys = request.operation == Operation::LINE_TEST;
    if (!child_.start(line, QDir::homePath(), keys)) {
        show_outcome(tr("%1 could not be started: %2").arg(name, child_.error()), "#b00020");
        return;
    }
    set_running(true);
    show_outcome(QString(), "#000000");
    phase_->setText(tr("Running %1").arg(line.shown()));
    progress_->setRange(0, 0);
}

void MainWindow::set_running(bool running) {
    for (auto& [operation, b] : buttons_)
        b->setEnabled(!running);
    line_test_->offer(buttons_.at(Operation::LINE_TEST), !running);
    target_panel_->setEnabled(!running);
    cancel_->setEnabled(running);
    if (running) {
        log_timer_.start();
    } else {
        log_timer_.stop();
    }
}

void MainWindow::on_event(const ProgressEvent& e) {
    using Kind = ProgressEvent::Kind;
    switch (e.kind) {
        case Kind::HEADER:
            header_panel_->show_header(e.header);
            break;
        case Kind::PHASE: {
            static const QStringList writing{"restore", "fill", "erase", "program"};
            if (writing.contains(e.phase)) end_.cartridge_written = true;
            QString text = phase_title(e.phase);
            if (!e.file.isEmpty()) text += " " + QFileInfo(e.file).fileName();
            phase_->setText(text);
            meter_ = RateMeter{};
            progress_->setRange(0, 0);
            if (e.phase == "line-test") line_test_->show_section(e.step, e.level);
            break;
        }
        case Kind::PROGRESS: {
            const qint64 now = clock_.elapsed();
            meter_.sample(e.done, e.total, now);
            emit progress_shown(e.done, e.total);
            // Thousands of events a second would cost more to draw than the run takes.
            if (last_progress_ms_ >= 0 && now - last_progress_ms_ < 50 && e.done < e.total) break;
            last_progress_ms_ = now;
            const int scale = e.total > (1LL << 30) ? 1024 : 1;
            progress_->setRange(0, static_cast<int>(e.total / scale));
            progress_->setValue(static_cast<int>(e.done / scale));
            QString text = tr("%1 of %2 bytes, bank %3").arg(e.done).arg(e.total).arg(e.bank);
            if (meter_.bytes_per_second() > 0) {
                text += QString(" - %1 - %2")
                            .arg(rate_text(meter_.bytes_per_second()),
                                 time_left_text(meter_.seconds_left()));
            }
            rate_->setText(text);
            break;
        }
        case Kind::CHIP:
            rate_->setText(tr("Flash chip: %1 %2").arg(e.maker, e.device));
            break;
        case Kind::RESULT:
            end_.message = e.message;
            break;
        case Kind::START:
        case Kind::END:
            break;
    }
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
    progress_->setRange(0, 1);
    progress_->setValue(status == 0 ? 1 : 0);
    phase_->setText(tr("Idle"));
    if (request_.operation == Operation::PAGE_VIEW && status == 0) {
        page_->setPlainText(QString::fromLocal8Bit(run_text_).trimmed());
        tabs_->setCurrentWidget(page_);
    }
    if (request_.operation == Operation::LINE_TEST) {
        line_test_->show_step(QString::fromLocal8Bit(run_text_).trimmed(), false);
    }
    if (status == 0 && !end_.cancelled && then_) {
        std::exchange(then_, {})();
        if (!busy()) emit idle();
        return;
    }
    then_ = {};
    const QString colour = end_.cancelled ? "#a05000" : (status == 0 ? "#006020" : "#b00020");
    show_outcome(outcome_text(request_, end_), colour);
    // A camera's save is shown as the album it holds.
    if (request_.operation == Operation::BACKUP && status == 0 &&
        QFileInfo(request_.file).size() == static_cast<qint64>(saves::CAMERA_SAVE_BYTES) &&
        album_->load(request_.file, is_camera_cartridge(header_panel_->header())) &&
        album_->photo_count() > 0) {
        tabs_->setCurrentWidget(album_);
    }
    if (request_.operation == Operation::SAVE_ROM && status == 0 && !end_.cancelled) {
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
    auto* check = new QProcess(this);
    connect(check, &QProcess::finished, this, [this, check](int exit_code) {
        const QByteArray out = check->readAllStandardOutput();
        const QString errors = QString::fromLocal8Bit(check->readAllStandardError()).trimmed();
        check->deleteLater();
        checking_ = false;
        if (exit_code > 1) {
            verdict_->setText(tr("vorpelt-check: %1").arg(errors));
        } else {
            const DumpVerdict v = dump_verdict(out);
            verdict_->setStyleSheet(v.good ? "color: #006020" : "color: #b00020");
            verdict_->setText(tr("Dump check: %1").arg(v.text));
        }
        emit idle();
    });
    check->start(program, check_arguments(preferences_.dat_files, file));
}

void MainWindow::show_outcome(const QString& text, const QString& colour) {
    outcome_->setStyleSheet("font-weight: bold; color: " + colour);
    outcome_->setText(text);
}

void MainWindow::edit_preferences() {
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Preferences"));
    auto* form = new QFormLayout(&dialog);
    auto* programs = new QLineEdit(preferences_.programs_folder, &dialog);
    programs->setPlaceholderText(tr("beside vorpelt-gui, then PATH"));
    auto* dats = new QPlainTextEdit(preferences_.dat_files.join('\n'), &dialog);
    dats->setToolTip(tr("One dump database (Logiqx XML datafile) per line"));
    auto* folder = new QLineEdit(preferences_.backup_folder, &dialog);
    auto* first =
        new QCheckBox(tr("Back up the save before a restore, fill or programming"), &dialog);
    first->setChecked(preferences_.backup_first);
    form->addRow(tr("Programs folder"), programs);
    form->addRow(tr("Dump databases"), dats);
    form->addRow(tr("Backup folder"), folder);
    form->addRow(first);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    name_buttons(box);
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return;
    Preferences p;
    p.programs_folder = programs->text().trimmed();
    p.dat_files = dats->toPlainText().split('\n', Qt::SkipEmptyParts);
    p.backup_folder =
        folder->text().trimmed().isEmpty() ? default_backup_folder() : folder->text().trimmed();
    p.backup_first = first->isChecked();
    set_preferences(p);
}

}  // namespace vorpelt::gui
