// SPDX-License-Identifier: MIT
// How a real run ends when the system stops it early: signals in the middle of a save,
// standard output closed, full or gone, a terminal for the line test's keys. Each case is
// vorpelt-sim as a child process, so that what the kernel does is what the test sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/scenario/flash_scenario.h"
#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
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
            execl(SIM.c_str(), SIM.c_str(), "--rom", "cart.gb", "--trace", "trace.txt", "--", "-s",
                  "keep.gb", static_cast<char*>(nullptr));
            _exit(122);
        }
    }
    ~SaveInProgress() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    SaveInProgress(const SaveInProgress&) = delete;
    SaveInProgress& operator=(const SaveInProgress&) = delete;

    // True once the temporary image holds bytes: the save is under way.
    bool wait_until_writing() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& name : temporaries(dir.path())) {
                struct stat info {};
                if (stat(dir.file(name).c_str(), &info) == 0 && info.st_size > 0) return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    // The raw wait status.
    int stop_with(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }

    TempDir dir;

  private:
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
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    fcntl(master, F_SETFL, O_NONBLOCK);
    // One key per prompt, no line end: a terminal in line mode would never hand them over.
    // A key goes only once a prompt has shown and the program has waited a while, so that
    // it is typed while the program reads, not before.
    const std::string end = "Test complete !";
    std::size_t answered = 0;
    int quiet = 0;
    while (seen.find(end) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        char buffer[512];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
            seen.append(buffer, static_cast<std::size_t>(n));
            quiet = 0;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (++quiet < 5 || seen.size() == answered) continue;
        if (write(master, "#", 1) != 1) break;
        answered = seen.size();
        quiet = 0;
    }
    int status = 0;
    if (seen.find(end) == std::string::npos) kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(master);
    EXPECT_NE(seen.find(end), std::string::npos) << seen;
    EXPECT_EQ(seen.find('#'), std::string::npos) << seen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// What a program showed on a terminal, when each byte came, and how it ended.
struct TimedText {
    std::string text;
    std::vector<double> seconds;  // per byte, since the start
    int status = -1;              // the raw wait status

    double when(const std::string& part) const {
        const std::size_t at = text.find(part);
        return at == std::string::npos ? -1 : seconds[at + part.size() - 1];
    }
};

// Runs vorpelt-sim with args on a terminal of its own; once stop_at has shown, it is sent
// signal.
TimedText run_on_terminal(const std::vector<std::string>& args, const std::string& cwd,
                          const std::string& stop_at = "", int signal = 0) {
    TimedText seen;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return seen;
    const std::string slave_name = ptsname(master);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int slave = open(slave_name.c_str(), O_RDWR);
        if (slave < 0 || chdir(cwd.c_str()) != 0) _exit(120);
        for (int fd = 0; fd <= 2; ++fd)
            dup2(slave, fd);
        std::vector<const char*> argv{SIM.c_str()};
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        execv(SIM.c_str(), const_cast<char* const*>(argv.data()));
        _exit(121);
    }
    char buffer[4096];
    // The terminal's reads end with an error once the program has ended.
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
        const std::chrono::duration<double> now = std::chrono::steady_clock::now() - start;
        seen.text.append(buffer, static_cast<std::size_t>(n));
        seen.seconds.resize(seen.text.size(), now.count());
        if (signal != 0 && seen.text.find(stop_at) != std::string::npos) {
            kill(child, signal);
            signal = 0;
        }
    }
    waitpid(child, &seen.status, 0);
    close(master);
    return seen;
}

// Progress without a line end (the erase's line before its outcome, the bank counter)
// reaches a terminal as it is printed, not all at once when the run ends.
TEST(RunEnd, ProgressShowsOnATerminalAsItIsPrinted) {
    TempDir dir;
    write_bytes(dir.file("game.gb"), flash_test_rom(4, 24));
    const TimedText shown =
        run_on_terminal({"--flash", "AM29F040", "--", "-p", "game.gb"}, dir.path());
    ASSERT_NE(shown.text.find("524288 bytes programmed"), std::string::npos) << shown.text;
    const double run = shown.seconds.back();
    const double erasing = shown.when("Erasing GameBoy cartridge...");
    const double erased = shown.when("Erasing GameBoy cartridge...ok");
    const double first_bank = shown.when("\b\b\b  0");
    const double last_bank = shown.when("\b\b\b 31");
    ASSERT_GE(erasing, 0);
    // The simulated erase and walk take wall time in proportion to the whole run.
    EXPECT_GT(erased - erasing, run / 50) << erasing << " " << erased << " of " << run;
    EXPECT_GT(last_bank - first_bank, run / 3) << first_bank << " " << last_bank << " of " << run;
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
        const TimedText shown = run_on_terminal({"--flash", "AM29F040", "--erase-time", "600000",
                                                 "--flash-image", "flash.bin", "--", "-e", "0"},
                                                dir.path(), "Erasing GameBoy cartridge...", signal);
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
    const TimedText shown = run_on_terminal(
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
