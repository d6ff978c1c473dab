// A critical-section lock; the system's only lock.
#include "CSectionLock.h"

// Wraps one CRITICAL_SECTION that lives as long as the object; a thread may nest Lock, but owes
// one Unlock for each.
CSectionLock::CSectionLock() {
    InitializeCriticalSection(&m_section);
}

CSectionLock::~CSectionLock() {
    DeleteCriticalSection(&m_section);
}

BOOL CSectionLock::Lock() {
    EnterCriticalSection(&m_section);
    return TRUE;
}

BOOL CSectionLock::Lock(DWORD timeout) {
    return Lock();
}

BOOL CSectionLock::Unlock() {
    LeaveCriticalSection(&m_section);
    return TRUE;
}
