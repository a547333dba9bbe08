// SPDX-License-Identifier: MIT
#include "tests/support/sim_hold.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace vorpelt::testing {

SimHold::SimHold() {
    if (pipe2(go_, O_CLOEXEC) != 0 || pipe2(stop_, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2");
}

SimHold::~SimHold() {
    for (const int fd : {go_[0], go_[1], stop_[0], stop_[1]}) {
        if (fd >= 0) close(fd);
    }
}

std::string SimHold::setting(int in, int out) {
    return std::to_string(in) + "," + std::to_string(out);
}

void SimHold::give_to_child() const {
    fcntl(go_[0], F_SETFD, 0);
    fcntl(stop_[1], F_SETFD, 0);
    setenv("VORPELT_SIM_HOLD", setting(go_[0], stop_[1]).c_str(), 1);
}

// The test keeps a reader of its answers: one to a machine that has ended raises no
// SIGPIPE.
void SimHold::keep_own_ends() {
    close(stop_[1]);
    stop_[1] = -1;
}

bool SimHold::stopped(int other, const std::function<void()>& on_other) const {
    pollfd ready[2] = {{stop_[0], POLLIN, 0}, {other, POLLIN, 0}};
    for (;;) {
        if (poll(ready, other >= 0 ? 2 : 1, -1) < 0) continue;
        if ((ready[1].revents & (POLLIN | POLLHUP)) != 0) on_other();
        if (ready[0].revents != 0) {
            char stopped = 0;
            return read(stop_[0], &stopped, 1) == 1;
        }
    }
}

void SimHold::run_on(uint64_t steps) const {
    const std::string line = std::to_string(steps) + "\n";
    if (write(go_[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("cannot answer the machine");
}

bool SimHold::run_until(const std::function<bool()>& done) const {
    while (stopped()) {
        if (done()) return true;
        run_on(STEP);
    }
    return false;
}

}  // namespace vorpelt::testing
