// Test device and host doubles for the main menu and layout-record tests: parsers, skin and texts installed.
#pragma once

#include "qmr/testing/TestCtrlHost.h"
#include <QMRPage.h>

#include "qmr/testing/TempDevice.h"
#include "qmr/text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace menutest {

using TestCtrlHost = qmr::testing::TestCtrlHost;

// The assembled default device's menu skin and texts (drawn and converted at build time) in a test
// device's \Windows.
inline void InstallMenuFiles(const qmr::testing::TempDevice& device) {
    device.makeDir("Windows");
    const std::filesystem::path assembled =
        std::filesystem::path(QMR_ASSEMBLED_DEVICE_DIR) / "fs" / "Windows";
    for (const char* name : {"SettingPublic.QSkin", "SettingLang.lng"})
        std::filesystem::copy_file(assembled / name, device.fs() / "Windows" / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

// A throw-away device with the settings parsers and the default device's menu skin and texts in \Windows.
class MenuDevice : public qmr::testing::TempDevice {
public:
    explicit MenuDevice(const std::string& unitIni = "") {
        makeDir("Windows");
        for (const char* server : {"QMRCommParser.dll", "QMRSettingParse.dll"})
            Copy(std::filesystem::path(QMR_PARSER_SERVER_DIR) / server, server);
        InstallMenuFiles(*this);
        if (!unitIni.empty()) {
            std::filesystem::path ini = root() / "unit.ini";
            writeHost(ini, unitIni);
        }
    }

private:
    void Copy(const std::filesystem::path& from, const char* name) const {
        std::filesystem::copy_file(from, fs() / "Windows" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void writeHost(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

// unit.ini text that sets the feature block.
inline std::string FeatureIni(const std::string& bytes, int valid) {
    return "[comm]\nfuncflags=" + bytes + "\nfuncflags_valid=" + std::to_string(valid) + "\n";
}

// A top-level 800x480 window standing in for the host's page window.
inline HWND MakePageWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = ::DefWindowProcW;
        cls.lpszClassName = L"QmrMenuTestPage";
        RegisterClassW(&cls);
        registered = true;
    }
    return CreateWindowExW(0, L"QmrMenuTestPage", L"page", 0, 0, 0, 800, 480, nullptr, nullptr, nullptr,
                           nullptr);
}

inline const stCtrlState& StateOf(IQMRCtrlBase* ctrl) {
    return *ctrl->GetCtrlState();
}

inline RECT Rect(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace menutest
