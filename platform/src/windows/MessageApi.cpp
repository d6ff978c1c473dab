// Sending, posting, retrieving and dispatching window messages, and pumping a thread's queue.
#include "WindowSystem.h"

#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "qmr/clock.h"
#include "qmr/window.h"
#include "sysinfoapi.h"

#include <algorithm>
#include <chrono>

using qmr::win::FetchOptions;
using qmr::win::MessageQueue;
using qmr::win::WindowRecord;
using qmr::win::WindowSystem;

namespace {

// Moves window messages between threads and into window procedures. Posted messages are appended
// to the queue of the target thread, while a sent message runs the procedure directly on the
// window's own thread or is handed to that thread while the sender waits. GetMessageW and
// PeekMessageW take messages out through WindowSystem::Fetch, and DispatchMessageW calls the
// procedure. PumpMessages and RunFor build on these to drain a queue, the latter while stepping
// the virtual clock. Windows, timers and queues are guarded by WindowSystem's m_mutex, which is
// released before a procedure is called here.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

// A window filter must name a window of the calling thread (or be NULL / -1).
bool FilterIsValid(WindowSystem& system, HWND filter) {
    if (filter == nullptr || filter == kThreadMessagesOnly)
        return true;
    WindowRecord* window = system.Find(filter);
    return window != nullptr && window->threadId == GetCurrentThreadId();
}

// The caller holds m_mutex. Window, id, procedure and owning thread must all match, so a WM_TIMER
// still queued after its timer was removed finds nothing.
bool TimerIsLive(WindowSystem& system, HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    for (const auto& timer : system.m_timers)
        if (timer.hwnd == hwnd && timer.id == id && timer.proc == proc &&
            timer.threadId == GetCurrentThreadId())
            return true;
    return false;
}

} // namespace

extern "C" LRESULT WINAPI SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = WindowSystem::Get();
    std::unique_lock<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (window->threadId == GetCurrentThreadId()) {
        // Copied out under the lock, because the window record may change or go once the lock is
        // released. The procedure itself may call functions here that take the same non-recursive
        // mutex.
        WNDPROC proc = window->proc;
        lock.unlock();
        return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
    }
    // Shared by the receiving queue and this call, so the result can still be read after the
    // receiver has dropped its reference.
    auto sent = std::make_shared<qmr::win::SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = system.CurrentQueue();
    window->queue->m_sent.push_back(sent);
    window->queue->m_wake.notify_all();
    // While waiting, messages sent to this thread are handled, so two threads sending to each other go on.
    while (!sent->done) {
        if (!sent->sender->m_sent.empty()) {
            system.HandleSent(lock, *sent->sender);
            continue;
        }
        // This queue is also woken for other reasons, such as a posted message, so the loop tests
        // done again after each wake-up.
        sent->sender->m_wake.wait(lock);
    }
    return sent->result;
}

extern "C" BOOL WINAPI PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    std::shared_ptr<MessageQueue> queue;
    if (hwnd == nullptr) {
        // Without a window, the message goes to the calling thread's own queue.
        queue = system.CurrentQueue();
    } else {
        WindowRecord* window = system.Find(hwnd);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        queue = window->queue;
    }
    queue->m_posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), {0, 0}});
    queue->m_wake.notify_all();
    return TRUE;
}

extern "C" BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    auto queue = threadId == GetCurrentThreadId() ? system.CurrentQueue() : system.QueueOf(threadId);
    if (queue == nullptr) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->m_posted.push_back(MSG{nullptr, message, wParam, lParam, GetTickCount(), {0, 0}});
    queue->m_wake.notify_all();
    return TRUE;
}

// Has three results despite the BOOL type: FALSE for WM_QUIT, TRUE for another message and -1 for
// a bad argument, so a loop that only tests for non-zero would go on after an error.
extern "C" BOOL WINAPI GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    auto& system = WindowSystem::Get();
    std::unique_lock<std::mutex> lock(system.m_mutex);
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!FilterIsValid(system, hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    auto queue = system.CurrentQueue();
    for (;;) {
        // Built anew on each pass so that the timer cutoff follows the clock; an old cutoff would
        // leave out the timer this wait was for.
        FetchOptions options;
        options.filter = hwnd;
        options.filterMin = filterMin;
        options.filterMax = filterMax;
        options.timerCutoff = qmr::clock::Now();
        if (system.Fetch(lock, *queue, options, msg))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        // Fetch is given the lock and may release it, so a sent message can arrive whose wake-up
        // is already past. Waiting now could leave its sender blocked.
        if (!queue->m_sent.empty())
            continue;
        // The virtual clock moves only by Advance, which wakes every queue; the real one needs a deadline.
        uint64_t due = system.NextTimerDue(queue->m_threadId);
        if (qmr::clock::IsVirtual() || due == UINT64_MAX) {
            queue->m_wake.wait(lock);
        } else {
            // With now at 1000, a timer due at 1250 gives a wait of 250 ms, and one already due at
            // 990 gives 5 ms.
            uint64_t now = qmr::clock::Now();
            // A due timer that the filter leaves out must not make this spin.
            uint64_t wait = due > now ? due - now : 5;
            queue->m_wake.wait_for(lock, std::chrono::milliseconds(wait));
        }
    }
}

