// SPDX-License-Identifier: MIT
#include "console/progress_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "console/stop_signal.h"

namespace vorpelt {
namespace {

// A plain decimal number, nothing before or after it; -1 otherwise.
int parse_descriptor(const char* text) {
    if (text == nullptr || *text == '\0') return -1;
    long value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return -1;
        value = value * 10 + (*c - '0');
        if (value > INT_MAX) return -1;
    }
    return static_cast<int>(value);
}

bool open_for_writing(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the run as a
// signal does. It is held back for the write, and taken away again if the write raised
// it, so that only EPIPE is left to see. One raised elsewhere meanwhile stays pending.
ssize_t write_without_sigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipe_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t old_mask;
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old_mask);
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !was_pending) {
        const timespec no_wait{};
        while (sigtimedwait(&pipe_set, nullptr, &no_wait) == -1 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    errno = error;
    return written;
}

bool would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Waits until fd takes bytes, at most until deadline; false at once when a stop signal
// has come or comes meanwhile. The signals are held back between the look and the wait,
// so that one arriving just then still cuts the wait short.
bool wait_writable(int fd, std::chrono::steady_clock::time_point deadline) {
    sigset_t all;
    sigfillset(&all);
    sigset_t old_mask;
    pthread_sigmask(SIG_BLOCK, &all, &old_mask);
    bool ready = false;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (stop_signal() == 0 && left > std::chrono::steady_clock::duration::zero()) {
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
        const timespec wait{static_cast<time_t>(nanoseconds.count() / 1000000000),
                            static_cast<long>(nanoseconds.count() % 1000000000)};
        pollfd writable{fd, POLLOUT, 0};
        ready = ppoll(&writable, 1, &wait, &old_mask) > 0;
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return ready;
}

// The program's names and prompts end in their line feeds; an event holds the text alone.
void trim_line_feeds(std::string_view& text) {
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
}

}  // namespace

std::unique_ptr<ProgressChannel> ProgressChannel::from_environment() {
    // Not secure_getenv: a program installed setuid must still report to the window that
    // started it, and the descriptor is one its caller holds already.
    return from_setting(std::getenv("VORPELT_PROGRESS_FD"));
}

std::unique_ptr<ProgressChannel> ProgressChannel::from_setting(const char* setting) {
    const int fd = parse_descriptor(setting);
    // The standard streams carry the program's own text: events there would change it.
    if (fd <= 2 || !open_for_writing(fd)) return nullptr;
    return std::make_unique<ProgressChannel>(fd);
}

ProgressChannel::ProgressChannel(int fd) : fd_(fd) {
    struct stat info {};
    if (fstat(fd, &info) == 0) {
        if (S_ISSOCK(info.st_mode)) kind_ = Kind::SOCKET;
        if (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode)) kind_ = Kind::FILE;
    }
}

ProgressChannel::~ProgressChannel() {
    flush();
}

std::string ProgressChannel::line_of(const nlohmann::ordered_json& event) {
    // Invalid UTF-8 (a title's stray bytes) is replaced, never a reason to stop.
    std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';
    return line;
}

// The descriptor is the caller's, shared with whoever else holds it: its file status
// (O_NONBLOCK) is left as it is. A socket is asked not to wait on each send; a pipe or a
// device is written only when poll says it has room, at most PIPE_BUF bytes at a time,
// which a pipe with room takes whole without waiting. A file on a disk never waits for
// a reader. 0 when nothing could go now, -1 when the channel is broken.
ssize_t ProgressChannel::write_now(const char* data, std::size_t size) const {
    ssize_t written = -1;
    if (kind_ == Kind::SOCKET) {
        written = ::send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    } else if (kind_ == Kind::FILE || (fcntl(fd_, F_GETFL) & O_NONBLOCK) != 0) {
        written = write_without_sigpipe(fd_, data, size);
    } else {
        pollfd room{fd_, POLLOUT, 0};
        if (poll(&room, 1, 0) <= 0) return 0;
        written = write_without_sigpipe(fd_, data, std::min<std::size_t>(size, PIPE_BUF));
    }
    if (written < 0 && would_block(errno)) return 0;
    return written < 0 ? -1 : written;
}

