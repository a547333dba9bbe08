// SPDX-License-Identifier: MIT
// How a real run ends when the system stops it early: signals in the middle of a save,
// standard output closed, full or gone, a terminal for the line test's keys. Each case is
// vorpelt-sim as a child process, so that what the kernel does is what the test sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/scenario/flash_scenario.h"
#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/sim_hold.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

const std::string SIM = binary_dir() + "/vorpelt-sim";
// The first wiring's idle sequence: data 0, then a pulse on control 1 clears the enable
// latch.
const std::string LPT_IDLE = "W 0378 00\nW 037A 01\nW 037A 00\n";
const std::vector<uint8_t> OLD{'o', 'l', 'd', ' ', 's', 'a', 'v', 'e'};

std::string text_of(const std::string& name) {
    const std::vector<uint8_t> bytes = read_bytes(name);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> temporaries(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".vorpelt-", 0) == 0) found.push_back(name);
    }
    return found;
}

// A save of a 256 KB cartridge over keep.gb, with its port trace, started as a child
// whose caller ignores the signals named.
class SaveInProgress {
  public:
    explicit SaveInProgress(std::initializer_list<int> ignored = {}) {
        write_bytes(
            dir.file("cart.gb"),
            sim::make_rom({.title = "SIGNALS", .cart_type = 0x19, .rom_code = 3, .seed = 8}));
        write_bytes(dir.file("keep.gb"), OLD);
        pid_ = fork();
        if (pid_ == 0) {
            for (const int signal : ignored)
                std::signal(signal, SIG_IGN);
            if (chdir(dir.path().c_str()) != 0) _exit(120);
            const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(121);
            hold_.give_to_child();
            execl(SIM.c_str(), SIM.c_str(), "--rom", "cart.gb", "--trace", "trace.txt", "--", "-s",
                  "keep.gb", static_cast<char*>(nullptr));
            _exit(122);
        }
        hold_.keep_own_ends();
    }
    ~SaveInProgress() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    SaveInProgress(const SaveInProgress&) = delete;
    SaveInProgress& operator=(const SaveInProgress&) = delete;

    // True once the temporary image holds bytes: the save is under way, and the machine
    // stays held until stop_with.
    bool wait_until_writing() {
        const bool writing = hold_.run_until([this] {
            return std::ranges::any_of(temporaries(dir.path()), [this](const std::string& name) {
                struct stat info {};
                return stat(dir.file(name).c_str(), &info) == 0 && info.st_size > 0;
            });
        });
        if (!writing) {
            waitpid(pid_, nullptr, 0);
            ended_ = true;
        }
        return writing;
    }
    // The raw wait status.
    int stop_with(int signal) {
        kill(pid_, signal);
        hold_.run_on(0);
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }

    TempDir dir;

