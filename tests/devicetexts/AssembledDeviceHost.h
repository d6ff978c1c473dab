// The host on a throw-away copy of the assembled device (build/<preset>/device) with every page plug-in
// of its \Windows loaded, on the virtual clock.
#pragma once

#include "qmr/host/Host.h"
#include "qmr/host/ScriptRunner.h"
#include "qmr/testing/TempDevice.h"

#include <qmr/clock.h>
#include <qmr/debuglog.h>
#include <qmr/device.h>

#include <afx.h>

#include <filesystem>
#include <string>
#include <vector>

namespace devicetexts {

class AssembledDeviceHost {
    qmr::testing::TempDevice m_device; // made first, removed last

public:
    AssembledDeviceHost() {
        std::filesystem::copy(QMR_ASSEMBLED_DEVICE_DIR, m_device.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        qmr::SetDeviceRoot(m_device.root().string()); // again, so the copied registry is read
        qmr::debuglog::EchoOff();
        qmr::clock::UseVirtual();
    }
    ~AssembledDeviceHost() { host.Stop(); }
    AssembledDeviceHost(const AssembledDeviceHost&) = delete;
    AssembledDeviceHost& operator=(const AssembledDeviceHost&) = delete;

    // Starts the host and loads every page plug-in; false with the reason in error.
    bool Start() {
        if (!host.Start(error))
            return false;
        for (const std::wstring& file : qmr::host::DevicePlugins())
            if (!host.LoadPage(file, error))
                return false;
        host.Turn();
        return true;
    }

    // The languages the shell's processor offers, in its order.
    std::vector<std::wstring> OfferedLanguages() {
        std::vector<std::wstring> names;
        IQMRLanguageList* list = nullptr;
        if (host.Processor() == nullptr ||
            FAILED(host.Processor()->QueryInterface(IID_IQMRLanguageList, reinterpret_cast<void**>(&list))))
            return names;
        CStringArray found, flags;
        WCHAR current[MAX_PATH] = {};
        if (SUCCEEDED(list->GetLanguageList(found, current, flags)))
            for (INT_PTR i = 0; i < found.GetSize(); ++i)
                names.emplace_back(static_cast<LPCWSTR>(found[i]));
        list->Release();
        return names;
    }

    // Script lines as qmrhost runs them; false with the line and the reason in error.
    bool Run(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            std::string why;
            if (!runner.RunLine(line, why)) {
                error = line + ": " + why;
                return false;
            }
        }
        return true;
    }

    std::filesystem::path Windows() const { return m_device.fs() / "Windows"; }

    qmr::host::Host host;
    qmr::host::ScriptRunner runner{host};
    std::string error;
};

} // namespace devicetexts
