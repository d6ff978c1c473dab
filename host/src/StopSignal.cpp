// StopSignal: the stop signals are noted in a flag that the script and the window loop look at.
#include "qmr/host/StopSignal.h"

#include <csignal>
#include <cstring>

namespace qmr::host {

namespace {
volatile std::sig_atomic_t g_caught = 0;
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int signal) {
    if (g_caught != 0) {
        // Asked twice: the stop itself hangs, so end now, as the signal would have.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_caught = signal;
}
} // namespace

void StopSignal::Install() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
}

int StopSignal::Caught() {
    return g_caught;
}

std::string StopSignal::Name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

void StopSignal::Reset() {
    g_caught = 0;
}

} // namespace qmr::host
