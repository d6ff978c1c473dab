// CreateThread and the thread calls: resume, exit code, priority, and the refused forced termination.
#include "ThreadObject.h"

#include "../windows/WindowSystem.h"
#include "errhandlingapi.h"
#include "qmr/debuglog.h"
#include "qmr/threads.h"
#include "synchapi.h"

#include <atomic>
#include <system_error>
#include <thread>

using qmr::ThreadObject;

namespace {

// Implements Win32 threads as detached std::threads, each described by a ThreadObject shared
// between the handle table and the running thread. CreateThread inserts the object and starts
// RunThread, which publishes its id, waits for the suspend count to reach zero, runs the routine
// and then marks the object finished. The other calls find the object through ThreadOf and read or
// change its state under KernelWaitMutex. State changes that a waiter may depend on are followed
// by NotifyKernelWaiters.
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

thread_local std::shared_ptr<ThreadObject> t_self;    // set on threads made by CreateThread
thread_local int t_priority = THREAD_PRIORITY_NORMAL; // for the other threads
std::atomic<int> g_failCreations{0};                  // qmr::FailThreadCreations

// Holds its own reference to the object, so the exit code can still be stored if the handle is
// closed while the thread runs, as CWinThread's destructor does on the thread itself.
void RunThread(std::shared_ptr<ThreadObject> self, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    t_self = self;
    {
        std::unique_lock<std::mutex> lock(qmr::KernelWaitMutex());
        // The id is published before the suspend wait. CreateThread waits for m_started when asked
        // for the id, so the other order would hang on a thread created suspended.
        self->m_threadId = GetCurrentThreadId();
        self->m_started = true;
        qmr::NotifyKernelWaiters();
        qmr::KernelWaitCondition().wait(lock, [&] { return self->m_suspendCount == 0; });
    }
    DWORD code = start(parameter);
    // Windows and timers of the thread go before anyone waiting on it runs on.
    qmr::win::WindowSystem::Get().ThreadExiting(GetCurrentThreadId());
    {
        std::lock_guard<std::mutex> lock(qmr::KernelWaitMutex());
        // Exit code and finished flag change under one lock, so whoever sees the thread as
        // finished also sees its code.
        self->m_exitCode = code;
        self->m_finished = true;
    }
    qmr::NotifyKernelWaiters();
    t_self.reset();
}

// The pseudo-handle resolves through the thread-local t_self, so it yields null on a thread that
// CreateThread did not start.
std::shared_ptr<ThreadObject> ThreadOf(HANDLE handle) {
    if (handle == kCurrentThread)
        return t_self;
    return qmr::HandleTable::LookupAs<ThreadObject>(handle);
}

} // namespace

extern "C" HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                      LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                      LPDWORD threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    for (int left = g_failCreations.load(); left > 0;) {
        if (g_failCreations.compare_exchange_weak(left, left - 1)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    auto self = std::make_shared<ThreadObject>();
    self->m_suspendCount = (flags & CREATE_SUSPENDED) != 0 ? 1 : 0;
    HANDLE handle = qmr::HandleTable::Insert(self);
    try {
        std::thread(RunThread, self, start, parameter).detach();
    } catch (const std::system_error&) {
        qmr::HandleTable::Remove(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr) {
        std::unique_lock<std::mutex> lock(qmr::KernelWaitMutex());
        qmr::KernelWaitCondition().wait(lock, [&] { return self->m_started; });
        *threadId = self->m_threadId;
    }
    return handle;
}

void qmr::FailThreadCreations(int count) {
    g_failCreations.store(count > 0 ? count : 0);
}

// Returns the count before the call: a thread created suspended gives 1 on the first resume, which
// lets it run, and 0 on later ones. 0xFFFFFFFF means failure.
extern "C" DWORD WINAPI ResumeThread(HANDLE thread) {
    auto self = ThreadOf(thread);
    if (self == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    DWORD previous = 0;
    {
        std::lock_guard<std::mutex> lock(qmr::KernelWaitMutex());
        previous = self->m_suspendCount;
        if (self->m_suspendCount > 0)
            --self->m_suspendCount;
    }
    qmr::NotifyKernelWaiters();
    return previous;
}

extern "C" BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto self = ThreadOf(thread);
    if (self == nullptr || exitCode == nullptr) {
        SetLastError(self == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(qmr::KernelWaitMutex());
    *exitCode = self->m_finished ? self->m_exitCode : STILL_ACTIVE;
    return TRUE;
}

// Succeeds only for a thread that has already finished; for a running one it fails and changes
// nothing.
extern "C" BOOL WINAPI TerminateThread(HANDLE thread, DWORD exitCode) {
    auto self = ThreadOf(thread);
    if (self == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(qmr::KernelWaitMutex());
        if (self->m_finished)
            return TRUE; // nothing left to end; the exit code it returned stays
    }
    qmr::debuglog::Write(L"TerminateThread refused: a running thread is never ended by force\n");
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

extern "C" BOOL WINAPI SetThreadPriority(HANDLE thread, int priority) {
    if (priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A thread without a ThreadObject keeps its priority in t_priority, so the pseudo-handle works
    // there too.
    if (thread == kCurrentThread && t_self == nullptr) {
        t_priority = priority;
        return TRUE;
    }
    auto self = ThreadOf(thread);
    if (self == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(qmr::KernelWaitMutex());
    self->m_priority = priority;
    return TRUE;
}

extern "C" int WINAPI GetThreadPriority(HANDLE thread) {
    if (thread == kCurrentThread && t_self == nullptr)
        return t_priority;
    auto self = ThreadOf(thread);
    if (self == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    std::lock_guard<std::mutex> lock(qmr::KernelWaitMutex());
    return self->m_priority;
}

extern "C" HANDLE WINAPI GetCurrentThread(void) {
    return kCurrentThread;
}

extern "C" HANDLE WINAPI GetCurrentProcess(void) {
    return kCurrentProcess;
}
