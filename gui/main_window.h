// SPDX-License-Identifier: MIT
// The one window: where the cartridge is, its header, the operations, the run's
// progress and the program's own text.
#pragma once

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
#include "gui/header_panel.h"
#include "gui/line_test_page.h"
#include "gui/preferences.h"
#include "gui/questions.h"
#include "gui/rate_meter.h"
#include "gui/request.h"
#include "gui/target_panel.h"

namespace vorpelt::gui {

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(Questions& questions, QSettings& settings, QWidget* parent = nullptr);

    TargetPanel* target_panel() const { return target_panel_; }
    HeaderPanel* header_panel() const { return header_panel_; }
    QPushButton* button(Operation operation) const { return buttons_.at(operation); }
    QPushButton* cancel_button() const { return cancel_; }
    QTabWidget* tabs() const { return tabs_; }
    LineTestPage* line_test_page() const { return line_test_; }
    AlbumPage* album_page() const { return album_; }
    QString outcome() const { return outcome_->text(); }
    QString verdict() const { return verdict_->text(); }
    QString log_text() const { return log_->toPlainText(); }
    QString page_text() const { return page_->toPlainText(); }
    bool busy() const { return child_.running() || checking_; }
    Preferences preferences() const { return preferences_; }
    void set_preferences(const Preferences& preferences);

  signals:
    // The run, and the check that follows a ROM save, are over.
    void idle();
    // The program has ended (before the check that follows a ROM save).
    void run_ended(int status);
    void progress_shown(qint64 done, qint64 total);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ask(Operation operation);
    void after_header(const Request& request);
    void launch(const Request& request, std::function<void()> then = {});
    void on_event(const ProgressEvent& event);
    void on_text(const QByteArray& bytes);
    void on_finished(int status);
    void check_dump(const QString& file);
    void show_outcome(const QString& text, const QString& colour);
    void flush_log();
    void set_running(bool running);
    QString backup_path() const;
    void edit_preferences();

    Questions& questions_;
    QSettings& settings_;
    Preferences preferences_;
    ChildRun child_;
    TargetPanel* target_panel_ = nullptr;
    HeaderPanel* header_panel_ = nullptr;
    std::map<Operation, QPushButton*> buttons_;
    QProgressBar* progress_ = nullptr;
    QLabel* rate_ = nullptr;
    QLabel* phase_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* outcome_ = nullptr;
    QLabel* verdict_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QPlainTextEdit* page_ = nullptr;
    LineTestPage* line_test_ = nullptr;
    AlbumPage* album_ = nullptr;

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
};

}  // namespace vorpelt::gui
