// SPDX-License-Identifier: MIT
// The window's parts and what it keeps between starts; the questions before a run are
// in main_window_ask.cpp, the run itself in main_window_run.cpp.
#include "gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "gui/preferences_dialog.h"
#include "gui/program_text.h"
#include "gui/rom_file.h"
#include "gui/run_target.h"
#include "gui/tone_colour.h"
#include "gui/window_memory.h"

namespace vorpelt::gui {
namespace {

// The operations' buttons stand in rows of this many: narrow enough for a small screen.
constexpr int BUTTON_COLUMNS = 3;

// A column as wide as what it holds, however tall: it scrolls up and down only.
class ColumnScroll : public QScrollArea {
  public:
    QSize minimumSizeHint() const override { return {column_width(), 80}; }
    QSize sizeHint() const override {
        return {column_width(), widget() != nullptr ? widget()->sizeHint().height() : 80};
    }

  private:
    int column_width() const {
        const int inner = widget() != nullptr ? widget()->minimumSizeHint().width() : 0;
        return inner + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    }
};

}  // namespace

MainWindow::MainWindow(Questions& questions, QSettings& settings, QWidget* parent)
    : QMainWindow(parent),
      questions_(questions),
      settings_(settings),
      preferences_(Preferences::load(settings)) {
    setWindowTitle(tr("Vorpelt"));
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(create_left_column());

    auto* right_part = new QWidget(splitter);
    auto* right = new QVBoxLayout(right_part);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(create_operations());
    right->addWidget(create_run_box());
    right->addWidget(create_tabs(), 1);
    splitter->addWidget(right_part);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Where the screen is smaller than the window's least size, the whole window scrolls.
    auto* whole = new QScrollArea(this);
    whole->setWidgetResizable(true);
    whole->setFrameShape(QFrame::NoFrame);
    whole->setWidget(splitter);
    setCentralWidget(whole);

    create_menus();
    connect_run();
    connect_pages();
    restore_state();
}

// The interface and the header, in a column that scrolls where the screen is short.
QWidget* MainWindow::create_left_column() {
    left_scroll_ = new ColumnScroll;
    left_scroll_->setWidgetResizable(true);
    left_scroll_->setFrameShape(QFrame::NoFrame);
    left_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(left_scroll_);
    auto* left = new QVBoxLayout(column);
    target_panel_ = new TargetPanel(column);
    header_panel_ = new HeaderPanel(column);
    left->addWidget(target_panel_);
    left->addWidget(header_panel_, 1);
    left_scroll_->setWidget(column);
    return left_scroll_;
}

QGroupBox* MainWindow::create_operations() {
    auto* operations = new QGroupBox(tr("Operations"), this);
    auto* grid = new QGridLayout(operations);
    int index = 0;
    for (const OperationRow& row : operation_rows()) {
        auto* b = new QPushButton(operation_label(row.operation), operations);
        b->setToolTip(
            QString("%1 (%2)").arg(operation_tip(row.operation),
                                   QKeySequence(row.shortcut).toString(QKeySequence::NativeText)));
        grid->addWidget(b, index / BUTTON_COLUMNS, index % BUTTON_COLUMNS);
        buttons_[row.operation] = b;
        const Operation operation = row.operation;
        connect(b, &QPushButton::clicked, this, [this, operation] { ask(operation); });
        ++index;
    }
    // The box owns its layout.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    return operations;
}

QGroupBox* MainWindow::create_run_box() {
    auto* run_box = new QGroupBox(tr("Run"), this);
    auto* run_layout = new QGridLayout(run_box);
    phase_ = new ElidedLabel(run_box);
    phase_->set_full_text(tr("Idle"));
    progress_ = new QProgressBar(run_box);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    rate_ = new ElidedLabel(run_box);
    cancel_ = new QPushButton(tr("Cancel"), run_box);
    cancel_->setEnabled(false);
    cancel_->setShortcut(QKeySequence(Qt::Key_Escape));
    cancel_->setToolTip(tr("Stop the program the way Ctrl+C would: it finishes safely (Esc)"));
    // Long outcomes wrap in the width there is; the log pane has them too.
    outcome_ = new QLabel(run_box);
    verdict_ = new QLabel(run_box);
    for (QLabel* label : {outcome_, verdict_}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    }
    run_layout->addWidget(phase_, 0, 0, 1, 2);
    run_layout->addWidget(progress_, 1, 0);
    run_layout->addWidget(cancel_, 1, 1);
    run_layout->addWidget(rate_, 2, 0, 1, 2);
    run_layout->addWidget(outcome_, 3, 0, 1, 2);
    run_layout->addWidget(verdict_, 4, 0, 1, 2);
    return run_box;
}

QTabWidget* MainWindow::create_tabs() {
    tabs_ = new QTabWidget(this);
    log_ = text_view(tabs_);
    page_ = text_view(tabs_);
    line_test_ = new LineTestPage(tabs_);
    album_ = new AlbumPage(tabs_);
    tabs_->addTab(log_, tr("Program te&xt"));
    tabs_->addTab(page_, tr("Page vie&w"));
    // The pages with pictures scroll where the window is smaller than they would be.
    const auto scrolling = [this](QWidget* page) {
        auto* scroll = new QScrollArea(tabs_);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        return scroll;
    };
    tabs_->addTab(scrolling(line_test_), tr("Line test"));
    tabs_->addTab(scrolling(album_), tr("Camera &album"));
    // Small screens keep the tabs usable: the log and pages scroll, the tabs stay short.
    tabs_->setMinimumHeight(120);
    tabs_->setUsesScrollButtons(true);
    return tabs_;
}

void MainWindow::create_menus() {
    QMenu* file_menu = menuBar()->addMenu(tr("&File"));
    file_menu->addAction(tr("&Preferences..."), this, [this] {
        if (const auto edited = edit_preferences(this, preferences_)) set_preferences(*edited);
    });
    file_menu->addSeparator();
    file_menu->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    // On a small screen the interface column folds away, and comes back the same way.
    QMenu* view = menuBar()->addMenu(tr("&View"));
    fold_ = view->addAction(tr("&Interface and header"));
    fold_->setCheckable(true);
    fold_->setChecked(settings_.value("window/left_column", true).toBool());
    fold_->setShortcut(QKeySequence(tr("F9")));
    left_scroll_->setVisible(fold_->isChecked());
    connect(fold_, &QAction::toggled, this, [this](bool shown) {
        left_scroll_->setVisible(shown);
        settings_.setValue("window/left_column", shown);
    });

    QMenu* operations = menuBar()->addMenu(tr("&Operations"));
    for (const OperationRow& row : operation_rows()) {
        QAction* a = operations->addAction(operation_label(row.operation));
        a->setShortcut(QKeySequence(row.shortcut));
        a->setToolTip(operation_tip(row.operation));
        const Operation operation = row.operation;
        connect(a, &QAction::triggered, this, [this, operation] { ask(operation); });
        actions_[row.operation] = a;
        if (row.operation == Operation::PAGE_VIEW || row.operation == Operation::SAVE_64IN1)
            operations->addSeparator();
    }
}

void MainWindow::connect_run() {
    connect(cancel_, &QPushButton::clicked, this, &MainWindow::cancel_run);
    connect(&child_, &ChildRun::text, this, &MainWindow::on_text);
    connect(&child_, &ChildRun::progress_event, this, &MainWindow::on_event);
    connect(&child_, &ChildRun::finished, this, &MainWindow::on_finished);
    connect(&child_, &ChildRun::failed_to_start, this, [this](const QString& reason) {
        set_running(false);
        then_ = {};
        drop_unused_backup(request_.backup);
        show_outcome(
            Tone::FAILURE,
            tr("%1 could not be started: %2").arg(program_name(target_panel_->target()), reason));
        if (quit_when_done_) close();
        emit idle();
    });
    connect(target_panel_, &TargetPanel::changed, this, [this] {
        // The simulated cartridge's rows come and go: the column takes their width.
        left_scroll_->updateGeometry();
        header_panel_->clear_header();
        line_test_->set_interface(target_panel_->target().interface_name);
        line_test_->offer(buttons_.at(Operation::LINE_TEST), true,
                          actions_.at(Operation::LINE_TEST));
        store_target(settings_, target_panel_->target());
    });
    connect(&sim_lists_, &SimLists::listed, target_panel_, &TargetPanel::set_sim_list);
    log_timer_.setInterval(50);
    connect(&log_timer_, &QTimer::timeout, this, &MainWindow::flush_log);
    clock_.start();
}

void MainWindow::connect_pages() {
    connect(line_test_, &LineTestPage::start_requested, this,
            [this] { ask(Operation::LINE_TEST); });
    connect(line_test_, &LineTestPage::next_requested, this, [this] {
        run_text_.clear();
        line_test_->show_step("...", false);
        child_.send_key();
    });
    connect(album_, &AlbumPage::open_requested, this, [this] {
        const QString save = questions_.file_to_read(tr("Game Boy Camera save"),
                                                     tr("Save files (*.sav);;All files (*)"),
                                                     start_for(FileKind::SAVE, false));
        if (save.isEmpty()) return;
        remember_file(settings_, FileKind::SAVE, save);
        album_->load(save);
    });
    connect(album_, &AlbumPage::export_requested, this, [this] {
        const QString folder =
            questions_.folder(tr("Export the photos into"), last_folder(settings_));
        if (!folder.isEmpty()) show_outcome(Tone::NEUTRAL, album_->export_to(folder));
    });
}

void MainWindow::show_page(QWidget* page) {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->widget(i) == page || tabs_->widget(i)->isAncestorOf(page))
            tabs_->setCurrentIndex(i);
    }
}

