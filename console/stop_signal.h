// SPDX-License-Identifier: MIT
// The signals that end a run early (an interrupt, a quit, a hang-up, a terminate, a
// reader that went away, an alarm or a user signal: each whose default would end it).
// The handler only notes the signal; the bus acts on it at its next port access, so that
// the temporary file goes and the interface is left idle, as at any other end of the run.
#pragma once

#include <csignal>

namespace vorpelt {

namespace stop_detail {
// Written by the handler only; read inline, since the bus looks at it on every port access.
extern volatile std::sig_atomic_t noted_signal;
}  // namespace stop_detail

// Installs the handler for SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2
// and SIGALRM, each only where the program started with its default action, and ignores
// SIGXFSZ so that a write past a file-size limit fails and is reported like a full disk.
void install_stop_signals();

// The signal noted since the start, 0 for none.
inline int stop_signal() {
    return stop_detail::noted_signal;
}

// The exit status of a run that a signal ended: 128 + the signal, as a shell shows it.
constexpr int signal_status(int signal) {
    return 128 + signal;
}

}  // namespace vorpelt
