// SPDX-License-Identifier: MIT
// The signals that end a run early: every one whose default would end the program (an
// interrupt, a quit, a hang-up, a terminate, a reader that went away, the alarms, the
// user and real-time signals, a CPU-time limit...) but the faults of the program itself.
// The handler only notes the signal; the bus acts on it at its next port access, so that
// the temporary file goes and the interface is left idle, as at any other end of the run.
#pragma once

#include <csignal>

namespace vorpelt {

namespace stop_detail {
// Written by the handler only; read inline, since the bus looks at it on every port access.
extern volatile std::sig_atomic_t noted_signal;
}  // namespace stop_detail

// Installs the handler for each of them, only where the program started with its default
// action. A SIGXFSZ that a write past the file-size limit raised does not stop the run:
// the write fails, and is reported like a full disk.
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
