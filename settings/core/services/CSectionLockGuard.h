// Holds a CSectionLock for the lifetime of a scope.
#pragma once

#include "CSectionLock.h"

class CSectionLockGuard {
public:
    // A null lock is held by nobody: the guard then does nothing.
    explicit CSectionLockGuard(CSectionLock* lock);
    ~CSectionLockGuard();
    CSectionLockGuard(const CSectionLockGuard&) = delete;
    CSectionLockGuard& operator=(const CSectionLockGuard&) = delete;

private:
    CSectionLock* m_pLock;
};
