// Calls on files and folders by name: delete, copy, move, folders, attributes, free space, change
// notifications.
#include "AttributeStore.h"
#include "ChangeNotification.h"
#include "FileErrors.h"
#include "FileObject.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "qmr/device.h"
#include "qmr/files.h"
#include "qmr/text.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using qmr::AttributeStore;
using qmr::ChangeNotification;
using qmr::FileObject;

namespace {

// Carries out the calls that name a file or folder by its path. They turn the unit path into a
// host path with Resolve, check what the call needs, such as the entry's kind, its read-only state
// or handles open on it, and then make the host call. After a host change succeeds, the attribute
// store is updated first and the watchers are told last, because attributes are kept by path,
// apart from the file itself. Free space can be overridden through shared state under g_freeMutex,
// and change notification handles are made, re-armed and closed at the end.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// When this returns false the last error is already set, so callers just return their own failure
// value.
bool Resolve(LPCWSTR path, qmr::PathUse use, std::string& host) {
    DWORD error = 0;
    if (qmr::ResolveUnitPath(path, use, host, error))
        return true;
    SetLastError(error);
    return false;
}

DWORD NameChange(bool dir) {
    return dir ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME;
}

// Guards the override and its generation together, so a reader sees a pair that belongs together.
std::mutex g_freeMutex;
std::optional<ULONGLONG> g_freeOverride;
// The device generation in which the override was set; under another generation the override is
// ignored.
unsigned g_freeGeneration = 0;

// Copies the bytes of src into dst (both open); false with the Win32 error on failure.
bool CopyBytes(int src, int dst, DWORD& error) {
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = read(src, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = qmr::Win32ErrorFromErrno(errno);
            return false;
        }
        if (n == 0)
            return true;
        // One write may take only part of the block, so the loop goes on with the rest: if 40000
        // of 65536 bytes are taken, 25536 are left for the next round.
        for (ssize_t off = 0; off < n;) {
            ssize_t w = write(dst, buf + off, static_cast<size_t>(n - off));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                error = w < 0 ? qmr::Win32ErrorFromErrno(errno) : ERROR_DISK_FULL;
                return false;
            }
            off += w;
        }
    }
}

} // namespace

namespace qmr {

void SetFreeSpaceOverride(ULONGLONG bytes) {
    std::lock_guard lock(g_freeMutex);
    g_freeOverride = bytes;
    g_freeGeneration = DeviceGeneration();
}

void ClearFreeSpaceOverride() {
    std::lock_guard lock(g_freeMutex);
    // Clearing the value is enough, as the generation is looked at only when there is one.
    g_freeOverride.reset();
}

void ReportVolumeChange(const std::string& hostPath) {
    ChangeNotification::ReportVolume(hostPath);
}

} // namespace qmr

