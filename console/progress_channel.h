// SPDX-License-Identifier: MIT
// The progress channel: facts about a run, one JSON object per line, on a descriptor that
// whoever started the program holds open and names in VORPELT_PROGRESS_FD. Nothing is ever
// opened by name for it, so a program with port privileges writes nowhere its caller could
// not write already. The console's text stays the authority; these are facts about it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace vorpelt {

class ProgressChannel {
  public:
    // The channel the environment names, or nullptr: unset, not a plain decimal number, a
    // standard stream (0-2), or a descriptor that is not open for writing is no channel.
    static std::unique_ptr<ProgressChannel> from_environment();
    static std::unique_ptr<ProgressChannel> from_setting(const char* setting);

    explicit ProgressChannel(int fd);
    ~ProgressChannel();
    ProgressChannel(const ProgressChannel&) = delete;
    ProgressChannel& operator=(const ProgressChannel&) = delete;

    // Any event; "event" must be its first member. The channel never holds the run: what
    // the reader cannot take yet is queued and written as it makes room, and the end waits
    // for it at most END_WAIT (less when a stop signal comes). Once a write fails (the
    // reader went away) or the reader leaves QUEUE_LIMIT untaken, nothing more is written,
    // and the run goes on as if there were no channel.
    void send(const nlohmann::ordered_json& event);

    void start(std::string_view program, std::string_view interface, bool simulated);
    // The start of an operation; file is empty for one without a file. Progress counts
    // from here.
    void phase(std::string_view name, std::string_view file, long total_bytes);
    // A section of the line test waits for its key with the lines low or high; pins is
    // the section's line that names the pins to check.
    void line_test_step(std::string_view step, bool high, std::string_view pins);
    // The walks call bank() as each bank begins and advance() after every page: an event is
    // sent for the first page of each bank, for the last byte, and otherwise at most every
    // PROGRESS_INTERVAL, so that a fast run does not flood its reader. While the reader
    // lags, only the latest progress waits for it.
    void bank(int number) {
        bank_ = number;
        due_ = true;
    }
    void advance(long bytes);
    // The phase ends where it is, short of its total (an image that ended before the size
    // it was taken for): its last progress says so with the total it came to.
    void finish();
    void chip(std::string_view maker, std::string_view device, int maker_code, int device_code);
    // The outcome of an operation: message is the program's own line, or empty where the
    // operation prints none. fatal marks the one that ends the run.
    void result(bool ok, std::string_view message, bool fatal = false);
    // The same with the last line the console printed as the message.
    void result_from_text(bool ok, bool fatal = false) { result(ok, last_line(), fatal); }
    // A line the program puts on standard error about the state it leaves things in.
    void notice(std::string_view message);
    // The last event: written with what is still queued, waiting for the reader at most
    // END_WAIT.
    void end(int status);

    // The console hands every text it prints here, so that a result can quote the line.
    void note_text(std::string_view text);

    static constexpr std::chrono::milliseconds PROGRESS_INTERVAL{20};
    static constexpr std::chrono::seconds END_WAIT{5};
    static constexpr std::size_t QUEUE_LIMIT = 1 << 20;

  private:
    enum class Kind { SOCKET, FILE, STREAM };

    static std::string line_of(const nlohmann::ordered_json& event);
    ssize_t write_now(const char* data, std::size_t size) const;
    void flush();
    void drain();
    void send_progress();
    // The line being printed if it holds more than blanks, else the last one that did;
    // without the blanks around it.
    std::string last_line() const;

    int fd_;
    Kind kind_ = Kind::STREAM;
    bool broken_ = false;
    std::string queued_;           // whole events (and the rest of a begun line) not yet written
    std::string latest_progress_;  // the newest progress not yet written
    long done_ = 0;
    long total_ = 0;
    int bank_ = 0;
    bool due_ = false;
    std::chrono::steady_clock::time_point last_progress_;
    std::string line_;       // the text since the last line feed
    std::string last_text_;  // the last line with more than blanks
};

}  // namespace vorpelt
