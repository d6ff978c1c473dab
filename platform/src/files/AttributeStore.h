// The hidden, system, read-only and archive bits of a device's files, which the host file system cannot hold.
#pragma once

#include "windef.h"

#include <string>
#include <sys/stat.h>

namespace qmr {

// Kept in <device>/attributes (outside fs/ so no unit path reaches it): one line per path that has bits of
// its own, "XXXXXXXX<tab>path below fs/". Rewritten whole through a temporary file and a rename, so a
// crash leaves the old or the new table, never half of one. Paths are host paths inside DeviceFsRoot().
class AttributeStore {
public:
    static constexpr DWORD kKeptBits = 0x1 | 0x2 | 0x4 | 0x20; // read-only, hidden, system, archive

    // The attributes GetFileAttributesW reports for an entry: the directory bit from the host, the kept bits
    // from the table; without an entry a file is "archive" (as freshly written on the unit) and a folder
    // has no further bit; a host file without write permission is read-only. Never 0 (0 reads as NORMAL).
    static DWORD Effective(const std::string& hostPath, const struct stat& st);
    // Read-only in the table or on the host.
    static bool IsReadOnly(const std::string& hostPath, const struct stat& st);
    // Records the bits (masked by kKeptBits) for one file or folder; bits that equal the default of its kind
    // drop the entry instead (a new file made over a stale entry starts clean). False when the table could
    // not be written.
    static bool Set(const std::string& hostPath, DWORD bits, bool isDirectory);
    // Drops the path's entry and those of everything below it (a deleted file or folder).
    static void Forget(const std::string& hostPath);
    // Carries the entries of a path and everything below it to a new path (a move or rename).
    static void Move(const std::string& fromHostPath, const std::string& toHostPath);
};

} // namespace qmr
