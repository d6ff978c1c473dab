// OpenProcess: handles to the calling process, the only process the stand-in knows.
#include "ProcessObject.h"

#include "errhandlingapi.h"
#include "processthreadsapi.h"

#include <memory>

extern "C" HANDLE WINAPI OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId) {
    (void)desiredAccess;
    (void)inheritHandle; // no process is ever started here to inherit it
    if (processId == 0 || processId != GetCurrentProcessId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE handle = qmr::HandleTable::Insert(std::make_shared<qmr::ProcessObject>());
    if (handle == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}
