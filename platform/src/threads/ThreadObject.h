// A thread kernel object: signalled when the thread has returned, keeping its exit code and priority.
#pragma once

#include "../HandleTable.h"

#include "processthreadsapi.h"

namespace qmr {

class ThreadObject : public KernelObject {
public:
    bool IsWaitable() const override { return true; }
    bool IsSignaled() const override { return m_finished; }

    // Guarded by KernelWaitMutex().
    bool m_finished = false;
    bool m_started = false; // the thread has read its id
    DWORD m_suspendCount = 0;
    DWORD m_exitCode = STILL_ACTIVE;
    DWORD m_threadId = 0;
    int m_priority = THREAD_PRIORITY_NORMAL;
};

} // namespace qmr
