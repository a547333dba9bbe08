// SPDX-License-Identifier: MIT
// One program run as a child process: its text as it comes, its progress channel as
// events, Cancel as the SIGINT a user's Ctrl+C would send.
#pragma once

#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <memory>

#include "gui/progress_event.h"
#include "gui/run_target.h"

namespace vorpelt::gui {

class ChildRun : public QObject {
    Q_OBJECT

  public:
    explicit ChildRun(QObject* parent = nullptr);
    ~ChildRun() override;
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // False, with the reason in error(), when the program could not be started at once;
    // one that cannot be run is told later by failed_to_start(). keys_wanted keeps the
    // program's standard input open for send_key().
    bool start(const CommandLine& line, const QString& folder, bool keys_wanted);
    QString error() const { return error_; }
    bool running() const;
    void cancel();
    void send_key();

  signals:
    void text(const QByteArray& bytes);
    void progress_event(const vorpelt::gui::ProgressEvent& event);
    // status is the exit status, or -1 where a signal ended the program.
    void finished(int status);
    void failed_to_start(const QString& reason);

  private:
    void read_channel();
    void close_channel();
    void on_finished(int exit_code, QProcess::ExitStatus exit_status);

    QProcess process_;
    int channel_fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    LineSplitter lines_;
    QString error_;
    bool keys_wanted_ = false;
};

}  // namespace vorpelt::gui
