// The window system's shared state, queue lookup, the fetch rules of the message loop and thread clean-up.
#include "WindowSystem.h"

#include "processthreadsapi.h"
#include "qmr/clock.h"
#include "sysinfoapi.h"

#include <algorithm>
#include <cwctype>

namespace qmr::win {
namespace {

// Tells the window system when the thread that owns it ends.
struct QueueHolder {
    // Stays 0 until CurrentQueue makes this thread's queue, so a thread that never had one ends
    // without calling into the window system.
    DWORD threadId = 0;
    ~QueueHolder() {
        // ThreadExiting takes m_mutex itself, so the thread must not end its thread-local objects
        // while it holds that lock.
        if (threadId != 0)
            WindowSystem::Get().ThreadExiting(threadId);
    }
};
thread_local QueueHolder t_queueHolder;

// Both bounds are inclusive, and 0 with 0 means no filter at all. With 5 and 7 the messages 5, 6
// and 7 pass and 8 does not.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

// A null filter accepts every message, with or without a window. The value -1 accepts only
// messages that belong to no window, and any other value must equal the handle exactly, so
// messages for child windows do not match their parent.
bool MatchesWindow(HWND hwnd, HWND filter) {
    if (filter == nullptr)
        return true;
    if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
        return hwnd == nullptr;
    return hwnd == filter;
}

} // namespace

WindowSystem& WindowSystem::Get() {
    static WindowSystem* system = new WindowSystem; // never destroyed: threads may end during exit
    return *system;
}

// Works character by character, so the length never changes. The result is the key form of
// m_classes: a name must pass through here before it is looked up there.
std::wstring LowerCase(const std::wstring& text) {
    std::wstring lower(text);
    for (auto& c : lower)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return lower;
}

// An atom travels as a small integer in the pointer itself, so such a value must never be read as
// text. Null also counts as an atom here, which is why FindClass tests for null first.
bool IsAtom(LPCWSTR name) {
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

// The pointer leads into m_windows and is good only until that window is erased. Once m_mutex has
// been released, look the window up again instead of keeping the pointer.
WindowRecord* WindowSystem::Find(HWND hwnd) {
    auto it = m_windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == m_windows.end() ? nullptr : &it->second;
}

WindowClassRecord* WindowSystem::FindClass(LPCWSTR className) {
    if (className == nullptr)
        return nullptr;
    // The map is keyed by name, so an atom needs a walk over all classes; a name goes straight to
    // its key in lower case.
    if (IsAtom(className)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(className));
        for (auto& [key, record] : m_classes)
            if (record.atom == atom)
                return &record;
        return nullptr;
    }
    auto it = m_classes.find(LowerCase(className));
    return it == m_classes.end() ? nullptr : &it->second;
}

// Only looks and never creates: the result is null for a thread that has not called CurrentQueue
// yet or whose queue ThreadExiting has already removed.
std::shared_ptr<MessageQueue> WindowSystem::QueueOf(DWORD threadId) {
    auto it = m_queues.find(threadId);
    return it == m_queues.end() ? nullptr : it->second;
}

std::shared_ptr<MessageQueue> WindowSystem::CurrentQueue() {
    DWORD threadId = GetCurrentThreadId();
    if (auto queue = QueueOf(threadId))
        return queue;
    auto queue = std::make_shared<MessageQueue>();
    queue->m_threadId = threadId;
    m_queues[threadId] = queue;
    // Arms the thread's holder, so that the queue just registered is taken out again when the
    // thread ends.
    t_queueHolder.threadId = threadId;
    return queue;
}

void WindowSystem::WakeAll() {
    for (auto& [id, queue] : m_queues)
        queue->m_wake.notify_all();
}

int WindowSystem::HandleSent(std::unique_lock<std::mutex>& lock, MessageQueue& queue) {
    int handled = 0;
    while (!queue.m_sent.empty()) {
        // The message leaves the queue before the lock is released. A window procedure that itself
        // gets back into HandleSent therefore cannot run the same message twice.
        auto sent = queue.m_sent.front();
        queue.m_sent.pop_front();
        WindowRecord* window = Find(sent->hwnd);
        // The procedure is copied while the lock is held, because the window record may be gone by
        // the time the call returns. A window that no longer exists gives the sender 0.
        WNDPROC proc = window != nullptr ? window->proc : nullptr;
        LRESULT result = 0;
        if (proc != nullptr) {
            lock.unlock();
            result = proc(sent->hwnd, sent->message, sent->wParam, sent->lParam);
            // The lock is held again before the result is stored, and the loop then tests the
            // queue afresh, so messages sent during the call are handled in the same run.
            lock.lock();
        }
        sent->result = result;
        // Set after the result and before the wake-up, so a sender that sees done also finds its
        // answer.
        sent->done = true;
        sent->sender->m_wake.notify_all();
        ++handled;
    }
    return handled;
}

uint64_t WindowSystem::NextTimerDue(DWORD threadId) const {
    // The largest value stands for no timer, and std::min replaces it with the first match. Dues
    // of 300 and 120 give 120.
    uint64_t next = UINT64_MAX;
    for (const auto& timer : m_timers)
        if (timer.threadId == threadId)
            next = std::min(next, timer.due);
    return next;
}

bool WindowSystem::Fetch(std::unique_lock<std::mutex>& lock, MessageQueue& queue, const FetchOptions& options,
                         MSG* msg) {
    // Sent messages are run before any filter is looked at. The lock is released meanwhile, so
    // windows, timers and posted messages may be read only after this call.
    int sent = HandleSent(lock, queue);
    if (options.sentHandled != nullptr)
        *options.sentHandled += sent;

    for (auto it = queue.m_posted.begin(); it != queue.m_posted.end(); ++it) {
        if (MatchesWindow(it->hwnd, options.filter) &&
            InRange(it->message, options.filterMin, options.filterMax)) {
            *msg = *it;
            // The message is already copied to *msg, and the function returns at once, so the
            // iterator that erase makes invalid is not used again.
            if (options.remove)
                queue.m_posted.erase(it);
            return true;
        }
    }

    bool threadMessagesOnly = options.filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
    // Reached only when no posted message matched, so messages posted before or after the quit
    // request come out first. The message range applies to WM_QUIT, the window filter does not.
    if (options.includeQuit && queue.m_quitPosted && InRange(WM_QUIT, options.filterMin, options.filterMax)) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.m_quitCode), 0, GetTickCount(), {0, 0}};
        if (options.remove)
            queue.m_quitPosted = false;
        return true;
    }

    if (!threadMessagesOnly && InRange(WM_PAINT, options.filterMin, options.filterMax)) {
        // The oldest window first, so that repeated pumps are predictable.
        WindowRecord* oldest = nullptr;
        // The map has no order, so all windows are compared and the lowest handle value wins. The
        // update flag is left set here: the same window is found again on the next look unless
        // something else clears it or it is listed in painted.
        for (auto& [value, window] : m_windows) {
            if (window.threadId != queue.m_threadId || !window.hasUpdate || window.destroying)
                continue;
            if (!MatchesWindow(window.hwnd, options.filter))
                continue;
            if (options.painted != nullptr && options.painted->count(window.hwnd) != 0)
                continue;
            if (oldest == nullptr || value < reinterpret_cast<uintptr_t>(oldest->hwnd))
                oldest = &window;
        }
        if (oldest != nullptr) {
            // Remembers the window for the rest of the pump, so one that never clears its update
            // region cannot keep the pump busy without end.
            if (options.painted != nullptr)
                options.painted->insert(oldest->hwnd);
            *msg = MSG{oldest->hwnd, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
            return true;
        }
    }

    if (InRange(WM_TIMER, options.filterMin, options.filterMax)) {
        TimerRecord* first = nullptr;
        for (auto& timer : m_timers) {
            if (timer.threadId != queue.m_threadId || timer.due > options.timerCutoff)
                continue;
            if (!MatchesWindow(timer.hwnd, options.filter))
                continue;
            // The earliest due timer wins, and equal dues go to the lower sequence number, which
            // keeps the order stable whatever the order in m_timers.
            if (first == nullptr || timer.due < first->due ||
                (timer.due == first->due && timer.seq < first->seq))
                first = &timer;
        }
        if (first != nullptr) {
            *msg = MSG{first->hwnd,    WM_TIMER, first->id, reinterpret_cast<LPARAM>(first->proc),
                       GetTickCount(), {0, 0}};
            // One WM_TIMER per look, however many periods have passed; the next one is a full period later.
            if (options.remove)
                first->due = qmr::clock::Now() + first->elapse;
            return true;
        }
    }
    return false;
}