extern "C" BOOL WINAPI DeleteFileW(LPCWSTR fileName) {
    std::string host;
    if (!Resolve(fileName, qmr::PathUse::Existing, host))
        return FALSE;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    // lstat does not follow links, so a link is refused here just as a folder is, instead of its
    // target being judged.
    if (!S_ISREG(st.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (AttributeStore::IsReadOnly(host, st))
        return Fail(ERROR_ACCESS_DENIED);
    // Asks as an opener that wants to delete and shares everything, so only the sharing of handles
    // already open can stand in the way.
    if (FileObject::WouldConflict(st.st_dev, st.st_ino, FileObject::kDeleteAccess,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
        return Fail(ERROR_SHARING_VIOLATION);
    if (unlink(host.c_str()) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    // Dropped so that a later file of the same name does not take over the old attributes.
    AttributeStore::Forget(host);
    ChangeNotification::Report(host, FILE_NOTIFY_CHANGE_FILE_NAME);
    return TRUE;
}

extern "C" BOOL WINAPI CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
    std::string from, to;
    if (!Resolve(existingFileName, qmr::PathUse::Existing, from) ||
        !Resolve(newFileName, qmr::PathUse::Create, to))
        return FALSE;
    struct stat sst;
    if (lstat(from.c_str(), &sst) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    if (!S_ISREG(sst.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    // The copy counts as a reader that lets others only read, so a source held open for writing is
    // refused.
    if (FileObject::WouldConflict(sst.st_dev, sst.st_ino, GENERIC_READ, FILE_SHARE_READ))
        return Fail(ERROR_SHARING_VIOLATION);
    struct stat dst;
    bool exists = lstat(to.c_str(), &dst) == 0;
    if (exists) {
        if (failIfExists)
            return Fail(ERROR_FILE_EXISTS);
        if (!S_ISREG(dst.st_mode) || AttributeStore::IsReadOnly(to, dst))
            return Fail(ERROR_ACCESS_DENIED);
        if (dst.st_dev == sst.st_dev && dst.st_ino == sst.st_ino)
            return Fail(ERROR_SHARING_VIOLATION); // onto itself: truncating would lose the source
        // The target is asked for with no sharing at all, so a handle reading or writing it stops
        // the copy.
        if (FileObject::WouldConflict(dst.st_dev, dst.st_ino, GENERIC_WRITE, 0))
            return Fail(ERROR_SHARING_VIOLATION);
    }
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    // The copy is made beside fs/ and renamed into place, so a failure leaves the old target whole.
    std::string temp = qmr::DeviceRoot() + "/.copy-XXXXXX";
    int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        // Taken before close, which may change errno.
        DWORD e = qmr::Win32ErrorFromErrno(errno);
        close(in);
        return Fail(e);
    }
    DWORD error = 0;
    bool ok = CopyBytes(in, out, error);
    if (ok) {
        // Set after the bytes are copied, since each write would move the write time on. mkostemp
        // creates the file with mode 0600, so the permission bits are carried over as well.
        const struct timespec times[2] = {sst.st_atim, sst.st_mtim}; // the copy keeps the write time
        futimens(out, times);
        fchmod(out, sst.st_mode & 0777);
    }
    close(in);
    // Some write errors show only at close, so its result counts too, but it does not overwrite an
    // error found earlier.
    if (close(out) != 0 && ok) {
        ok = false;
        error = qmr::Win32ErrorFromErrno(errno);
    }
    if (ok) {
        // With failIfExists, a target made since the lstat above causes EEXIST here instead of
        // being replaced.
        int r = failIfExists ? renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE)
                             : rename(temp.c_str(), to.c_str());
        if (r != 0) {
            ok = false;
            error = errno == EEXIST ? ERROR_FILE_EXISTS : qmr::Win32ErrorFromErrno(errno);
        }
    }
    // Whichever step failed, the temporary file is removed here, so failed copies do not pile up.
    if (!ok) {
        unlink(temp.c_str());
        return Fail(error);
    }
    // The rename brings over bytes, times and mode, but the unit's attributes are stored by path.
    // They are taken from the source, also when an existing target had its own.
    AttributeStore::Set(to, AttributeStore::Effective(from, sst), false);
    ChangeNotification::Report(to, exists ? FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE
                                          : FILE_NOTIFY_CHANGE_FILE_NAME);
    return TRUE;
}

namespace {

// MoveFileW and MoveFileExW: a rename inside fs/; with replace, a file at the target is replaced by the
// one rename(2), so the target's name holds the old file or the new one at every moment.
BOOL MoveEntry(LPCWSTR existingFileName, LPCWSTR newFileName, bool replace) {
    std::string from, to;
    if (!Resolve(existingFileName, qmr::PathUse::Existing, from) ||
        !Resolve(newFileName, qmr::PathUse::Create, to))
        return FALSE;
    if (from == qmr::DeviceFsRoot())
        return Fail(ERROR_ACCESS_DENIED);
    struct stat sst;
    if (lstat(from.c_str(), &sst) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    bool dir = S_ISDIR(sst.st_mode);
    bool replacing = false;
    struct stat dst;
    if (lstat(to.c_str(), &dst) == 0) {
        if (dst.st_dev == sst.st_dev && dst.st_ino == sst.st_ino) {
            // The same entry under another letter case: a rename to the case given.
            std::wstring given = newFileName;
            // The resolved path carries the entry's present spelling, so the last part is taken
            // from what the caller typed. Moving "\Docs\readme.txt" to "\Docs\README.TXT", the
            // target first ends in readme.txt and after the swap in README.TXT. If the spelling is
            // the same too, there is nothing to do.
            size_t cut = given.find_last_of(L"\\/");
            std::string last;
            if (!qmr::HostNameFromUnit(cut == std::wstring::npos ? given : given.substr(cut + 1), last))
                return Fail(ERROR_INVALID_NAME);
            to = to.substr(0, to.find_last_of('/') + 1) + last;
            if (to == from)
                return TRUE;
        } else if (!replace) {
            return Fail(ERROR_ALREADY_EXISTS);
        } else {
            // Only a file replaces a file, and only one that may be deleted now.
            if (dir || !S_ISREG(dst.st_mode) || AttributeStore::IsReadOnly(to, dst))
                return Fail(ERROR_ACCESS_DENIED);
            if (FileObject::WouldConflict(dst.st_dev, dst.st_ino, FileObject::kDeleteAccess,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
                return Fail(ERROR_SHARING_VIOLATION);
            replacing = true;
        }
    }
    // The same question for the source: a file held open without delete sharing stays where it is.
    // Folders are not asked about.
    if (!dir && FileObject::WouldConflict(sst.st_dev, sst.st_ino, FileObject::kDeleteAccess,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
        return Fail(ERROR_SHARING_VIOLATION);
    // The added slash matters: moving "/fs/a" to "/fs/a/b" is refused, while "/fs/ab" is allowed.
    if (dir && to.compare(0, from.size() + 1, from + "/") == 0)
        return Fail(ERROR_ACCESS_DENIED); // into itself
    // Without replacing, renameat2 refuses a target made meanwhile; with it, a folder made meanwhile is
    // refused by rename itself (EISDIR).
    const int moved = replacing ? rename(from.c_str(), to.c_str())
                                : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // EEXIST becomes ERROR_ALREADY_EXISTS here but ERROR_FILE_EXISTS in CopyFileW, so each call
    // gives the same code as when its own earlier check finds the target.
    if (moved != 0)
        return Fail(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                    : errno == EISDIR ? ERROR_ACCESS_DENIED
                                      : qmr::Win32ErrorFromErrno(errno));
    AttributeStore::Move(from, to);
    // Two reports, since the old and the new name may lie in different folders with different
    // watchers.
    ChangeNotification::Report(from, NameChange(dir));
    // A replaced file changed name, size and write time at once.
    ChangeNotification::Report(to, replacing ? NameChange(dir) | FILE_NOTIFY_CHANGE_SIZE |
                                                   FILE_NOTIFY_CHANGE_LAST_WRITE
                                             : NameChange(dir));
    return TRUE;
}

} // namespace

// An existing target makes this fail, unless it is the same entry under another letter case.
extern "C" BOOL WINAPI MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName) {
    return MoveEntry(existingFileName, newFileName, false);
}

extern "C" BOOL WINAPI MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
    // A flag other than MOVEFILE_REPLACE_EXISTING is refused rather than ignored, so a caller is
    // not told that something was done when it was not.
    if ((flags & ~DWORD(MOVEFILE_REPLACE_EXISTING)) != 0 || newFileName == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    return MoveEntry(existingFileName, newFileName, (flags & MOVEFILE_REPLACE_EXISTING) != 0);
}

extern "C" BOOL WINAPI CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    std::string host;
    if (!Resolve(pathName, qmr::PathUse::Create, host))
        return FALSE;
    // mkdir makes a single level and fails on a name already taken, so no check of its own is
    // needed first.
    if (mkdir(host.c_str(), 0777) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    AttributeStore::Set(host, 0, true); // clears a stale entry of an earlier folder of that name
    ChangeNotification::Report(host, FILE_NOTIFY_CHANGE_DIR_NAME);
    return TRUE;
}

extern "C" BOOL WINAPI RemoveDirectoryW(LPCWSTR pathName) {
    std::string host;
    if (!Resolve(pathName, qmr::PathUse::Existing, host))
        return FALSE;
    if (host == qmr::DeviceFsRoot())
        return Fail(ERROR_ACCESS_DENIED);
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    if (!S_ISDIR(st.st_mode))
        return Fail(ERROR_DIRECTORY);
    if (AttributeStore::Effective(host, st) & FILE_ATTRIBUTE_READONLY)
        return Fail(ERROR_ACCESS_DENIED);
    // rmdir itself refuses a folder with entries, so nothing can slip in between a check and the
    // removal. EEXIST is one of the two codes POSIX allows for that case, hence its own mapping
    // here.
    if (rmdir(host.c_str()) != 0)
        return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : qmr::Win32ErrorFromErrno(errno));
    AttributeStore::Forget(host);
    ChangeNotification::Report(host, FILE_NOTIFY_CHANGE_DIR_NAME);
    return TRUE;
}

extern "C" DWORD WINAPI GetFileAttributesW(LPCWSTR fileName) {
    std::string host;
    if (!Resolve(fileName, qmr::PathUse::Existing, host))
        return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) {
        SetLastError(qmr::Win32ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributeStore::Effective(host, st);
}

extern "C" BOOL WINAPI SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes) {
    // FILE_ATTRIBUTE_DIRECTORY is accepted so that the attributes read from a folder can be passed
    // back with another bit changed.
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY |
                                FILE_ATTRIBUTE_DIRECTORY;
    if (fileAttributes & ~kSettable)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string host;
    if (!Resolve(fileName, qmr::PathUse::Existing, host))
        return FALSE;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    // The directory bit is the entry's kind and cannot be changed; temporary has no meaning here.
    if (!AttributeStore::Set(host, fileAttributes & AttributeStore::kKeptBits, S_ISDIR(st.st_mode)))
        return Fail(ERROR_ACCESS_DENIED);
    ChangeNotification::Report(host, FILE_NOTIFY_CHANGE_ATTRIBUTES);
    return TRUE;
}

extern "C" BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                                           PULARGE_INTEGER totalNumberOfBytes,
                                           PULARGE_INTEGER totalNumberOfFreeBytes) {
    std::string host;
    // A null folder name stands for the root of the device.
    if (!Resolve(directoryName == nullptr ? L"\\" : directoryName, qmr::PathUse::Existing, host))
        return FALSE;
    struct statvfs vfs;
    if (statvfs(host.c_str(), &vfs) != 0)
        return Fail(qmr::Win32ErrorFromErrno(errno));
    // statvfs counts its blocks in f_frsize units, with f_bsize used only if that is zero. A unit
    // of 4096 and 1000 blocks make 4096000 bytes.
    ULONGLONG unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    ULONGLONG total = unit * vfs.f_blocks;
    ULONGLONG avail = unit * vfs.f_bavail;
    ULONGLONG free = unit * vfs.f_bfree;
    {
        std::lock_guard lock(g_freeMutex);
        if (g_freeOverride && g_freeGeneration == qmr::DeviceGeneration()) {
            avail = free = *g_freeOverride;
            // Keeps the total from falling below the free space: an override of 8 GiB on a 4 GiB
            // volume reports 8 GiB for both.
            total = total < free ? free : total;
        }
    }
    if (freeBytesAvailableToCaller != nullptr)
        freeBytesAvailableToCaller->QuadPart = avail;
    if (totalNumberOfBytes != nullptr)
        totalNumberOfBytes->QuadPart = total;
    if (totalNumberOfFreeBytes != nullptr)
        totalNumberOfFreeBytes->QuadPart = free;
    return TRUE;
}

extern "C" HANDLE WINAPI FindFirstChangeNotificationW(LPCWSTR pathName, BOOL watchSubtree,
                                                      DWORD notifyFilter) {
    std::string host;
    if (!Resolve(pathName, qmr::PathUse::Existing, host))
        return INVALID_HANDLE_VALUE;
    auto r = ChangeNotification::Create(host, watchSubtree != FALSE, notifyFilter);
    if (!r.object) {
        SetLastError(r.error);
        return INVALID_HANDLE_VALUE;
    }
    return qmr::HandleTable::Insert(r.object);
}

// Does not wait or look for changes itself; it only moves the armed mark. The handle can still be
// signalled on return, if a change came after the last satisfied wait.
extern "C" BOOL WINAPI FindNextChangeNotification(HANDLE changeHandle) {
    auto n = qmr::HandleTable::LookupAs<ChangeNotification>(changeHandle);
    if (!n)
        return Fail(ERROR_INVALID_HANDLE);
    n->Rearm();
    return TRUE;
}

extern "C" BOOL WINAPI FindCloseChangeNotification(HANDLE changeHandle) {
    // The lookup by type comes first, so a handle of another kind, such as an open file, is
    // refused and stays in the table.
    if (!qmr::HandleTable::LookupAs<ChangeNotification>(changeHandle) ||
        !qmr::HandleTable::Remove(changeHandle))
        return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}
