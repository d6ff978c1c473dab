// A throw-away device folder for one test: made empty, selected as the process's device, removed after.
#pragma once

#include "qmr/device.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace qmr::testing {

class TempDevice {
public:
    TempDevice() {
        std::random_device rd;
        m_root = std::filesystem::temp_directory_path() /
                 ("qmrdev-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_root / "fs");
        qmr::SetDeviceRoot(m_root.string());
    }
    ~TempDevice() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path fs() const { return m_root / "fs"; }

    // Writes a host file below fs/ (folders made as needed); relative uses '/'.
    void writeFile(const std::string& relative, const std::string& bytes) const {
        auto p = fs() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The bytes of a host file below fs/; nullopt when it cannot be opened.
    std::optional<std::string> readFile(const std::string& relative) const {
        std::ifstream in(fs() / relative, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void makeDir(const std::string& relative) const { std::filesystem::create_directories(fs() / relative); }

private:
    std::filesystem::path m_root;
};

} // namespace qmr::testing
