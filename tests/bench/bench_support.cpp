// SPDX-License-Identifier: MIT
#include "tests/bench/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

ProcessFigures run_process(const std::string& program, const std::vector<std::string>& args,
                           const std::string& cwd) {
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
        throw std::runtime_error("cannot start " + program);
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

void measure(benchmark::State& state, const std::string& program,
             const std::vector<std::string>& args, const std::string& cwd) {
    long peak_kb = 0;
    for ([[maybe_unused]] auto _ : state) {
        const ProcessFigures figures = run_process(program, args, cwd);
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
