// Holds a CSectionLock for the lifetime of a scope.
#include "CSectionLockGuard.h"

CSectionLockGuard::CSectionLockGuard(CSectionLock* lock) : m_pLock(lock) {
    if (m_pLock != NULL)
        m_pLock->Lock();
}

CSectionLockGuard::~CSectionLockGuard() {
    if (m_pLock != NULL)
        m_pLock->Unlock();
}
