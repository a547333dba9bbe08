// SPDX-License-Identifier: MIT
// The one window: where the cartridge is, its header, the operations, the run's
// progress and the program's own text.
#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <map>

#include "gui/album_page.h"
#include "gui/child_run.h"
#include "gui/elided_label.h"
#include "gui/header_panel.h"
#include "gui/line_test_page.h"
#include "gui/outcome.h"
#include "gui/preferences.h"
#include "gui/questions.h"
#include "gui/rate_meter.h"
#include "gui/request.h"
#include "gui/sim_lists.h"
#include "gui/target_panel.h"

class QGroupBox;
class QScrollArea;

namespace vorpelt::gui {

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(Questions& questions, QSettings& settings, QWidget* parent = nullptr);

    TargetPanel* target_panel() const { return target_panel_; }
    HeaderPanel* header_panel() const { return header_panel_; }
    QPushButton* button(Operation operation) const { return buttons_.at(operation); }
    QAction* action(Operation operation) const { return actions_.at(operation); }
    QAction* fold_action() const { return fold_; }
    QPushButton* cancel_button() const { return cancel_; }
    QTabWidget* tabs() const { return tabs_; }
    // The tab that holds page (some pages sit in a scroll area of their own).
    void show_page(QWidget* page);
    QWidget* current_page() const;
    LineTestPage* line_test_page() const { return line_test_; }
    AlbumPage* album_page() const { return album_; }
    QString outcome() const { return outcome_->text(); }
    Tone outcome_tone() const { return outcome_tone_; }
    QLabel* outcome_label() const { return outcome_; }
    QString verdict() const { return verdict_->text(); }
    QString phase() const { return phase_->full_text(); }
    QString log_text() const { return log_->toPlainText(); }
    QString page_text() const { return page_->toPlainText(); }
    bool busy() const { return child_.running() || checking_; }
    Preferences preferences() const { return preferences_; }
    void set_preferences(const Preferences& preferences);
    // A ROM image, a save or a camera's save, as named on the command line.
    void open(const QString& file);

  signals:
    // The run, and the check that follows a ROM save, are over.
    void idle();
    // The program has ended (before the check that follows a ROM save).
    void run_ended(int status);
    void progress_shown(qint64 done, qint64 total);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The window's parts, built in this order.
    QWidget* create_left_column();
    QGroupBox* create_operations();
    QGroupBox* create_run_box();
    QTabWidget* create_tabs();
    void create_menus();
    void connect_run();
    void connect_pages();
    void restore_state();
    void fit_to_screen();

    // A run, from the question to its outcome.
    void ask(Operation operation);
    bool ask_file(Request& r);
    bool ask_details(Request& r);
    void after_header(const Request& request);
    void launch(const Request& request, std::function<void()> then = {});
    void on_event(const ProgressEvent& event);
    void show_progress(const ProgressEvent& event);
    void on_text(const QByteArray& bytes);
    void on_finished(int status);
    void drop_unused_backup(const QString& backup);
    void check_dump(const QString& file);
    void show_outcome(const Outcome& outcome);
    void show_outcome(Tone tone, const QString& text) { show_outcome(Outcome{tone, text}); }
    void paint_outcomes();
    void flush_log();
    void set_running(bool running);
    void cancel_run();
    QString header_key() const;
    QString start_for(FileKind kind, bool writing) const;

    Questions& questions_;
    QSettings& settings_;
    Preferences preferences_;
    ChildRun child_;
    SimLists sim_lists_;
    TargetPanel* target_panel_ = nullptr;
    HeaderPanel* header_panel_ = nullptr;
    QScrollArea* left_scroll_ = nullptr;
    QAction* fold_ = nullptr;
    std::map<Operation, QPushButton*> buttons_;
    std::map<Operation, QAction*> actions_;
    QProgressBar* progress_ = nullptr;
    ElidedLabel* rate_ = nullptr;
    ElidedLabel* phase_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* outcome_ = nullptr;
    QLabel* verdict_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QPlainTextEdit* page_ = nullptr;
    LineTestPage* line_test_ = nullptr;
    AlbumPage* album_ = nullptr;
    Tone outcome_tone_ = Tone::NEUTRAL;
    Tone verdict_tone_ = Tone::NEUTRAL;

    // The run under way.
    Request request_;
    RunEnd end_;
    std::function<void()> then_;
    QByteArray run_text_;
    QByteArray pending_log_;
    QTimer log_timer_;
    RateMeter meter_;
    QElapsedTimer clock_;
    qint64 last_progress_ms_ = -1;
    bool checking_ = false;
    bool quit_when_done_ = false;
    FileStamp backup_made_;  // the automatic backup as the window created it, empty
    Operation started_by_ = Operation::ANALYSE;
    // A multicartridge's images count as one run on the progress bar.
    qint64 images_total_ = 0;
    qint64 image_offset_ = 0;
    qint64 image_bytes_ = 0;
};

}  // namespace vorpelt::gui