QWidget* MainWindow::current_page() const {
    QWidget* tab = tabs_->currentWidget();
    if (auto* scroll = qobject_cast<QScrollArea*>(tab)) return scroll->widget();
    return tab;
}

void MainWindow::restore_state() {
    target_panel_->set_target(load_target(settings_));
    line_test_->set_interface(target_panel_->target().interface_name);
    line_test_->offer(buttons_.at(Operation::LINE_TEST), true, actions_.at(Operation::LINE_TEST));
    sim_lists_.ask(find_program("vorpelt-sim", preferences_.programs_folder));
    if (!restoreGeometry(settings_.value("window/geometry").toByteArray())) resize(1180, 760);
    fit_to_screen();
}

// Never larger than the screen it is on, whatever was stored or asked for.
void MainWindow::fit_to_screen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize most = room.size() - frame;
    if (width() > most.width() || height() > most.height()) resize(size().boundedTo(most));
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) paint_outcomes();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (child_.running()) {
        // Stopped as Cancel stops it, the program's own safe end still runs; the window
        // closes once it is over, so that nothing it was writing is left behind.
        if (quit_when_done_ ||
            questions_.confirm(tr("&Quit"),
                               tr("A program is still running. Quit stops it the safe way, as "
                                  "Cancel does, and closes the window when it has ended."))) {
            quit_when_done_ = true;
            cancel_run();
        }
        event->ignore();
        return;
    }
    settings_.setValue("window/geometry", saveGeometry());
    store_target(settings_, target_panel_->target());
    QMainWindow::closeEvent(event);
}

