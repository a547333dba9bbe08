// SPDX-License-Identifier: MIT
#include "tests/bench/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorpelt::bench {

std::string built(const std::string& program) {
    return std::string(VORPELT_BINARY_DIR) + "/" + program;
}

std::string scratch_folder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(VORPELT_BINARY_DIR) / "bench" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

namespace {

// The file's bytes into the pipe, then its end: the child reads them as they come.
void feed(int pipe, const std::string& piped) {
    std::ifstream in(piped, std::ios::binary);
    std::array<char, 64 * 1024> buffer{};
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        const char* at = buffer.data();
        for (auto left = static_cast<std::size_t>(in.gcount()); left > 0;) {
            const ssize_t wrote = write(pipe, at, left);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) throw std::runtime_error("cannot write the pipe of " + piped);
            at += wrote;
            left -= static_cast<std::size_t>(wrote);
        }
    }
    close(pipe);
}

}  // namespace

ProcessFigures run_process(const std::string& program, const std::vector<std::string>& args,
                           const std::string& cwd, const std::string& piped) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::array<int, 2> pipe_ends{-1, -1};
    if (!piped.empty()) {
        if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], 0);
    }

    // The child's own peak memory comes from the probe: the kernel's maximum resident size
    // of a spawned child starts from its parent's.
    const std::string peak_file = (std::filesystem::path(cwd) / ".peak_kb").string();
    std::filesystem::remove(peak_file);
    std::vector<std::string> variables{std::string("LD_PRELOAD=") + VORPELT_PEAK_PROBE,
                                       "VORPELT_PEAK_FILE=" + peak_file};
    std::vector<char*> envp;
    envp.reserve(variables.size());
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    for (char** variable = environ; *variable != nullptr; ++variable)
        envp.push_back(*variable);
    envp.push_back(nullptr);

    ProcessFigures figures;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        for (const int end : pipe_ends)
            if (end >= 0) close(end);
        throw std::runtime_error("cannot start " + program);
    }
    if (!piped.empty()) {
        close(pipe_ends[0]);
        feed(pipe_ends[1], piped);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    figures.peak_kb = usage.ru_maxrss;
    if (std::ifstream probe(peak_file); probe >> figures.peak_kb)
        std::filesystem::remove(peak_file);
    return figures;
}

std::string instruction_counter() {
    if (std::string(VORPELT_VALGRIND).empty())
        return "none: valgrind is not installed, so no instruction ratios";
    return "callgrind (" VORPELT_VALGRIND "), user-space instructions";
}

uint64_t count_instructions(const std::string& program, const std::vector<std::string>& args,
                            const std::string& cwd, const std::string& inside) {
    if (std::string(VORPELT_VALGRIND).empty()) return 0;
    const std::string log = (std::filesystem::path(cwd) / ".callgrind.log").string();
    std::vector<std::string> line{"--tool=callgrind", "--callgrind-out-file=/dev/null",
                                  "--log-file=" + log};
    if (!inside.empty())
        line.insert(line.end(), {"--collect-atstart=no", "--toggle-collect=" + inside});
    line.push_back(program);
    line.insert(line.end(), args.begin(), args.end());
    const ProcessFigures figures = run_process(VORPELT_VALGRIND, line, cwd);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (figures.status != 0)
        throw std::runtime_error(program + " under callgrind ended with status " +
                                 std::to_string(figures.status) + ":\n" + text);
    // callgrind's closing summary: "==pid== Collected : 123456".
    const std::size_t at = text.rfind("Collected :");
    if (at == std::string::npos) throw std::runtime_error("no count in " + log);
    uint64_t collected = 0;
    if (!(std::istringstream(text.substr(at + 11)) >> collected))
        throw std::runtime_error("no count in " + log);
    return collected;
}

void measure(benchmark::State& state, const std::string& program,
             const std::vector<std::string>& args, const std::string& cwd,
             const std::string& piped) {
    long peak_kb = 0;
    for ([[maybe_unused]] auto _ : state) {
        const ProcessFigures figures = run_process(program, args, cwd, piped);
        if (figures.status != 0) {
            state.SkipWithError("the program did not end with status 0");
            return;
        }
        state.SetIterationTime(figures.seconds);
        peak_kb = std::max(peak_kb, figures.peak_kb);
    }
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
}

}  // namespace vorpelt::bench
