// A throw-away device whose \Windows\ holds the test parser servers.
#pragma once

#include "qmr/testing/TempDevice.h"

#include <filesystem>

namespace qmr::testing {

class TestServerDevice : public TempDevice {
public:
    TestServerDevice() {
        makeDir("Windows");
        std::filesystem::copy_file(QMR_TEST_PARSE_SERVER, fs() / "Windows" / "QMRTestParse.dll");
        std::filesystem::copy_file(QMR_TEST_NOREG_SERVER, fs() / "Windows" / "QMRTestNoReg.dll");
    }
};

} // namespace qmr::testing