  private:
    SimHold hold_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

// Every signal whose default would end the program, the rarer ones (a CPU-time limit, a
// file-size limit sent from outside, the profiling timers, the real-time signals) too.
TEST(RunEnd, ASignalInTheMiddleOfASaveKeepsTheOldFileAndLeavesTheInterfaceIdle) {
    for (const int signal :
         {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ,
          SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
        SCOPED_TRACE(strsignal(signal));
        SaveInProgress save;
        ASSERT_TRUE(save.wait_until_writing());
        const int status = save.stop_with(signal);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(read_bytes(save.dir.file("keep.gb")), OLD);
        EXPECT_TRUE(temporaries(save.dir.path()).empty());
        const std::string trace = text_of(save.dir.file("trace.txt"));
        ASSERT_GE(trace.size(), LPT_IDLE.size());
        EXPECT_EQ(trace.substr(trace.size() - LPT_IDLE.size()), LPT_IDLE);
        // The run stopped inside the walk: it never got to its checksum line.
        EXPECT_EQ(text_of(save.dir.file("out.txt")).find("Checksum"), std::string::npos);
    }
}

// nohup, a shell's trap '' or a service manager: what the caller ignores, the run does.
TEST(RunEnd, ASignalIgnoredAtTheStartStaysIgnored) {
    for (const int signal : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        SaveInProgress save({SIGHUP, SIGINT});
        ASSERT_TRUE(save.wait_until_writing());
        const int status = save.stop_with(signal);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(read_bytes(save.dir.file("keep.gb")) == read_bytes(save.dir.file("cart.gb")));
        EXPECT_TRUE(temporaries(save.dir.path()).empty());
    }
}

// A 4 MB cartridge: its save prints far more than one buffer of text.
void write_large_cart(const TempDir& dir) {
    write_bytes(dir.file("cart.gb"),
                sim::make_rom({.title = "LARGE", .cart_type = 0x19, .rom_code = 7, .seed = 9}));
    write_bytes(dir.file("keep.gb"), OLD);
}

TEST(RunEnd, AReaderThatGoesAwayEndsTheSaveAsSigpipe) {
    TempDir dir;
    write_large_cart(dir);
    const CommandResult run =
        run_command("cd " + shell_quote(dir.path()) + " && { " + shell_quote(SIM) +
                    " --rom cart.gb -- -s keep.gb 2>err.txt; echo $? >status.txt; } | head -c 100");
    EXPECT_EQ(run.out.size(), 100u);
    EXPECT_EQ(text_of(dir.file("status.txt")), std::to_string(128 + SIGPIPE) + "\n");
    EXPECT_EQ(text_of(dir.file("err.txt")), "Error writing standard output\n");
    EXPECT_EQ(read_bytes(dir.file("keep.gb")), OLD);
    EXPECT_TRUE(temporaries(dir.path()).empty());
}

TEST(RunEnd, AFullStandardOutputIsReportedAndNeverASuccess) {
    TempDir dir;
    write_large_cart(dir);
    for (const char* options : {"-a", "-s keep.gb"}) {
        SCOPED_TRACE(options);
        const CommandResult run =
            run_command("cd " + shell_quote(dir.path()) + " && " + shell_quote(SIM) +
                        " --rom cart.gb -- " + options + " >/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "Error writing standard output\n");
        EXPECT_TRUE(temporaries(dir.path()).empty());
    }
}

// A closed standard output is a failed one from the start: reported, never a success,
// and the run ends before its first file, whatever amount of text it would have printed.
TEST(RunEnd, AClosedStandardOutputIsReportedAndNoFileIsWritten) {
    TempDir dir;
    write_bytes(
        dir.file("cart.gb"),
        sim::make_rom({.title = "CLOSED", .cart_type = 0x03, .rom_code = 1, .ram_code = 2}));
    struct Case {
        const char* closing;
        const char* err;
    };
    for (const Case& c :
         {Case{">&-", "Error writing standard output\n"}, Case{"<&- >&- 2>&-", ""}}) {
        SCOPED_TRACE(c.closing);
        const CommandResult run =
            run_command("cd " + shell_quote(dir.path()) + " && " + shell_quote(SIM) +
                        " --rom cart.gb -- -s game -b game " + c.closing);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(dir.file("game.gb")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("game.sav")));
        EXPECT_TRUE(temporaries(dir.path()).empty());
    }
}

// The line test on a terminal: its keys are taken one at a time, and none is echoed.
TEST(RunEnd, TheLineTestTakesSingleKeysWithoutEchoOnATerminal) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave_name = ptsname(master);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int slave = open(slave_name.c_str(), O_RDWR);
        if (slave < 0) _exit(120);
        for (int fd = 0; fd <= 2; ++fd)
            dup2(slave, fd);
        execl(SIM.c_str(), SIM.c_str(), "--", "-t", static_cast<char*>(nullptr));
        _exit(121);
    }
    // The test's own look at the terminal's modes, which the program changes.
    const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string seen;
    // All the program has written so far (a read of the terminal takes what is under way).
    const auto drain = [&] {
        char buffer[512];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
            seen.append(buffer, static_cast<std::size_t>(n));
    };
    const auto key_mode = [&] {
        termios modes{};
        return tcgetattr(slave, &modes) == 0 && (modes.c_lflag & (ICANON | ECHO)) == 0;
    };
    // One key per prompt, no line end: a terminal in line mode would never hand them over.
    // The program enters its key mode (no line mode, no echo) only to read a key, after
    // its text so far, and leaves it before it prints again: a key goes once new text has
    // shown since the last one and the terminal is in that mode, so that it is typed while
    // the program reads.
    const std::string end = "Test complete !";
    std::size_t answered = 0;
    pollfd ready{master, POLLIN, 0};
    // Only a guard against a program that hangs: a passing run never waits it out.
    while (seen.find(end) == std::string::npos && poll(&ready, 1, 60000) > 0) {
        drain();
        if ((ready.revents & POLLIN) == 0 || seen.find(end) != std::string::npos) break;
        while (seen.size() != answered && !key_mode() && poll(&ready, 1, 1) == 0) {
        }
        if (seen.size() == answered || !key_mode()) continue;
        drain();
        answered = seen.size();
        if (write(master, "#", 1) != 1) break;
    }
    close(slave);
    int status = 0;
    if (seen.find(end) == std::string::npos) kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(master);
    EXPECT_NE(seen.find(end), std::string::npos) << seen;
    EXPECT_EQ(seen.find('#'), std::string::npos) << seen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// What a program showed on a terminal: at each stop of the machine (with a hold), and in
// the end, and how it ended.
struct TerminalRun {
    std::vector<std::string> at_stops;
    std::string text;
    int status = -1;  // the raw wait status