extern "C" BOOL WINAPI PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    auto& system = WindowSystem::Get();
    std::unique_lock<std::mutex> lock(system.m_mutex);
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!FilterIsValid(system, hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto queue = system.CurrentQueue();
    FetchOptions options;
    options.filter = hwnd;
    options.filterMin = filterMin;
    options.filterMax = filterMax;
    // Without PM_REMOVE, Fetch is asked to leave the message in the queue.
    options.remove = (removeMsg & PM_REMOVE) != 0;
    options.timerCutoff = qmr::clock::Now();
    // Never waits. Unlike GetMessageW it returns TRUE for WM_QUIT too, so the caller has to check
    // msg->message.
    return system.Fetch(lock, *queue, options, msg) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI TranslateMessage(const MSG* msg) {
    // No keyboard layouts here: no key message is turned into WM_CHAR.
    return FALSE;
}

extern "C" LRESULT WINAPI DispatchMessageW(const MSG* msg) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& system = WindowSystem::Get();
    std::unique_lock<std::mutex> lock(system.m_mutex);
    // A WM_TIMER with a zero lParam has no procedure of its own and goes on to the window
    // procedure below.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only the procedure of a live timer of this thread is called, never an address a message made up.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (!TimerIsLive(system, msg->hwnd, msg->wParam, proc))
            return 0;
        lock.unlock();
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    // A thread message has no window, so there is no procedure to call.
    if (msg->hwnd == nullptr)
        return 0;
    WindowRecord* window = system.Find(msg->hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A window procedure runs only on the thread that owns the window.
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    WNDPROC proc = window->proc;
    lock.unlock();
    return proc != nullptr ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

extern "C" void WINAPI PostQuitMessage(int exitCode) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    auto queue = system.CurrentQueue();
    // Quit is a flag on the queue and not a posted message, so a second call before it is fetched
    // only replaces the exit code.
    queue->m_quitPosted = true;
    queue->m_quitCode = exitCode;
}

namespace qmr {

// Handles what is pending without blocking and returns how many messages were handled, sent ones
// included.
int PumpMessages() {
    auto& system = WindowSystem::Get();
    std::set<HWND> painted;
    // Fixed for the whole call, so a timer that comes due again while messages are handled is left
    // for the next pump and cannot keep this loop going.
    uint64_t cutoff = qmr::clock::Now();
    int handled = 0;
    for (;;) {
        MSG msg{};
        bool got = false;
        {
            std::unique_lock<std::mutex> lock(system.m_mutex);
            auto queue = system.CurrentQueue();
            int sent = 0;
            FetchOptions options;
            options.includeQuit = false;
            options.timerCutoff = cutoff;
            options.painted = &painted;
            options.sentHandled = &sent;
            got = system.Fetch(lock, *queue, options, &msg);
            // Counted before got is tested, because Fetch may handle sent messages and still
            // return none.
            handled += sent;
        }
        if (!got)
            return handled;
        DispatchMessageW(&msg);
        ++handled;
    }
}

// Moves the virtual clock on by ms, stopping at each timer due on the way so that it fires at its
// own time. With a 30 ms timer and ms at 100, it stops at 30, 60 and 90, then goes to 100. Returns
// the number of messages handled, or -1 on the real clock.
int RunFor(uint64_t ms) {
    if (!qmr::clock::IsVirtual())
        return -1;
    auto& system = WindowSystem::Get();
    uint64_t end = qmr::clock::Now() + ms;
    // Messages already waiting are handled before time moves; their handlers may set or remove
    // timers.
    int handled = PumpMessages();
    for (;;) {
        uint64_t next = UINT64_MAX;
        {
            std::lock_guard<std::mutex> lock(system.m_mutex);
            next = system.NextTimerDue(system.CurrentQueue()->m_threadId);
        }
        uint64_t now = qmr::clock::Now();
        if (next > end) {
            // A handler may have moved the clock itself, for example through Sleep, so it can
            // already be at or past the end; the subtraction would then wrap.
            if (end > now)
                qmr::clock::Advance(end - now);
            return handled + PumpMessages();
        }
        if (next > now)
            qmr::clock::Advance(next - now);
        handled += PumpMessages();
    }
}

} // namespace qmr
