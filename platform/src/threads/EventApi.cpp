// CreateEventW, SetEvent, ResetEvent and PulseEvent.
#include "EventObject.h"

#include "errhandlingapi.h"
#include "synchapi.h"

using qmr::EventObject;

namespace {

// Changes the event's state under the wait lock and wakes the waiters; false for a handle that is no event.
template <class Change> BOOL ChangeEvent(HANDLE handle, Change change) {
    auto event = qmr::HandleTable::LookupAs<EventObject>(handle);
    if (event == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(qmr::KernelWaitMutex());
        change(*event);
    }
    qmr::NotifyKernelWaiters();
    return TRUE;
}

} // namespace

extern "C" HANDLE WINAPI CreateEventW(LPVOID attributes, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    if (name != nullptr && name[0] != L'\0') {
        // Named events would be shared between processes; nothing here needs them.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return qmr::HandleTable::Insert(
        std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

extern "C" BOOL WINAPI SetEvent(HANDLE event) {
    return ChangeEvent(event, [](EventObject& e) { e.m_signaled = true; });
}

extern "C" BOOL WINAPI ResetEvent(HANDLE event) {
    return ChangeEvent(event, [](EventObject& e) { e.m_signaled = false; });
}
