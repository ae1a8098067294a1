#include "core/files/signals.h"

#include <pthread.h>

#include <csignal>

#include "core/files/temporary_files.h"

namespace cuewright {

namespace {

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP};

void end_on_signal(int signal) {
    remove_registered_temporaries();
    // The default action ends the process with the signal's own status once
    // this handler returns and the signal is no longer blocked.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEnding) sigaddset(&set, signal);
    return set;
}

}  // namespace

struct SignalsHeld::Saved {
    sigset_t previous;
};

void remove_temporaries_on_signals() {
    for (int signal : kEnding) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = end_on_signal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

SignalsHeld::SignalsHeld() : saved_(std::make_unique<Saved>()) {
    const sigset_t set = ending_signals();
    pthread_sigmask(SIG_BLOCK, &set, &saved_->previous);
}

SignalsHeld::~SignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &saved_->previous, nullptr);
}

}  // namespace cuewright
