// A started host on a throw-away device with the unit's parser servers and one settings plug-in.
#pragma once

#include <windows.h>

#include "SettingTestSupport.h"
#include "qmr/host/Host.h"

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
    // A tap as a finger gives it: down and up at the same point, then one turn of the loop.
    void Tap(POINT pt) {
        host.TouchDown(pt);
        host.TouchUp(pt);
        host.Turn();
    }

    SettingDevice device;
    qmr::host::Host host;
    qmr::host::HostedPage* page = nullptr;
    std::string error;

private:
    std::wstring m_file;
};

} // namespace settingtest
