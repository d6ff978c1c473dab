// The platform clock: real milliseconds since start, or a virtual reading that only tests move.
#include "qmr/clock.h"

#include "../windows/WindowSystem.h"

#include <chrono>
#include <mutex>

namespace qmr::clock {
namespace {

struct State {
    std::mutex mutex;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool isVirtual = false;
    uint64_t virtualNow = 0;
    uint64_t realOffset = 0; // keeps the real reading from going back after a virtual period
};

State& TheState() {
    static State* state = new State; // never destroyed: threads may read the clock during exit
    return *state;
}

// Read once when the library loads, so the real clock counts from the start of the process.
[[maybe_unused]] const bool g_started = (TheState(), true);

uint64_t RealNow(const State& state) {
    auto elapsed = std::chrono::steady_clock::now() - state.start;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) +
           state.realOffset;
}

uint64_t NowLocked(const State& state) {
    return state.isVirtual ? state.virtualNow : RealNow(state);
}

} // namespace

uint64_t Now() {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return NowLocked(state);
}

void UseVirtual() {
    {
        State& state = TheState();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.isVirtual)
            return;
        state.virtualNow = RealNow(state);
        state.isVirtual = true;
    }
    qmr::win::WakeAllQueues();
}

bool UseVirtual(uint64_t startMs) {
    {
        State& state = TheState();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (startMs < NowLocked(state))
            return false;
        state.virtualNow = startMs;
        state.isVirtual = true;
    }
    qmr::win::WakeAllQueues();
    return true;
}

void UseReal() {
    {
        State& state = TheState();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.isVirtual)
            return;
        uint64_t real = RealNow(state);
        if (state.virtualNow > real)
            state.realOffset += state.virtualNow - real;
        state.isVirtual = false;
    }
    qmr::win::WakeAllQueues();
}

bool IsVirtual() {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.isVirtual;
}

bool Advance(uint64_t ms) {
    {
        State& state = TheState();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.isVirtual)
            return false;
        state.virtualNow += ms;
    }
    qmr::win::WakeAllQueues();
    return true;
}

} // namespace qmr::clock
