// DeviceLock: flock on the device folder itself, so nothing is written into the device for it.
#include "qmr/host/DeviceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qmr::host {

DeviceLock::~DeviceLock() {
    Release();
}

bool DeviceLock::Take(const std::string& folder, std::string& error) {
    Release();
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the device folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        close(fd);
        error = why == EWOULDBLOCK
                    ? "the device " + folder +
                          " is in use by another qmrhost; stop it first, or give --read-only to "
                          "run on a copy"
                    : "cannot lock the device folder " + folder + ": " + std::strerror(why);
        return false;
    }
    m_fd = fd;
    return true;
}

void DeviceLock::Release() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

} // namespace qmr::host
