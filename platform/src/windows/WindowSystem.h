// The process's window system: classes, windows, per-thread message queues and timers under one lock.
#pragma once

#include "MessageQueue.h"
#include "TimerRecord.h"
#include "WindowRecord.h"
#include "winuser.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace qmr::win {

// How one look into the queue behaves (GetMessageW, PeekMessageW, PumpMessages).
struct FetchOptions {
    HWND filter = nullptr;
    UINT filterMin = 0;
    UINT filterMax = 0;
    bool remove = true;
    bool includeQuit = true;
    uint64_t timerCutoff = 0;          // timers due at or before this reading fire
    std::set<HWND>* painted = nullptr; // windows already given WM_PAINT in this pump
    int* sentHandled = nullptr;
};

class WindowSystem {
public:
    static WindowSystem& Get();

    std::mutex m_mutex;
    std::unordered_map<uintptr_t, WindowRecord> m_windows;
    std::map<std::wstring, WindowClassRecord> m_classes; // by lower-case name
    std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> m_queues;
    std::vector<TimerRecord> m_timers;
    uintptr_t m_nextHandle = 0x10010;
    uint64_t m_nextTimerSeq = 1;
    UINT_PTR m_nextTimerId = 1;
    ATOM m_nextAtom = 0xC000;

    // Everything below expects m_mutex to be held.
    WindowRecord* Find(HWND hwnd);
    WindowClassRecord* FindClass(LPCWSTR className);
    std::shared_ptr<MessageQueue> QueueOf(DWORD threadId);
    // The calling thread's queue, made on first use.
    std::shared_ptr<MessageQueue> CurrentQueue();
    void WakeAll();

    // Runs every sent message waiting in the queue; the lock is released around each window procedure.
    int HandleSent(std::unique_lock<std::mutex>& lock, MessageQueue& queue);
    // One look into the calling thread's queue: sent messages are handled, then a posted message,
    // WM_QUIT, WM_PAINT or WM_TIMER is returned in *msg.
    bool Fetch(std::unique_lock<std::mutex>& lock, MessageQueue& queue, const FetchOptions& options,
               MSG* msg);
    // Reading of the clock at which the thread's earliest timer is due; UINT64_MAX when none.
    uint64_t NextTimerDue(DWORD threadId) const;

    // Called when a thread ends: its windows and timers go, senders waiting on it get 0.
    void ThreadExiting(DWORD threadId);

private:
    WindowSystem() = default;
};

// Wakes every thread waiting in GetMessageW, e.g. after the clock moved.
void WakeAllQueues();

std::wstring LowerCase(const std::wstring& text);
bool IsAtom(LPCWSTR name);

} // namespace qmr::win
