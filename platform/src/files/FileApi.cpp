// CreateFileW and the calls on an open file handle.
#include "ChangeNotification.h"
#include "FileErrors.h"
#include "FileObject.h"
#include "FileUseLog.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "qmr/device.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using qmr::FileObject;
using qmr::HandleTable;

namespace {

// Implements opening, reading, writing, seeking, resizing and flushing on top of POSIX
// descriptors. CreateFileW resolves the unit path, has FileObject open it and puts the result in
// the handle table; the other calls find the object again through FileOf and work on its
// descriptor. The file position lives in that descriptor, so reads, writes, seeks and SetEndOfFile
// on one handle share it. Failures set the last error, through Fail where the result is a BOOL.
// Completed writes and resizes are passed to ChangeNotification, opens and reads to FileUseLog.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Gives null for a handle that is not an open file. The shared pointer keeps the object alive for
// the length of the call, even if another thread closes the handle meanwhile.
std::shared_ptr<FileObject> FileOf(HANDLE h) {
    return HandleTable::LookupAs<FileObject>(h);
}

// Works out the absolute target first, then seeks once. In a 100-byte file FILE_END with -30 goes
// to 70, while -120 would be -20 and fails with the position unchanged. On failure newPos is not
// written.
bool Seek(FileObject& f, int64_t distance, DWORD method, int64_t& newPos, DWORD& error) {
    int whence = method == FILE_BEGIN     ? SEEK_SET
                 : method == FILE_CURRENT ? SEEK_CUR
                 : method == FILE_END     ? SEEK_END
                                          : -1;
    if (whence < 0) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    off_t base = 0;
    if (whence == SEEK_CUR)
        base = lseek(f.fd(), 0, SEEK_CUR);
    else if (whence == SEEK_END) {
        struct stat st;
        base = fstat(f.fd(), &st) == 0 ? st.st_size : -1;
    }
    if (base < 0) {
        error = qmr::Win32ErrorFromErrno(errno);
        return false;
    }
    if ((distance < 0 && base + distance < 0)) {
        error = ERROR_NEGATIVE_SEEK;
        return false;
    }
    // A target past the end is allowed and does not lengthen the file by itself; a later write or
    // SetEndOfFile does.
    off_t pos = lseek(f.fd(), static_cast<off_t>(base + distance), SEEK_SET);
    if (pos < 0) {
        error = qmr::Win32ErrorFromErrno(errno);
        return false;
    }
    newPos = pos;
    return true;
}

} // namespace

