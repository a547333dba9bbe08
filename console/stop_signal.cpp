// SPDX-License-Identifier: MIT
#include "console/stop_signal.h"

#include <csignal>
#include <initializer_list>

namespace vorpelt {

// The one value a signal handler may safely write; nothing else is global.
volatile std::sig_atomic_t stop_detail::noted_signal = 0;

namespace {

extern "C" void note_signal(int signal) {
    if (stop_detail::noted_signal == 0) stop_detail::noted_signal = signal;
}

}  // namespace

void install_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting for a key returns, so the run reaches its next port
    // access and ends there.
    action.sa_flags = 0;
    for (const int signal :
         {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
        // A signal the caller ignores (nohup, a shell's trap '', a service manager) stays
        // ignored: the run is not the caller's to end by it.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
            sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace vorpelt
