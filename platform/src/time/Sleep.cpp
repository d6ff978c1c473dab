// Sleep: waits on the real clock; on the virtual clock it moves the clock on so due timers fire.
#include "synchapi.h"

#include "qmr/clock.h"

#include <chrono>
#include <thread>

extern "C" void WINAPI Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (milliseconds != INFINITE && qmr::clock::Advance(milliseconds)) {
        std::this_thread::yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
