// SPDX-License-Identifier: MIT
#include "console/progress_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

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
bool write_all(int fd, const std::string& text) {
    sigset_t pipe_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t old_mask;
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old_mask);
    std::size_t written = 0;
    bool ok = true;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A reader that asked for a non-blocking pipe still gets every line.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (!ok && errno == EPIPE && !was_pending) {
        const timespec no_wait{};
        while (sigtimedwait(&pipe_set, nullptr, &no_wait) == -1 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return ok;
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

void ProgressChannel::send(const nlohmann::ordered_json& event) {
    if (broken_) return;
    // Invalid UTF-8 (a title's stray bytes) is replaced, never a reason to stop.
    std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';
    if (!write_all(fd_, line)) broken_ = true;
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
    send({{"event", "progress"}, {"done", done_}, {"total", total_}, {"bank", bank_}});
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
}

void ProgressChannel::note_text(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
            case '\n':
                if (line_.find_first_not_of(' ') != std::string::npos) last_text_ = line_;
                line_.clear();
                break;
            case '\b':
                // The programming counter overwrites itself in place.
                if (!line_.empty()) line_.pop_back();
                break;
            default:
                line_ += *c;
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
