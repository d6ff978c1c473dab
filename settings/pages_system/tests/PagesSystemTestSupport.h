// Helpers the system page tests share: files of the assembled default device.
#pragma once

#include "qmr/testing/TempDevice.h"

#include <filesystem>
#include <initializer_list>

namespace systempagetest {

// Files of the assembled default device's \Windows, copied into the test device's.
inline void InstallAssembledFiles(const qmr::testing::TempDevice& device,
                                  std::initializer_list<const char*> names) {
    device.makeDir("Windows");
    for (const char* name : names)
        std::filesystem::copy_file(std::filesystem::path(QMR_ASSEMBLED_DEVICE_DIR) / "fs" / "Windows" / name,
                                   device.fs() / "Windows" / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace systempagetest
