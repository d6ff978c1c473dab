// A critical-section lock; the system's only lock.
#pragma once

#include <windows.h>

class CSectionLock {
public:
    CSectionLock();
    ~CSectionLock();
    CSectionLock(const CSectionLock&) = delete;
    CSectionLock& operator=(const CSectionLock&) = delete;

    BOOL Lock();
    // The time-out is ignored: a critical section cannot time out.
    BOOL Lock(DWORD timeout);
    BOOL Unlock();

private:
    CRITICAL_SECTION m_section;
};
