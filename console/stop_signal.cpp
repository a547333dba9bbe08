// SPDX-License-Identifier: MIT
#include "console/stop_signal.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace vorpelt {

// The one value a signal handler may safely write; nothing else is global.
volatile std::sig_atomic_t stop_detail::noted_signal = 0;

namespace {

// Every signal whose default action ends the process, but those that report a fault of
// the program itself (SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV): a handler that
// returns from one of these would only meet the same fault again, and their default (a
// core dump) is what such a fault should give. The real-time signals are added apart.
constexpr std::initializer_list<int> STOP_SIGNALS = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2,
    SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

extern "C" void note_signal(int signal, siginfo_t* info, void* /*context*/) {
    // A write past the file-size limit raises SIGXFSZ on the writer itself: that write
    // fails with EFBIG and is reported like a full disk. Only one sent from outside stops.
    if (signal == SIGXFSZ && info != nullptr && info->si_code <= 0 && info->si_pid == getpid())
        return;
    if (stop_detail::noted_signal == 0) stop_detail::noted_signal = signal;
}

void catch_if_default(int signal, const struct sigaction& action) {
    // A signal the caller ignores (nohup, a shell's trap '', a service manager) stays
    // ignored: the run is not the caller's to end by it.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && (before.sa_flags & SA_SIGINFO) == 0 &&
        before.sa_handler == SIG_DFL)
        sigaction(signal, &action, nullptr);
}

}  // namespace

void install_stop_signals() {
    struct sigaction action {};
    action.sa_sigaction = note_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting for a key returns, so the run reaches its next port
    // access and ends there.
    action.sa_flags = SA_SIGINFO;
    for (const int signal : STOP_SIGNALS)
        catch_if_default(signal, action);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        catch_if_default(signal, action);
}

}  // namespace vorpelt
