// Loading and atomically saving the device's registry.reg.
#include "RegistryHive.h"
#include "qmr/debuglog.h"
#include "qmr/device.h"
#include "qmr/text.h"
#include "winerror.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmr::registry {
namespace {

// Keeps the in-memory key trees in step with one file on the device: refresh() rebuilds the roots
// from this list and calls load() when the device generation changes, and save() formats the same
// roots back to disk. refresh() has to run first, because it creates the roots and sets the path
// the other two use. A failed read sets m_unreadable, and save() then refuses to write until a
// refresh() for another generation clears it.
constexpr const wchar_t* kRootNames[] = {L"HKEY_CLASSES_ROOT", L"HKEY_CURRENT_USER", L"HKEY_LOCAL_MACHINE",
                                         L"HKEY_USERS"};

void Say(const std::string& text) {
    qmr::debuglog::Write(qmr::WideFromUtf8(text + "\n"));
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    // write() may take only part of the bytes, so each pass continues from what is already done.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 makes no progress and counts as failure, which keeps the loop from
        // spinning.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void RegistryHive::refresh() {
    unsigned generation = qmr::DeviceGeneration();
    // The empty test makes the first call load even when the generation equals the initial 0.
    if (generation == m_generation && !m_roots.empty())
        return;
    for (auto& r : m_roots)
        r->markTreeDeleted();
    m_roots.clear();
    for (const wchar_t* name : kRootNames)
        m_roots.push_back(std::make_shared<RegistryKey>(name));
    m_generation = generation;
    m_file = qmr::DeviceRoot() + "/registry.reg";
    m_dirty = false;
    m_unreadable = false;
    load();
}

void RegistryHive::load() {
    int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an empty registry, which save() may later create.
        if (errno != ENOENT) {
            m_unreadable = true;
            Say("registry.reg: cannot read " + m_file + ": " + std::strerror(errno));
        }
        return;
    }
    std::string bytes;
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_unreadable = true;
            Say("registry.reg: cannot read " + m_file + ": " + std::strerror(errno));
            ::close(fd);
            return;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // Parsing waits for the complete text, so a failed read leaves bare roots rather than half a
    // tree.
    RegistryFile::Parse(bytes, m_roots);
}

LONG RegistryHive::save() {
    if (m_unreadable) {
        Say("registry.reg: not written, the existing file could not be read");
        return ERROR_CANTWRITE;
    }
    std::string text = RegistryFile::Format(m_roots);
    std::string temp = m_file + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Say("registry.reg: cannot write " + temp + ": " + std::strerror(errno));
        return ERROR_CANTWRITE;
    }
    // The data must reach the disk before the rename, or the final name could refer to incomplete
    // contents after a crash.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close() stands first so that it runs even when writing failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), m_file.c_str()) != 0) {
        Say("registry.reg: cannot replace " + m_file + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return ERROR_CANTWRITE;
    }
    // Make the rename itself durable.
    std::string folder = m_file.substr(0, m_file.rfind('/'));
    int dir = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    m_dirty = false;
    return ERROR_SUCCESS;
}

} // namespace qmr::registry
