// WaitForSingleObject and WaitForMultipleObjects on every waitable kernel object (threads, events, files').
#include "../HandleTable.h"

#include "errhandlingapi.h"
#include "synchapi.h"

#include <chrono>
#include <vector>

// Blocks until one or all of the given kernel objects are signalled, or the time runs out. Handles
// are first resolved to shared references, then the signalled states are tested under
// KernelWaitMutex and tested again after each wake-up of the shared condition. WaitForSingleObject
// is the same wait with a count of one.
extern "C" DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                               DWORD milliseconds) {
    if (handles == nullptr || count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<qmr::KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = qmr::HandleTable::Lookup(handles[i]);
        if (object == nullptr || !object->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (waitAll)
            for (const auto& earlier : objects)
                if (earlier == object) {
                    SetLastError(ERROR_INVALID_PARAMETER); // the same object twice in one wait-all
                    return WAIT_FAILED;
                }
        objects.push_back(object);
    }

    // Measured on the steady clock, so moving the virtual clock does not shorten a wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock<std::mutex> lock(qmr::KernelWaitMutex());
    for (;;) {
        if (waitAll) {
            // Nothing is consumed until all objects are signalled together, so an auto-reset event
            // stays set while another object is still awaited.
            bool all = true;
            for (const auto& object : objects)
                all = all && object->IsSignaled();
            if (all) {
                for (const auto& object : objects)
                    object->OnWaitSatisfied();
                return WAIT_OBJECT_0;
            }
        } else {
            // The lowest signalled index wins, and only that object is consumed: with objects 1
            // and 2 signalled, the result is WAIT_OBJECT_0 + 1 and object 2 stays signalled.
            for (DWORD i = 0; i < count; ++i) {
                if (objects[i]->IsSignaled()) {
                    objects[i]->OnWaitSatisfied();
                    return WAIT_OBJECT_0 + i;
                }
            }
        }
        // With 0 milliseconds the deadline has already passed, so the call tests the objects and
        // returns without a real wait.
        if (milliseconds == INFINITE)
            qmr::KernelWaitCondition().wait(lock);
        else if (qmr::KernelWaitCondition().wait_until(lock, deadline) == std::cv_status::timeout)
            break;
    }
    // One last look: the object may have become signalled just as the time ran out.
    if (waitAll) {
        for (const auto& object : objects)
            if (!object->IsSignaled())
                return WAIT_TIMEOUT;
        for (const auto& object : objects)
            object->OnWaitSatisfied();
        return WAIT_OBJECT_0;
    }
    for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->IsSignaled()) {
            objects[i]->OnWaitSatisfied();
            return WAIT_OBJECT_0 + i;
        }
    }
    return WAIT_TIMEOUT;
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}
