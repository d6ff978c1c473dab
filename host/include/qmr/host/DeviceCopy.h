// DeviceCopy: a throw-away copy of a device folder in a temporary folder (a read-only run works on it),
// removed with the object.
#pragma once

#include <string>

namespace qmr::host {

class DeviceCopy {
public:
    DeviceCopy() = default;
    ~DeviceCopy();
    DeviceCopy(const DeviceCopy&) = delete;
    DeviceCopy& operator=(const DeviceCopy&) = delete;

    // Copies the device (links as links); false with one line.
    bool Make(const std::string& device, std::string& error);
    // The copy's folder; empty before Make.
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

} // namespace qmr::host
