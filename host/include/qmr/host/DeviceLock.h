// DeviceLock: one host at a time on a device: an advisory lock on the device folder, held while the object
// lives and let go by the system when the process ends, however it ends.
#pragma once

#include <string>

namespace qmr::host {

class DeviceLock {
public:
    DeviceLock() = default;
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Takes the lock on the folder; false with one line when another host holds it or the folder can't be
    // opened.
    bool Take(const std::string& folder, std::string& error);
    void Release();

private:
    int m_fd = -1;
};

} // namespace qmr::host
