// An open file: the host descriptor behind a CreateFileW handle, with its access and sharing.
#pragma once

#include "../HandleTable.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace qmr {

class FileObject : public KernelObject {
public:
    struct Result {
        std::shared_ptr<FileObject> file;
        DWORD error = 0; // the failure, or ERROR_ALREADY_EXISTS / 0 as CreateFileW reports on success
    };
    // Opens or creates a host file inside fs/ with CreateFileW's access, sharing and disposition rules.
    static Result Open(const std::string& hostPath, DWORD access, DWORD share, DWORD disposition,
                       DWORD flagsAndAttributes);

    // Whether another open of the host file (dev, ino) with this access and sharing would collide with one
    // that is open now. DeleteFileW and MoveFileW ask with kDeleteAccess.
    static bool WouldConflict(dev_t dev, ino_t ino, DWORD access, DWORD share);
    static constexpr DWORD kDeleteAccess = 0x00010000u;

    ~FileObject() override;

    int fd() const { return m_fd; }
    bool canRead() const;
    bool canWrite() const;
    const std::string& hostPath() const { return m_hostPath; }

private:
    FileObject(int fd, std::string hostPath, DWORD access, DWORD share, dev_t dev, ino_t ino);

    int m_fd;
    std::string m_hostPath;
    DWORD m_access;
    DWORD m_share;
    dev_t m_dev;
    ino_t m_ino;
};

} // namespace qmr
