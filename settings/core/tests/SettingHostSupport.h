// A started host on a throw-away device with the unit's parser servers and one settings plug-in.
#pragma once

#include <windows.h>

#include "HostTap.h"
#include "SettingTestSupport.h"
#include "qmr/host/Host.h"

#include <gtest/gtest.h>

#include <string>

namespace settingtest {

class SettingHost {
public:
    // pluginPath: the built plug-in, copied into \Windows under its own file name.
    explicit SettingHost(const std::string& pluginPath) {
        const std::filesystem::path plugin(pluginPath);
        std::filesystem::copy_file(plugin, device.fs() / "Windows" / plugin.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
        m_file = plugin.filename().wstring();
    }
    ~SettingHost() { host.Stop(); }

    // Starts the host and loads the plug-in as page 17; false with the reason in error.
    bool Load() {
        return host.Start(error) && host.LoadPage(m_file, error) && (page = host.Find(17)) != nullptr;
    }
    void Tap(POINT pt) { HostTap(host, pt); }
    // A tap in the middle of the shown control id, which must be shown.
    void TapCtrl(UINT id) { ASSERT_TRUE(HostTapCtrl(host, id)) << "no shown control " << id; }

    SettingDevice device;
    qmr::host::Host host;
    qmr::host::HostedPage* page = nullptr;
    std::string error;

private:
    std::wstring m_file;
};

} // namespace settingtest
