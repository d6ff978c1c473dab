// FuzzHost: the host a fuzz entry drives, started once for the whole run on a private copy of the assembled
// device with every page plug-in loaded, on the virtual clock. The copy is removed when the process ends.
#pragma once

#include "qmr/host/Host.h"
#include "qmr/testing/CtrlCentre.h"
#include "qmr/unit/SimUnit.h"

#include <qmr/clock.h>
#include <qmr/debuglog.h>
#include <qmr/device.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace qmr::fuzz {

class FuzzHost {
public:
    // The started host; the first call copies QMR_FUZZ_DEVICE_DIR and starts it (ending the process when it
    // cannot).
    static FuzzHost& Get() {
        static FuzzHost* instance = new FuzzHost(); // never deleted: pages outlive the run's statics
        return *instance;
    }

    qmr::host::Host& host() { return *m_host; }
    const std::filesystem::path& fs() const { return m_fs; }

    // Writes a host file below fs/ ('/' separated), folders made as needed.
    void WriteFile(const std::string& relative, const uint8_t* data, size_t size) const {
        const std::filesystem::path p = m_fs / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    void RemoveFile(const std::string& relative) const {
        std::error_code ignored;
        std::filesystem::remove(m_fs / relative, ignored);
    }

    // Shows sub-page n of the settings page (one turn of the loop after the switch).
    void Switch(UINT n) {
        std::string error;
        m_host->Switch(n, error);
        m_host->Turn();
    }
    // Deletes the settings sub-page (a switch to a number no page has). A page's worker thread (a picture
    // scan or search) ends with its page, so no thread of an input runs on into the next one, where the
    // leak check would take what it holds for a leak.
    void CloseSubPage() { Switch(kNoSubPage); }
    static constexpr UINT kNoSubPage = 11;

    // A finger down and up at a point, then a turn of the loop.
    void Tap(POINT pt) {
        m_host->TouchDown(pt);
        m_host->TouchUp(pt);
        m_host->Turn();
    }
    // A tap in the middle of the shown control id; false when it is not shown.
    bool TapCtrl(UINT id) {
        IQMRCtrlBase* ctrl = m_host->ShownCtrl(id);
        if (ctrl == nullptr)
            return false;
        Tap(qmr::testing::CtrlCentre(ctrl));
        return true;
    }
    // The end of one input: the debug log and the unit's call log are dropped, so a long run keeps its
    // memory flat.
    static void EndInput() {
        qmr::debuglog::Clear();
        qmr::unit::SimUnit::Instance().ClearCalls();
    }

private:
    // Removes the device copy at exit; the host itself is left to the process's end.
    struct Folder {
        std::filesystem::path root;
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    };

    FuzzHost() {
        static Folder folder;
        std::random_device rd;
        folder.root = std::filesystem::temp_directory_path() /
                      ("qmrfuzz-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::copy(QMR_FUZZ_DEVICE_DIR, folder.root, std::filesystem::copy_options::recursive);
        m_fs = folder.root / "fs";
        qmr::debuglog::EchoOff();
        qmr::SetDeviceRoot(folder.root.string());
        qmr::clock::UseVirtual();
        m_host = new qmr::host::Host();
        std::string error;
        if (!m_host->Start(error))
            Fail(error);
        for (const std::wstring& file : qmr::host::DevicePlugins())
            if (!m_host->LoadPage(file, error))
                Fail(error);
        m_host->Turn();
        qmr::debuglog::Clear();
    }
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "fuzz host: %s\n", why.c_str());
        std::exit(1);
    }

    qmr::host::Host* m_host = nullptr;
    std::filesystem::path m_fs;
};

} // namespace qmr::fuzz
