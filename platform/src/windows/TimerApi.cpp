// SetTimer and KillTimer: window timers and window-less timers with system-chosen ids.
#include "WindowSystem.h"

#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "qmr/clock.h"

#include <algorithm>

using qmr::win::TimerRecord;
using qmr::win::WindowRecord;
using qmr::win::WindowSystem;

namespace {

bool IdInUse(const WindowSystem& system, UINT_PTR id) {
    return std::any_of(system.m_timers.begin(), system.m_timers.end(),
                       [id](const TimerRecord& t) { return t.id == id; });
}

// A fresh id for a window-less timer, distinct from every live timer's id (a window's too).
UINT_PTR FreshId(WindowSystem& system) {
    for (;;) {
        UINT_PTR id = system.m_nextTimerId++;
        if (system.m_nextTimerId > 0x7FFFFFFF)
            system.m_nextTimerId = 1;
        if (!IdInUse(system, id))
            return id;
    }
}

} // namespace

extern "C" UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse, TIMERPROC timerProc) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    DWORD threadId = GetCurrentThreadId();
    if (hwnd != nullptr) {
        WindowRecord* window = system.Find(hwnd);
        if (window == nullptr || window->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (window->threadId != threadId) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        if (idEvent == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    // A zero period would fire on every look into the queue; the shortest period is one tick.
    elapse = std::clamp<UINT>(elapse, 1, USER_TIMER_MAXIMUM);
    uint64_t due = qmr::clock::Now() + elapse;

    if (hwnd != nullptr) {
        for (auto& timer : system.m_timers) {
            if (timer.hwnd == hwnd && timer.id == idEvent) {
                // The same window and id replace the timer and start its period again.
                timer.elapse = elapse;
                timer.proc = timerProc;
                timer.due = due;
                timer.seq = system.m_nextTimerSeq++;
                return idEvent;
            }
        }
    }
    TimerRecord timer;
    timer.hwnd = hwnd;
    // Without a window the requested id is ignored, as on the unit: the system picks one.
    timer.id = hwnd != nullptr ? idEvent : FreshId(system);
    timer.elapse = elapse;
    timer.proc = timerProc;
    timer.due = due;
    timer.seq = system.m_nextTimerSeq++;
    timer.threadId = threadId;
    system.m_timers.push_back(timer);
    return timer.id;
}

extern "C" BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR idEvent) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    if (hwnd != nullptr) {
        WindowRecord* window = system.Find(hwnd);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (window->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    auto& timers = system.m_timers;
    auto it = std::find_if(timers.begin(), timers.end(), [hwnd, idEvent](const TimerRecord& t) {
        return t.hwnd == hwnd && t.id == idEvent;
    });
    if (it == timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    timers.erase(it);
    return TRUE;
}