void WindowSystem::ThreadExiting(DWORD threadId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // This shared pointer keeps the queue alive after it is erased from the map below, so its
    // waiting messages can still be answered.
    auto queue = QueueOf(threadId);
    if (queue == nullptr)
        return;
    m_queues.erase(threadId);
    queue->m_alive = false;
    // Every sender still waiting is released with the result 0; without this it would wait for a
    // thread that can no longer answer.
    for (auto& sent : queue->m_sent) {
        sent->result = 0;
        sent->done = true;
        sent->sender->m_wake.notify_all();
    }
    queue->m_sent.clear();
    queue->m_posted.clear();
    // Erasing yields the next valid iterator, so the loop must not advance a second time. The
    // records are dropped without a call to their window procedures.
    for (auto it = m_windows.begin(); it != m_windows.end();)
        it = it->second.threadId == threadId ? m_windows.erase(it) : std::next(it);
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [threadId](const TimerRecord& t) { return t.threadId == threadId; }),
                   m_timers.end());
}

void WakeAllQueues() {
    auto& system = WindowSystem::Get();
    // The mutex is not recursive: code that already holds it must call WakeAll directly, or it
    // would lock up here.
    std::lock_guard<std::mutex> lock(system.m_mutex);
    system.WakeAll();
}

} // namespace qmr::win
