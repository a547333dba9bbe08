// SPDX-License-Identifier: MIT
#include "gui/child_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <QProcessEnvironment>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace vorpelt::gui {
namespace {

// In the child between fork and exec: only calls that are safe there.
void reset_signals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) sigaction(signal, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

ChildRun::ChildRun(QObject* parent) : QObject(parent) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process_, &QProcess::readyReadStandardOutput, this,
            [this] { emit text(process_.readAllStandardOutput()); });
    connect(&process_, &QProcess::finished, this, &ChildRun::on_finished);
    connect(&process_, &QProcess::started, this, [this] {
        if (!keys_wanted_) process_.closeWriteChannel();
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        error_ = process_.errorString();
        close_channel();
        emit failed_to_start(error_);
    });
}

ChildRun::~ChildRun() {
    // Whoever listened may be half gone by now.
    disconnect();
    process_.disconnect(this);
    if (running()) {
        cancel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(1000);
    }
    close_channel();
}

bool ChildRun::running() const {
    return process_.state() != QProcess::NotRunning;
}

bool ChildRun::start(const CommandLine& line, const QString& folder, bool keys_wanted) {
    error_.clear();
    if (running()) {
        error_ = tr("a program is still running");
        return false;
    }
    // Both ends are closed on exec; only the child's copy of the writing end is kept
    // open, so that the channel ends when the program does.
    std::array<int, 2> ends{-1, -1};
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = tr("cannot make the progress channel: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const int write_end = ends[1];
    fcntl(write_end, F_SETFL, 0);  // the program's writes wait rather than fail
    channel_fd_ = ends[0];
    lines_ = LineSplitter();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORPELT_PROGRESS_FD", QString::number(write_end));
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(folder);
    process_.setChildProcessModifier([write_end] {
        fcntl(write_end, F_SETFD, 0);
        // A window started with SIGINT ignored (a launcher's "&") must not hand that on:
        // the programs keep an ignored stop signal ignored, and Cancel would do nothing.
        reset_signals();
    });
    process_.setProgram(line.program);
    process_.setArguments(line.arguments);
    keys_wanted_ = keys_wanted;
    // The child is forked by now; whether it runs is told by started() or errorOccurred().
    process_.start(QIODevice::ReadWrite);
    close(write_end);
    if (process_.state() == QProcess::NotRunning) {
        error_ = process_.errorString();
        close_channel();
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(channel_fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ChildRun::read_channel);
    return true;
}

void ChildRun::cancel() {
    const qint64 pid = process_.processId();
    if (pid > 0 && running()) ::kill(static_cast<pid_t>(pid), SIGINT);
}

void ChildRun::send_key() {
    if (running()) process_.write("\n");
}

void ChildRun::read_channel() {
    if (channel_fd_ < 0) return;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(channel_fd_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) close_channel();  // every writer is gone
            break;
        }
        for (const QByteArray& line : lines_.feed(QByteArray(buffer.data(), got))) {
            if (const auto parsed = parse_progress_event(line)) emit progress_event(*parsed);
        }
    }
}

void ChildRun::close_channel() {
    notifier_.reset();
    if (channel_fd_ >= 0) {
        close(channel_fd_);
        channel_fd_ = -1;
    }
}

void ChildRun::on_finished(int exit_code, QProcess::ExitStatus exit_status) {
    emit text(process_.readAllStandardOutput());
    // The program has ended, so what it wrote to the channel is all there.
    read_channel();
    if (const auto last = parse_progress_event(lines_.rest())) emit progress_event(*last);
    close_channel();
    int status = exit_code;
    if (exit_status == QProcess::CrashExit) status = -1;
    emit finished(status);
}

}  // namespace vorpelt::gui