void MainWindow::set_preferences(const Preferences& preferences) {
    preferences_ = preferences;
    preferences_.store(settings_);
}

void MainWindow::open(const QString& file) {
    const OpenedFile opened = open_file(file);
    const QString name = QDir::toNativeSeparators(file);
    switch (opened.kind) {
        case OpenedKind::ROM:
            header_panel_->show_header(opened.header);
            remember_file(settings_, FileKind::ROM, file);
            show_outcome(Tone::NEUTRAL,
                         tr("%1 is a ROM image: Verify or Program take it.").arg(name));
            return;
        case OpenedKind::CAMERA_SAVE:
            remember_file(settings_, FileKind::SAVE, file);
            if (album_->load(file)) {
                show_page(album_);
                show_outcome(Tone::NEUTRAL, tr("%1 is a camera's save.").arg(name));
                return;
            }
            [[fallthrough]];
        case OpenedKind::SAVE:
            remember_file(settings_, FileKind::SAVE, file);
            show_outcome(Tone::NEUTRAL,
                         tr("%1 is a save: Restore save or Compare save take it.").arg(name));
            return;
        case OpenedKind::UNKNOWN:
            break;
    }
    show_outcome(Tone::FAILURE, tr("%1 cannot be opened: %2").arg(name, opened.error));
}

void MainWindow::show_outcome(const Outcome& outcome) {
    outcome_tone_ = outcome.tone;
    outcome_->setText(outcome.text);
    outcome_->setToolTip(outcome.text);
    QFont bold = outcome_->font();
    bold.setBold(true);
    outcome_->setFont(bold);
    if (!outcome.text.isEmpty()) append_text(log_, ("# " + outcome.text + "\n").toLocal8Bit());
    paint_outcomes();
}

// The outcome's colour follows the palette, so that a theme change repaints it.
void MainWindow::paint_outcomes() {
    const std::pair<QLabel*, Tone> labels[] = {{outcome_, outcome_tone_},
                                               {verdict_, verdict_tone_}};
    for (const auto& [label, tone] : labels) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, tone_colour(tone, palette()));
        label->setPalette(p);
    }
}

}  // namespace vorpelt::gui
