// SPDX-License-Identifier: MIT
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace vorpelt::testing {
namespace {

struct User {
    uid_t uid;
    gid_t gid;
};

User unprivileged_user() {
    const passwd* user = getpwnam("nobody");
    if (user == nullptr) throw std::runtime_error("there is no user nobody");
    const group* nogroup = getgrnam("nogroup");
    return {user->pw_uid, nogroup != nullptr ? nogroup->gr_gid : user->pw_gid};
}

}  // namespace

bool running_as_root() {
    return geteuid() == 0;
}

void hand_to_unprivileged(const std::string& path) {
    if (!running_as_root()) return;
    const User user = unprivileged_user();
    if (lchown(path.c_str(), user.uid, user.gid) != 0) throw std::runtime_error("chown " + path);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        const std::string name = entry.path().string();
        if (lchown(name.c_str(), user.uid, user.gid) != 0)
            throw std::runtime_error("chown " + name);
    }
}

std::string as_unprivileged(const std::function<std::string()>& work) {
    if (!running_as_root()) return work();
    const User user = unprivileged_user();
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        close(fds[0]);
        std::string text = "cannot drop root";
        if (setgroups(0, nullptr) == 0 && setresgid(user.gid, user.gid, user.gid) == 0 &&
            setresuid(user.uid, user.uid, user.uid) == 0 && geteuid() != 0) {
            text = work();
        }
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) _exit(2);
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the unprivileged child failed";
    return text;
}

}  // namespace vorpelt::testing