// What is queued goes first, whole lines only; then the latest progress, which waits for
// nobody: while the reader lags it is only ever replaced by a newer one.
void ProgressChannel::flush() {
    while (!broken_ && !queued_.empty()) {
        const ssize_t written = write_now(queued_.data(), queued_.size());
        if (written < 0) broken_ = true;
        if (written <= 0) return;
        queued_.erase(0, static_cast<std::size_t>(written));
    }
    if (broken_ || latest_progress_.empty()) return;
    const ssize_t written = write_now(latest_progress_.data(), latest_progress_.size());
    if (written < 0) broken_ = true;
    if (written <= 0) return;
    // Once a line has begun, the rest of it must follow before anything else.
    queued_ = latest_progress_.substr(static_cast<std::size_t>(written));
    latest_progress_.clear();
    flush();
}

void ProgressChannel::send(const nlohmann::ordered_json& event) {
    if (broken_) return;
    // Every event but progress is kept until it is written, after the progress before it.
    queued_ += std::exchange(latest_progress_, {});
    queued_ += line_of(event);
    // A reader that takes nothing for this long is taken for gone.
    if (queued_.size() > QUEUE_LIMIT) {
        broken_ = true;
        return;
    }
    flush();
}

void ProgressChannel::drain() {
    const auto deadline = std::chrono::steady_clock::now() + END_WAIT;
    for (flush(); !broken_ && !(queued_.empty() && latest_progress_.empty()); flush()) {
        if (!wait_writable(fd_, deadline)) return;
    }
}

void ProgressChannel::start(std::string_view program, std::string_view interface, bool simulated) {
    send({{"event", "start"},
          {"program", program},
          {"interface", interface},
          {"version", VORPELT_VERSION},
          {"simulated", simulated}});
}

void ProgressChannel::phase(std::string_view name, std::string_view file, long total_bytes) {
    nlohmann::ordered_json event{{"event", "phase"}, {"phase", name}};
    if (!file.empty()) event["file"] = file;
    if (total_bytes > 0) event["total"] = total_bytes;
    send(event);
    done_ = 0;
    total_ = total_bytes;
    bank_ = 0;
    due_ = false;
}

void ProgressChannel::line_test_step(std::string_view step, bool high, std::string_view pins) {
    trim_line_feeds(pins);
    send({{"event", "phase"},
          {"phase", "line-test"},
          {"step", step},
          {"lines", high ? "high" : "low"},
          {"pins", pins}});
}

void ProgressChannel::advance(long bytes) {
    done_ += bytes;
    const auto now = std::chrono::steady_clock::now();
    if (due_ || (total_ > 0 && done_ >= total_) || now - last_progress_ >= PROGRESS_INTERVAL) {
        last_progress_ = now;
        due_ = false;
        send_progress();
    }
}

void ProgressChannel::finish() {
    if (done_ == total_) return;
    total_ = done_;
    send_progress();
}

void ProgressChannel::send_progress() {
    if (broken_) return;
    latest_progress_ =
        line_of({{"event", "progress"}, {"done", done_}, {"total", total_}, {"bank", bank_}});
    flush();
}

void ProgressChannel::chip(std::string_view maker, std::string_view device, int maker_code,
                           int device_code) {
    trim_line_feeds(maker);
    trim_line_feeds(device);
    send({{"event", "chip"},
          {"maker", maker},
          {"device", device},
          {"maker_code", maker_code},
          {"device_code", device_code}});
}

void ProgressChannel::result(bool ok, std::string_view message, bool fatal) {
    send({{"event", "result"}, {"ok", ok}, {"message", message}, {"fatal", fatal}});
}

void ProgressChannel::notice(std::string_view message) {
    send({{"event", "notice"}, {"message", message}});
}

void ProgressChannel::end(int status) {
    send({{"event", "end"}, {"status", status}});
    drain();
}

void ProgressChannel::note_text(std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\n':
                if (line_.find_first_not_of(' ') != std::string::npos) last_text_ = line_;
                line_.clear();
                break;
            case '\b':
                // The programming counter overwrites itself in place.
                if (!line_.empty()) line_.pop_back();
                break;
            default:
                line_ += c;
        }
    }
}

std::string ProgressChannel::last_line() const {
    const std::string& line =
        line_.find_first_not_of(' ') != std::string::npos ? line_ : last_text_;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

}  // namespace vorpelt
