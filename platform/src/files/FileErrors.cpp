// Host errno values and time stamps in Win32 terms.
#include "FileErrors.h"
#include "winerror.h"

#include <cerrno>

namespace qmr {

// Translates host results into Win32 form for the file calls: errno values become error codes, and
// host time stamps become FILETIME values. Both functions are stateless, and an errno without a
// case of its own becomes ERROR_GEN_FAILURE.
DWORD Win32ErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // A folder opened for writing gives EISDIR and a link opened with O_NOFOLLOW gives ELOOP;
    // FileObject::Open refuses both kinds with this same code.
    case EISDIR:
    case ELOOP:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    default:
        return ERROR_GEN_FAILURE;
    }
}

FILETIME FileTimeFromTimespec(const struct timespec& ts) {
    // 100 ns intervals since 1601-01-01; the host counts from 1970-01-01.
    constexpr uint64_t kEpochDelta = 116444736000000000ull;
    int64_t t = static_cast<int64_t>(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
    // Times before 1601 become 0. For a time between 1601 and 1970 t is negative, and the unsigned
    // addition wraps to the right result: -1 second gives 116444735990000000.
    uint64_t v = t < 0 && static_cast<uint64_t>(-t) > kEpochDelta ? 0 : kEpochDelta + t;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(v & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(v >> 32);
    return ft;
}

} // namespace qmr