    // Whether some stop found shown on the terminal but not yet later.
    bool seen_before(const std::string& shown, const std::string& later) const {
        return std::any_of(at_stops.begin(), at_stops.end(), [&](const std::string& at) {
            return at.find(shown) != std::string::npos && at.find(later) == std::string::npos;
        });
    }
};

// At a stop: the text shown so far; sends the program a signal, or not, and says how many
// accesses the machine runs to its next stop (0: to the end).
using AtStop = std::function<uint64_t(const std::string& shown, pid_t child)>;

// Runs vorpelt-sim with args on a terminal of its own, held at its stops when at_stop is
// given.
TerminalRun run_on_terminal(const std::vector<std::string>& args, const std::string& cwd,
                            const AtStop& at_stop = nullptr) {
    TerminalRun seen;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return seen;
    const std::string slave_name = ptsname(master);
    std::optional<SimHold> hold;
    if (at_stop) hold.emplace();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int slave = open(slave_name.c_str(), O_RDWR);
        if (slave < 0 || chdir(cwd.c_str()) != 0) _exit(120);
        for (int fd = 0; fd <= 2; ++fd)
            dup2(slave, fd);
        if (hold) hold->give_to_child();
        std::vector<const char*> argv{SIM.c_str()};
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        execv(SIM.c_str(), const_cast<char* const*>(argv.data()));
        _exit(121);
    }
    if (hold) hold->keep_own_ends();
    // The terminal's reads end with an error once the program has ended; at a stop, a read
    // takes all it wrote before.
    fcntl(master, F_SETFL, O_NONBLOCK);
    const auto take = [&](bool to_the_end) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                seen.text.append(buffer, static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EAGAIN && to_the_end) {
                pollfd ready{master, POLLIN, 0};
                poll(&ready, 1, -1);
            } else {
                return;
            }
        }
    };
    // The program's text is read as it comes, so that it never waits for the terminal.
    while (hold && hold->stopped(master, [&] { take(false); })) {
        take(false);
        seen.at_stops.push_back(seen.text);
        hold->run_on(at_stop(seen.text, child));
    }
    take(true);
    waitpid(child, &seen.status, 0);
    close(master);
    return seen;
}

// Progress without a line end (the erase's line before its outcome, the bank counter)
// reaches a terminal as it is printed, not all at once when the run ends: the machine is
// held at each stop while the test looks.
TEST(RunEnd, ProgressShowsOnATerminalAsItIsPrinted) {
    TempDir dir;
    write_bytes(dir.file("game.gb"), flash_test_rom(4, 24));
    const TerminalRun shown =
        run_on_terminal({"--flash", "AM29F040", "--", "-p", "game.gb"}, dir.path(),
                        [](const std::string&, pid_t) { return SimHold::STEP; });
    ASSERT_TRUE(WIFEXITED(shown.status) && WEXITSTATUS(shown.status) == 0) << shown.text;
    ASSERT_NE(shown.text.find("524288 bytes programmed"), std::string::npos) << shown.text;
    EXPECT_TRUE(
        shown.seen_before("Erasing GameBoy cartridge...", "Erasing GameBoy cartridge...ok"));
    EXPECT_TRUE(shown.seen_before("\b\b\b  0", "\b\b\b 31"));
}

const char* const FLASH_UNFINISHED =
    "The cartridge is now erased or partly programmed: program it again\n";

