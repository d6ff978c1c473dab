// Opening host files with CreateFileW's rules, and the table of open files that enforces sharing.
#include "FileObject.h"
#include "AttributeStore.h"
#include "ChangeNotification.h"
#include "FileErrors.h"
#include "fileapi.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qmr {
namespace {

// Opens host files under Win32 disposition and sharing rules, which the host does not enforce
// itself. A process-wide list holds one record per open FileObject: Open checks a request against
// it and adds a record, and the destructor takes that record out. This mutex guards the list and
// is held through the whole of Open, so a FileObject must not be destroyed, nor WouldConflict
// called, by a thread that holds it. Mutex and list are allocated once and not freed, so files
// closed late in process exit can still use them.
std::mutex& OpenFilesMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

// Files are identified by device and inode, so two paths to the same file, such as hard links,
// still meet in the sharing check.
struct OpenRecord {
    dev_t dev;
    ino_t ino;
    DWORD access;
    DWORD share;
};

std::vector<OpenRecord>& Records() {
    static auto* v = new std::vector<OpenRecord>;
    return *v;
}

constexpr DWORD kReadBits = GENERIC_READ | GENERIC_ALL | GENERIC_EXECUTE;
constexpr DWORD kWriteBits = GENERIC_WRITE | GENERIC_ALL;

// Sharing is checked both ways: the new access against what the earlier open shares, and the
// earlier access against what the new one shares. If a file is open for reading with
// FILE_SHARE_READ, a second reader that shares reading passes, but a writer collides.
bool Collides(DWORD access, DWORD share, const OpenRecord& r) {
    auto wants = [](DWORD a, DWORD bits) { return (a & bits) != 0; };
    if (wants(access, kReadBits) && !(r.share & FILE_SHARE_READ))
        return true;
    if (wants(access, kWriteBits) && !(r.share & FILE_SHARE_WRITE))
        return true;
    if (wants(access, FileObject::kDeleteAccess) && !(r.share & FILE_SHARE_DELETE))
        return true;
    if (wants(r.access, kReadBits) && !(share & FILE_SHARE_READ))
        return true;
    if (wants(r.access, kWriteBits) && !(share & FILE_SHARE_WRITE))
        return true;
    return false;
}

// The caller must hold OpenFilesMutex; Open does so already, and locking again here would
// deadlock.
bool ConflictLocked(dev_t dev, ino_t ino, DWORD access, DWORD share) {
    for (const OpenRecord& r : Records())
        if (r.dev == dev && r.ino == ino && Collides(access, share, r))
            return true;
    return false;
}

} // namespace

bool FileObject::WouldConflict(dev_t dev, ino_t ino, DWORD access, DWORD share) {
    std::lock_guard lock(OpenFilesMutex());
    return ConflictLocked(dev, ino, access, share);
}

FileObject::FileObject(int fd, std::string hostPath, DWORD access, DWORD share, dev_t dev, ino_t ino)
    : m_fd(fd), m_hostPath(std::move(hostPath)), m_access(access), m_share(share), m_dev(dev), m_ino(ino) {}

FileObject::~FileObject() {
    {
        std::lock_guard lock(OpenFilesMutex());
        auto& recs = Records();
        for (auto it = recs.begin(); it != recs.end(); ++it) {
            // Records with the same four values are interchangeable, so removing the first match
            // keeps the count right.
            if (it->dev == m_dev && it->ino == m_ino && it->access == m_access && it->share == m_share) {
                recs.erase(it);
                break;
            }
        }
    }
    // Closed after the record is gone: while the descriptor is open the inode number cannot be
    // reused, so a new file never meets a stale record.
    if (m_fd >= 0)
        close(m_fd);
}

bool FileObject::canRead() const {
    return (m_access & kReadBits) != 0;
}
bool FileObject::canWrite() const {
    return (m_access & kWriteBits) != 0;
}

FileObject::Result FileObject::Open(const std::string& hostPath, DWORD access, DWORD share, DWORD disposition,
                                    DWORD flagsAndAttributes) {
    Result r;
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        r.error = ERROR_INVALID_PARAMETER;
        return r;
    }
    bool wantsWrite = (access & kWriteBits) != 0;
    if (disposition == TRUNCATE_EXISTING && !wantsWrite) {
        r.error = ERROR_INVALID_PARAMETER;
        return r;
    }

    std::lock_guard lock(OpenFilesMutex()); // one open at a time, so the sharing check and the open agree
    struct stat st;
    // lstat does not follow links, so a link is seen as a link and refused below.
    bool exists = lstat(hostPath.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        r.error = ERROR_ACCESS_DENIED; // folders, links and devices are not opened as files
        return r;
    }
    if (exists && disposition == CREATE_NEW) {
        r.error = ERROR_FILE_EXISTS;
        return r;
    }
    if (!exists && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)) {
        r.error = ERROR_FILE_NOT_FOUND;
        return r;
    }
    bool truncate = exists && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING);
    if (exists && (wantsWrite || truncate) && AttributeStore::IsReadOnly(hostPath, st)) {
        r.error = ERROR_ACCESS_DENIED;
        return r;
    }

    int flags = O_CLOEXEC | O_NOFOLLOW;
    // Truncating needs a writable descriptor even when the caller asked only to read, as
    // CREATE_ALWAYS allows. WriteFile still refuses such a handle, since canWrite looks at the
    // requested access.
    flags |= (wantsWrite || truncate || !exists) ? O_RDWR : O_RDONLY;
    // O_EXCL makes the open fail if the file has appeared since lstat.
    if (!exists)
        flags |= O_CREAT | O_EXCL;
    int fd = open(hostPath.c_str(), flags, 0666);
    if (fd < 0 && !exists && errno == EEXIST) {
        r.error = ERROR_SHARING_VIOLATION; // made by someone else between the check and the open
        return r;
    }
    if (fd < 0) {
        r.error = Win32ErrorFromErrno(errno);
        return r;
    }
    struct stat fst;
    if (fstat(fd, &fst) != 0) {
        r.error = Win32ErrorFromErrno(errno);
        close(fd);
        return r;
    }
    // Uses fstat's identity, that of the file really opened. A file just created here has no
    // earlier opens to collide with.
    if (exists && ConflictLocked(fst.st_dev, fst.st_ino, access, share)) {
        close(fd);
        r.error = ERROR_SHARING_VIOLATION;
        return r;
    }
    // Done after the sharing check and not with O_TRUNC, so a refused open leaves the contents
    // intact.
    if (truncate && ftruncate(fd, 0) != 0) {
        r.error = Win32ErrorFromErrno(errno);
        close(fd);
        return r;
    }
    // Attributes are set only for a new or replaced file; OPEN_ALWAYS and TRUNCATE_EXISTING keep
    // those of an existing one.
    if (!exists || disposition == CREATE_ALWAYS) {
        DWORD bits = (flagsAndAttributes & AttributeStore::kKeptBits) | FILE_ATTRIBUTE_ARCHIVE;
        AttributeStore::Set(hostPath, bits, false);
    }
    Records().push_back({fst.st_dev, fst.st_ino, access, share});
    r.file.reset(new FileObject(fd, hostPath, access, share, fst.st_dev, fst.st_ino));
    r.error =
        exists && (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS) ? ERROR_ALREADY_EXISTS : 0;
    if (!exists)
        ChangeNotification::Report(hostPath, FILE_NOTIFY_CHANGE_FILE_NAME);
    else if (truncate)
        ChangeNotification::Report(hostPath, FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    return r;
}

} // namespace qmr
