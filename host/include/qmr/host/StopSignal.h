// StopSignal: SIGINT, SIGTERM and SIGHUP ask the host to stop after the step it is in, instead of ending the
// process where it stands. A second signal while it stops ends the process at once.
#pragma once

#include <string>

namespace qmr::host {

class StopSignal {
public:
    // Catches the signals from now on.
    static void Install();
    // The signal caught, 0 while none was.
    static int Caught();
    // "SIGINT", "SIGTERM", "SIGHUP" or "signal N".
    static std::string Name(int signal);
    // Forgets a caught signal (for tests).
    static void Reset();
};

} // namespace qmr::host