extern "C" HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                                     LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                                     DWORD flagsAndAttributes, HANDLE) {
    if (flagsAndAttributes & FILE_FLAG_OVERLAPPED) {
        SetLastError(ERROR_NOT_SUPPORTED); // the unit has no overlapped I/O
        return INVALID_HANDLE_VALUE;
    }
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // These three dispositions can make a new file, so the path is resolved for creation; the
    // other two work on a file that is already there.
    bool mayCreate = creationDisposition == CREATE_NEW || creationDisposition == CREATE_ALWAYS ||
                     creationDisposition == OPEN_ALWAYS;
    std::string host;
    DWORD error = 0;
    if (!qmr::ResolveUnitPath(fileName, mayCreate ? qmr::PathUse::Create : qmr::PathUse::Existing, host,
                              error)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    auto r = FileObject::Open(host, desiredAccess, shareMode, creationDisposition, flagsAndAttributes);
    if (!r.file) {
        SetLastError(r.error);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = HandleTable::Insert(r.file);
    qmr::FileUseLog::NoteOpen(host);
    // Set on success too, since r.error may be ERROR_ALREADY_EXISTS, and set last, so that nothing
    // done in Insert or NoteOpen changes what the caller reads.
    SetLastError(r.error);
    return h;
}

extern "C" BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                                LPOVERLAPPED overlapped) {
    // Zeroed before the checks, so a refused call does not leave an old count in the caller's
    // variable.
    if (bytesRead != nullptr)
        *bytesRead = 0;
    auto f = FileOf(file);
    if (!f)
        return Fail(ERROR_INVALID_HANDLE);
    if (overlapped != nullptr)
        return Fail(ERROR_NOT_SUPPORTED);
    if (!f->canRead())
        return Fail(ERROR_ACCESS_DENIED);
    if (buffer == nullptr && bytesToRead > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    // One read may return less than was asked, so the loop runs until the request is full or the
    // file ends. Asking for 100 bytes with 40 left gives 40, then 0, and the call succeeds with
    // 40.
    while (done < bytesToRead) {
        ssize_t n = read(f->fd(), static_cast<char*>(buffer) + done, bytesToRead - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The bytes read before the failure have already moved the file position, so their
            // count is still handed back.
            if (bytesRead != nullptr)
                *bytesRead = done;
            return Fail(qmr::Win32ErrorFromErrno(errno));
        }
        if (n == 0)
            break; // end of file: success with fewer bytes
        done += static_cast<DWORD>(n);
    }
    if (bytesRead != nullptr)
        *bytesRead = done;
    // Reached at the end of the file too, so a read that returns 0 bytes still counts as one read.
    qmr::FileUseLog::NoteRead(f->hostPath(), done);
    return TRUE;
}

extern "C" BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                                 LPOVERLAPPED overlapped) {
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    auto f = FileOf(file);
    if (!f)
        return Fail(ERROR_INVALID_HANDLE);
    if (overlapped != nullptr)
        return Fail(ERROR_NOT_SUPPORTED);
    if (!f->canWrite())
        return Fail(ERROR_ACCESS_DENIED);
    if (buffer == nullptr && bytesToWrite > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    while (done < bytesToWrite) {
        ssize_t n = write(f->fd(), static_cast<const char*>(buffer) + done, bytesToWrite - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (bytesWritten != nullptr)
                *bytesWritten = done;
            // A write that takes nothing sets no errno, so it is reported as a full disk instead
            // of being tried again without end.
            return Fail(n < 0 ? qmr::Win32ErrorFromErrno(errno) : ERROR_DISK_FULL);
        }
        done += static_cast<DWORD>(n);
    }
    if (bytesWritten != nullptr)
        *bytesWritten = done;
    if (done > 0)
        qmr::ChangeNotification::Report(f->hostPath(),
                                        FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    return TRUE;
}

extern "C" DWORD WINAPI SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh,
                                       DWORD moveMethod) {
    auto f = FileOf(file);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // The low half passes through uint32_t so that its sign does not spread into the high half:
    // high 1 with low 0 gives 4294967296, high -1 with low -10 gives -10. Without a high part the
    // distance is a signed 32-bit value.
    int64_t distance =
        distanceToMoveHigh != nullptr
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
                                   static_cast<uint32_t>(distanceToMove))
            : static_cast<int64_t>(distanceToMove);
    int64_t pos = 0;
    DWORD error = 0;
    if (!Seek(*f, distance, moveMethod, pos, error)) {
        SetLastError(error);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceToMoveHigh != nullptr)
        *distanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
    DWORD low = static_cast<DWORD>(static_cast<uint64_t>(pos) & 0xFFFFFFFFu);
    if (low == INVALID_SET_FILE_POINTER)
        SetLastError(NO_ERROR); // lets the caller tell this position from a failure
    return low;
}

extern "C" BOOL WINAPI SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove,
                                        PLARGE_INTEGER newFilePointer, DWORD moveMethod) {
    auto f = FileOf(file);
    if (!f)
        return Fail(ERROR_INVALID_HANDLE);
    int64_t pos = 0;
    DWORD error = 0;
    if (!Seek(*f, distanceToMove.QuadPart, moveMethod, pos, error))
        return Fail(error);
    if (newFilePointer != nullptr)
        newFilePointer->QuadPart = pos;
    return TRUE;
}

extern "C" BOOL WINAPI SetEndOfFile(HANDLE file) {
    auto f = FileOf(file);
    if (!f)
        return Fail(ERROR_INVALID_HANDLE);
    if (!f->canWrite())
        return Fail(ERROR_ACCESS_DENIED);
    // The current position becomes the new end. In a 300-byte file, position 100 cuts it to 100
    // bytes, and position 500 lengthens it with bytes that read as zero.
    off_t pos = lseek(f->fd(), 0, SEEK_CUR);
    if (pos < 0 || ftruncate(f->fd(), pos) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    qmr::ChangeNotification::Report(f->hostPath(), FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    return TRUE;
}

extern "C" DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
    auto f = FileOf(file);
    struct stat st;
    if (!f || fstat(f->fd(), &st) != 0) {
        // fstat runs only when f is set, so errno has a meaning only on that branch.
        SetLastError(f ? qmr::Win32ErrorFromErrno(errno) : ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    // A file of 5368709120 bytes (5 GiB) comes back as high 1 and low 1073741824.
    if (fileSizeHigh != nullptr)
        *fileSizeHigh = static_cast<DWORD>(size >> 32);
    DWORD low = static_cast<DWORD>(size & 0xFFFFFFFFu);
    // A size of 4294967295 has the same low half as the failure value, so the last error is
    // cleared to mark success.
    if (low == INVALID_FILE_SIZE)
        SetLastError(NO_ERROR);
    return low;
}

extern "C" BOOL WINAPI GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize) {
    auto f = FileOf(file);
    if (!f)
        return Fail(ERROR_INVALID_HANDLE);
    if (fileSize == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    struct stat st;
    if (fstat(f->fd(), &st) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    fileSize->QuadPart = st.st_size;
    return TRUE;
}

extern "C" BOOL WINAPI FlushFileBuffers(HANDLE file) {
    auto f = FileOf(file);
    if (!f)
        return Fail(ERROR_INVALID_HANDLE);
    if (!f->canWrite())
        return Fail(ERROR_ACCESS_DENIED);
    if (fsync(f->fd()) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    return TRUE;
}
