// DeviceCopy: the device copied below the temporary folder.
#include "qmr/host/DeviceCopy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace qmr::host {

namespace fs = std::filesystem;

DeviceCopy::~DeviceCopy() {
    std::error_code ec;
    if (!m_folder.empty())
        fs::remove_all(m_folder, ec);
}

bool DeviceCopy::Make(const std::string& device, std::string& error) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for the read-only copy: " + ec.message();
        return false;
    }
    std::string pattern = (temp / "qmrhost-read-only-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a folder for the read-only copy: " + std::string(std::strerror(errno));
        return false;
    }
    m_folder = pattern;
    fs::copy(device, m_folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        error = "cannot copy the device " + device + " for a read-only run: " + ec.message();
        return false;
    }
    return true;
}

} // namespace qmr::host
