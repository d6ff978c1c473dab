// CRITICAL_SECTION: a recursive mutex owned by the section, with the owner and depth kept for checks.
#include "synchapi.h"

#include "processthreadsapi.h"
#include "qmr/debuglog.h"

#include <mutex>

namespace {

std::recursive_mutex* Impl(LPCRITICAL_SECTION section) {
    return section != nullptr ? static_cast<std::recursive_mutex*>(section->impl) : nullptr;
}

// The owner is read by other threads (Leave's check), so it is accessed atomically; the depth only by the
// owner.
void SetOwner(LPCRITICAL_SECTION section, DWORD owner) {
    __atomic_store_n(&section->OwnerThread, owner, __ATOMIC_RELAXED);
}

DWORD Owner(LPCRITICAL_SECTION section) {
    return __atomic_load_n(&section->OwnerThread, __ATOMIC_RELAXED);
}

} // namespace

extern "C" void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
    if (section == nullptr)
        return;
    section->impl = new std::recursive_mutex;
    section->OwnerThread = 0;
    section->LockCount = 0;
}

extern "C" void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
    auto* impl = Impl(section);
    if (impl == nullptr)
        return;
    delete impl;
    section->impl = nullptr;
}

extern "C" void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
    auto* impl = Impl(section);
    if (impl == nullptr) {
        qmr::debuglog::Write(L"EnterCriticalSection on a section that was never initialised\n");
        return;
    }
    impl->lock();
    SetOwner(section, GetCurrentThreadId());
    ++section->LockCount;
}

extern "C" BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    auto* impl = Impl(section);
    if (impl == nullptr || !impl->try_lock())
        return FALSE;
    SetOwner(section, GetCurrentThreadId());
    ++section->LockCount;
    return TRUE;
}

extern "C" void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
    auto* impl = Impl(section);
    // Unlocking a mutex this thread does not hold is undefined: such a leave is logged and ignored.
    if (impl == nullptr || Owner(section) != GetCurrentThreadId()) {
        qmr::debuglog::Write(L"LeaveCriticalSection by a thread that does not hold the section\n");
        return;
    }
    if (--section->LockCount == 0)
        SetOwner(section, 0);
    impl->unlock();
}