// A terminal ends its lines with CR LF.
std::string on_terminal(std::string line) {
    line.insert(line.size() - 1, "\r");
    return line;
}

// A chip erase stopped by a signal (a terminate, a CPU-time limit): the chip finishes it on
// its own, the flash image says so, and the user is told that the cartridge no longer
// holds its game.
TEST(RunEnd, AnEraseStoppedHalfWayIsFinishedAndTheUserTold) {
    for (const int signal : {SIGTERM, SIGXCPU}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        const std::vector<uint8_t> programmed(512 * 1024, 0x00);
        write_bytes(dir.file("flash.bin"), programmed);
        const TerminalRun shown =
            run_on_terminal({"--flash", "AM29F040", "--erase-time", "600000", "--flash-image",
                             "flash.bin", "--", "-e", "0"},
                            dir.path(), [signal](const std::string& text, pid_t child) {
                                if (text.find("Erasing GameBoy cartridge...") == std::string::npos)
                                    return SimHold::STEP;
                                kill(child, signal);
                                return uint64_t{0};
                            });
        ASSERT_TRUE(WIFEXITED(shown.status)) << shown.text;
        EXPECT_EQ(WEXITSTATUS(shown.status), 128 + signal);
        // The note starts a line of its own, not at the end of the unfinished erase line.
        EXPECT_TRUE(shown.text.ends_with("Erasing GameBoy cartridge...\r\n" +
                                         on_terminal(FLASH_UNFINISHED)))
            << shown.text;
        EXPECT_TRUE(read_bytes(dir.file("flash.bin")) ==
                    std::vector<uint8_t>(programmed.size(), 0xFF));
    }
}

// A line that ended already gets no empty line after it.
TEST(RunEnd, TheNoteAfterAFinishedLineFollowsItDirectly) {
    TempDir dir;
    const TerminalRun shown = run_on_terminal(
        {"--flash", "AM29F040", "--fault", "erase-fail", "--", "-e", "0"}, dir.path());
    EXPECT_TRUE(shown.text.ends_with("Erasing GameBoy cartridge..." +
                                     on_terminal("Cartridge erase failed!\n") +
                                     on_terminal(FLASH_UNFINISHED)))
        << shown.text;
}

// Only a run that ended after an erase began, and before its option finished, says so.
TEST(RunEnd, AProgrammingRunThatFailsSaysTheCartridgeIsErased) {
    struct Case {
        const char* run;
        int status;
        bool unfinished;
    };
    const Case cases[] = {
        {"--fault erase-fail -- -p game.gb", 1, true},
        {"--fault stuck-byte:4000 -- -p game.gb", 1, true},
        {"--fault erase-fail -- -e 0", 1, true},
        {"-- -p game.gb", 0, false},
        {"-- -e 0", 0, false},
        {"-- -p missing.gb", 1, false},  // refused before the erase
    };
    TempDir dir;
    write_bytes(dir.file("game.gb"), flash_test_rom(1, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        const CommandResult run = run_command("cd " + shell_quote(dir.path()) + " && " +
                                              shell_quote(SIM) + " --flash AM29F040 " + c.run);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.unfinished ? FLASH_UNFINISHED : "");
    }
}

// The image and the program's own text in one file would spoil both: a target that is
// the same file as standard output is refused before the cartridge is read. /dev/null
// mixes nothing and stays allowed.
TEST(RunEnd, ASaveIntoTheProgramsOwnStandardOutputIsRefused) {
    TempDir dir;
    write_large_cart(dir);
    ASSERT_EQ(symlink("out.bin", dir.file("link.gb").c_str()), 0);
    for (const char* target : {"link.gb", "out.bin"}) {
        SCOPED_TRACE(target);
        const CommandResult run =
            run_command("cd " + shell_quote(dir.path()) + " && " + shell_quote(SIM) +
                        " --rom cart.gb -- -s " + target + " >out.bin");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(text_of(dir.file("out.bin")),
                  "\nError opening file " + std::string(target) + "\n");
    }
    EXPECT_EQ(run_command(shell_quote(SIM) + " --rom " + shell_quote(dir.file("cart.gb")) +
                          " -- -s /dev/null >/dev/null")
                  .status,
              0);
}

}  // namespace
}  // namespace vorpelt::testing
