// SPDX-License-Identifier: MIT
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/build_paths.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

constexpr unsigned NOBODY = 65534;
constexpr unsigned NOGROUP = 65534;

bool root() {
    return geteuid() == 0;
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

unsigned unprivileged_uid() {
    return root() ? NOBODY : geteuid();
}

unsigned unprivileged_gid() {
    return root() ? NOGROUP : getegid();
}

ChildResult as_unprivileged(const std::function<int(std::string& text)>& fn) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_fds[0]);
        if (root() && (setgroups(0, nullptr) != 0 || setresgid(NOGROUP, NOGROUP, NOGROUP) != 0 ||
                       setresuid(NOBODY, NOBODY, NOBODY) != 0)) {
            _exit(250);
        }
        std::string text;
        const int status = fn(text);
        _exit(write_all(pipe_fds[1], text) ? status & 0xFF : 251);
    }
    close(pipe_fds[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        result.text.append(buffer, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int raw = 0;
    waitpid(child, &raw, 0);
    if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    return result;
}

std::string unprivileged_prefix() {
    return root() ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
}

void open_to_unprivileged(const std::string& folder, bool writable) {
    if (chmod(folder.c_str(), writable ? 0777 : 0755) != 0) std::abort();
}

std::string unprivileged_program(const std::string& name) {
    std::string built = binary_dir() + "/" + name;
    if (!root()) return built;
    // One folder for the test process's copies, gone when it ends.
    static const TempDir copies;
    open_to_unprivileged(copies.path(), false);
    std::string copy = copies.file(name);
    namespace fs = std::filesystem;
    if (!fs::exists(copy)) {
        fs::copy_file(built, copy);
        fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    return copy;
}

}  // namespace vorpelt::testing
