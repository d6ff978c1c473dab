// Test doubles and a fixture for the tip page: a recording control host, a refresh window, the unit.
#pragma once

#include <windows.h>
#include "qmr/testing/CtrlStateOf.h"
#include "qmr/testing/TestCtrlHost.h"
#include <QMRCtrlState.h>

#include "CQMRHintStrip.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/testing/Utf16Bytes.h"
#include "qmr/text.h"
#include "qmr/unit/SimUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tiptest {

// The host's control registry: registered controls in order, and every fault of the page's use of it.
class RecordingHost final : public qmr::testing::TestCtrlHost {
public:
    int addCalls = 0;
    int removeCalls = 0;
    std::vector<std::string> faults; // a second AddCtrl of a registered control, RemoveCtrl of an unknown one

    STDMETHODIMP AddCtrl(IQMRCtrlBase* ctrl) override {
        ++addCalls;
        if (Holds(ctrl)) {
            faults.push_back("added twice");
            return S_FALSE;
        }
        ctrls.push_back(ctrl);
        return S_OK;
    }
    STDMETHODIMP RemoveCtrl(IQMRCtrlBase* ctrl) override {
        ++removeCalls;
        auto it = std::find(ctrls.begin(), ctrls.end(), ctrl);
        if (it == ctrls.end()) {
            faults.push_back("removed unknown");
            return E_INVALIDARG;
        }
        ctrls.erase(it);
        return S_OK;
    }
    bool Holds(IQMRCtrlBase* ctrl) const {
        return std::find(ctrls.begin(), ctrls.end(), ctrl) != ctrls.end();
    }
    // Ids of the registered controls; reading them also proves the pointers are alive (asan).
    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (IQMRCtrlBase* c : ctrls)
            ids.push_back(c->GetCtrlID());
        return ids;
    }
};

// The page window: counts the redraw requests sent to it and those posted once pumped.
class RefreshWindow {
public:
    RefreshWindow() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &RefreshWindow::Proc;
            wc.lpszClassName = L"TipTestWindow";
            RegisterClassW(&wc);
            registered = true;
        }
        m_hwnd = CreateWindowExW(0, L"TipTestWindow", L"tips", 0, 0, 0, 800, 480, nullptr, nullptr, nullptr,
                                 nullptr);
    }
    ~RefreshWindow() {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    HWND hwnd() const { return m_hwnd; }
    // Refreshes so far; posted ones count once the queue was pumped.
    static int Count() { return s_count; }
    static void Reset() { s_count = 0; }
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, m_hwnd, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_TIP_REFRESH) {
            ++s_count;
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    HWND m_hwnd = nullptr;
    static inline int s_count = 0;
};

// The page with its protected parts reachable by the tests.
class TestHintStrip : public CQMRHintStrip {
public:
    using CQMRHintStrip::GetCtrl;
    using CQMRHintStrip::SetPageCtrlKeyID;
    const RECT& SlotRect(int s) const { return m_rcSlotRect[s]; }
    const std::vector<IQMRCtrlBase*>& SlotCtrls(int s) const { return m_vtSlotCtrls[s]; }
    int SlotKind(int s) const { return m_nSlotKind[s]; }
    int VolumeMax() const { return m_nVolumeMax; }
    size_t ParserCount() const { return m_vtParsers.size(); }
    bool HasCommParser() const { return m_pTipCommParser != nullptr; }
    bool HasAudioParser() const { return m_pAudioParser != nullptr; }
    const BYTE* Status() const { return m_byStatus; }
};

// The nine servers the page makes, in its order.
// The unit's logged calls to one server, as "Operation a b"; without RequestInfo when asked.
inline std::vector<std::string> CallLines(qmr::unit::Server server, bool withRequests = true) {
    std::vector<std::string> out;
    for (const auto& c : qmr::unit::SimUnit::Instance().Calls()) {
        if (c.server != server || (!withRequests && c.operation == L"RequestInfo"))
            continue;
        std::string line = qmr::Utf8FromWide(c.operation);
        for (int64_t a : c.args)
            line += " " + std::to_string(a);
        out.push_back(line);
    }
    return out;
}

inline const std::vector<std::string>& PageServers() {
    static const std::vector<std::string> files = {
        "QMRCommParser.dll",     "QMRSetAudioParser.dll", "QMRBluetoothParser.dll",
        "QMRDVDNEWParser.dll",   "QMRDvdVirtParser.dll",  "QMRRadioParser.dll",
        "QMRSatRadioParser.dll", "QMRIpodParser.dll",     "CDCParser.dll"};
    return files;
}

inline void InstallFile(const qmr::testing::TempDevice& device, const std::string& from,
                        const std::string& name) {
    device.makeDir("Windows");
    std::filesystem::copy_file(from, device.fs() / "Windows" / name,
                               std::filesystem::copy_options::overwrite_existing);
}

// A UTF-16LE language file with a byte-order mark.
using qmr::testing::Utf16LeFile;

// One test's world: a device with the servers (all, or none), the unit, the host and a set-up page.
class TipFixture : public ::testing::Test {
protected:
    void SetUp() override { RefreshWindow::Reset(); }
    void TearDown() override { page.reset(); }

    void MakePage(bool withServers = true, bool withHost = true, bool fixtureTexts = true) {
        device.makeDir("Windows");
        if (withServers)
            for (const std::string& f : PageServers())
                InstallFile(device, std::string(QMR_PARSER_SERVER_DIR) + "/" + f, f);
        if (fixtureTexts)
            device.writeFile(
                "Windows/Audio.lng",
                Utf16LeFile(L"[English]\r\n1=Bass\r\n2=Middle\r\n3=Treble\r\n4=Loudness\r\n13=Row\r\n"
                            L"14=Column\r\n23=Flat\r\n24=Jazz\r\n25=Pop\r\n26=Rock\r\n27=Classic\r\n"
                            L"28=Vocal\r\n"));
        qmr::unit::SimUnit::Instance().Restart();
        page = std::make_unique<TestHintStrip>();
        page->SetCallBackFunAndHWnd(nullptr, nullptr, window.hwnd());
        if (withHost)
            page->AddInterfacePointer(&host, QMR_IFKIND_IMAGELOADER);
        qmr::unit::SimUnit::Instance().ClearCalls();
        EXPECT_EQ(1, page->InitPage());
    }

    // Sends the host's tip command.
    void Command(std::vector<int> show, std::vector<int> kind, WPARAM wParam = 1) {
        stTipCommand cmd = {};
        for (int i = 0; i < TIP_SLOT_COUNT; ++i) {
            cmd.show[i] = show[i];
            cmd.kind[i] = kind[i];
        }
        page->WindowProc(WM_TIP_COMMAND, wParam, reinterpret_cast<LPARAM>(&cmd));
    }

    // Calls the page made on one server, as "Operation a b".
    std::vector<std::string> CallsTo(qmr::unit::Server server) const { return CallLines(server); }

    const stCtrlState& State(UINT id) {
        return qmr::testing::CtrlStateOf(page->GetCtrl(static_cast<int>(id)), id);
    }

    qmr::testing::TempDevice device;
    RecordingHost host;
    RefreshWindow window;
    std::unique_ptr<TestHintStrip> page;
};

inline RECT Rect(int l, int t, int r, int b) {
    return RECT{l, t, r, b};
}
inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace tiptest
