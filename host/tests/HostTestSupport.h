// A throw-away device with the common parser and the test plug-ins in \Windows, and a started host on it.
#pragma once

#include "qmr/host/Host.h"

#include <qmr/clock.h>
#include <qmr/debuglog.h>
#include <qmr/testing/TempDevice.h>
#include <qmr/unit/SimUnit.h>

#include <filesystem>
#include <string>

namespace hosttest {

inline void Install(const qmr::testing::TempDevice& device, const std::string& dir, const std::string& file) {
    device.makeDir("Windows");
    std::filesystem::copy_file(dir + "/" + file, device.fs() / "Windows" / file,
                               std::filesystem::copy_options::overwrite_existing);
}

// Index of the first debug line containing text at or after from; -1 when none.
inline int LineOf(const std::wstring& text, int from = 0) {
    auto lines = qmr::debuglog::Entries();
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
        if (lines[i].find(text) != std::wstring::npos)
            return static_cast<int>(i);
    return -1;
}

class HostFixture {
public:
    explicit HostFixture(bool tip = false) {
        qmr::clock::UseVirtual();
        Install(device, QMR_PARSER_SERVER_DIR, "QMRCommParser.dll");
        Install(device, QMR_PARSER_SERVER_DIR, "QMRSettingParse.dll");
        Install(device, QMR_HOST_PLUGIN_DIR, "HostTestPage.dll");
        if (tip)
            Install(device, QMR_HOST_PLUGIN_DIR, "HostTestTip.dll");
        qmr::unit::SimUnit::Instance().Restart();
        qmr::unit::SimUnit::Instance().ClearCalls();
        qmr::debuglog::Clear();
    }
    ~HostFixture() { host.Stop(); }
    bool Load(bool tip = false) {
        std::string error;
        bool ok = host.Start(error) && (!tip || host.LoadPage(L"HostTestTip.dll", error)) &&
                  host.LoadPage(L"HostTestPage.dll", error);
        lastError = error;
        return ok;
    }
    qmr::testing::TempDevice device;
    qmr::host::Host host;
    std::string lastError;
};

} // namespace hosttest
