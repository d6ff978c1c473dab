// Thread and process ids: the kernel's ids, unique among live threads.
#include "processthreadsapi.h"

#include <sys/syscall.h>
#include <unistd.h>

extern "C" DWORD WINAPI GetCurrentThreadId(void) {
    thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

extern "C" DWORD WINAPI GetCurrentProcessId(void) {
    return static_cast<DWORD>(getpid());
}
