// Kernel objects behind HANDLE values, and the process-wide table that maps handles to them.
#pragma once

#include "windef.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace qmr {

// Base of every object a HANDLE names (file, find search, change notification, event, thread...).
// The table holds one reference per handle; a call that works on an object keeps its own shared_ptr, so a
// CloseHandle on another thread cannot free the object under it. The destructor releases what the object
// owns.
class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject();

    // Waitable kinds answer true; WaitForSingleObject refuses the others.
    virtual bool IsWaitable() const { return false; }
    // Whether a wait on the object would end now. Called with KernelWaitMutex() held.
    virtual bool IsSignaled() const { return false; }
    // A wait on the object has ended (an auto-reset event clears itself here). Called with KernelWaitMutex()
    // held.
    virtual void OnWaitSatisfied() {}
};

// Every wait shares one mutex and condition variable: whoever changes what IsSignaled answers does it with
// the mutex held and then calls NotifyKernelWaiters(); each waiter wakes and checks its own objects again.
// Never let go of the last reference to an object while holding the mutex: a destructor may stop a helper
// thread that itself needs the mutex (change notifications do).
std::mutex& KernelWaitMutex();
void NotifyKernelWaiters();
std::condition_variable& KernelWaitCondition();

class HandleTable {
public:
    // Registers the object under a new handle value (never 0, never INVALID_HANDLE_VALUE, never reused).
    static HANDLE Insert(std::shared_ptr<KernelObject> object);
    // The object a handle names, or null when the handle is not open.
    static std::shared_ptr<KernelObject> Lookup(HANDLE handle);
    template <class T> static std::shared_ptr<T> LookupAs(HANDLE handle) {
        return std::dynamic_pointer_cast<T>(Lookup(handle));
    }
    // Drops the handle; the object goes when the last user lets go. False when the handle was not open.
    static bool Remove(HANDLE handle);
};

} // namespace qmr
