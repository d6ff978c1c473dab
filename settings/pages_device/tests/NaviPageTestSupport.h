// Shared by the navigation page and file browser tests: a card on the test device, the storage profiles,
// the host's processor as the page uses it, and touches on the page's list.
#pragma once

#include "CQMRNaviSetPage.h"
#include "qmr/testing/StubProcessor.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>
#include "DevicePageTestSupport.h"
#include "qmr/testing/CtrlCentre.h"

#include <QMRCtrlCmd.h>
#include <QMRPageMsg.h>

#include <qmr/window.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace navitest {

using namespace settingtest;

// The host's system processor as the page sees it: a stored navigation path and version lists.
class NaviProcessor final : public qmr::testing::StubProcessor {
public:
    std::wstring path = L"\\Storagecard\\Navi\\Navi.exe";
    bool refuseStore = false;
    std::vector<std::wstring> stored; // paths SetNaviPath accepted or refused, in order
    std::vector<std::wstring> versions = {L"A", L"B", L"2048", L"1024", L"X", L"Y"};
    // Version lists for the next calls, one per call, before falling back to versions; appended to the
    // caller's array as the host does.
    std::deque<std::vector<std::wstring>> nextVersions;

    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetNaviPath(int* kind, WCHAR* out, WCHAR* second) override {
        *kind = 0;
        second[0] = 0;
        wcscpy(out, path.c_str());
        return S_OK;
    }
    STDMETHODIMP SetNaviPath(int, const WCHAR* newPath) override {
        stored.push_back(newPath);
        if (refuseStore)
            return E_INVALIDARG;
        path = newPath;
        return S_OK;
    }
    STDMETHODIMP GetSystemVersions(CStringArray& out) override {
        std::vector<std::wstring> list = versions;
        if (!nextVersions.empty()) {
            list = nextVersions.front();
            nextVersions.pop_front();
        }
        for (const std::wstring& v : list)
            out.Add(CString(v.c_str()));
        return S_OK;
    }
};

// A storage profile's "Folder" value under HKLM\System\StorageManager\Profiles.
inline void SetProfileFolder(const wchar_t* profile, const wchar_t* folder) {
    const std::wstring path = std::wstring(L"System\\StorageManager\\Profiles\\") + profile;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    if (folder != nullptr)
        RegSetValueExW(key, L"Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                       static_cast<DWORD>((wcslen(folder) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// The page on a device with a storage card: \Storagecard with Navi\Navi.exe, Maps\b.exe and a text file.
class NaviPageTest : public devicetest::DevicePageTest<CQMRNaviSetPage> {
protected:
    void SetUp() override {
        devicetest::CopyWindowsFiles(m_device, {"SettingLang.lng", "SettingNavi.QSkin", "ReadVersion.dll"});
        InstallServer(m_device, "QMRBluetoothParser.dll");
        m_device.writeFile("Storagecard/Navi/Navi.exe", "program");
        m_device.writeFile("Storagecard/Maps/b.exe", "program");
        m_device.writeFile("Storagecard/readme.txt", "text");
        SetProfileFolder(L"SDMemory", L"Storagecard");
        DevicePageTest::SetUp();
    }
    void TearDown() override {
        if (m_page != nullptr)
            SetReportRegistration(m_comm, m_page, false);
        DevicePageTest::TearDown();
        m_page = nullptr;
        CQMRSettingBase::m_spProcessor = nullptr;
    }

    // The container's part and the host's: processor, kinds 0 and 2, the page registered for the common
    // parser's reports, InitPage, shown.
    CQMRNaviSetPage* OpenNavi(bool withProcessor = true) {
        CQMRSettingBase::m_spProcessor = withProcessor ? &m_processor : nullptr;
        Attach(new CQMRNaviSetPage);
        SetReportRegistration(m_comm, m_page, true);
        m_page->InitPage();
        m_page->ShowPage(1);
        return m_page;
    }

    // A finger released on a control, as the framework reports it (an unbound button: WM_COMMAND).
    void Tap(UINT id) {
        IQMRCtrlBase* c = Ctrl(id);
        ASSERT_NE(c, nullptr) << id;
        const POINT pt = qmr::testing::CtrlCentre(c);
        c->OnTouchDown(pt);
        c->OnTouchUp(pt);
    }
    // A finger on a row of the list 1618, which reports WM_LIST_SELECT.
    void TapRow(int row) {
        IQMRCtrlBase* list = Ctrl(1618);
        ASSERT_NE(list, nullptr);
        RECT r;
        list->GetCtrlRect(&r);
        const POINT pt = {r.left + 40, r.top + row * State(1618).Of<stListState>().itemHeight + 10};
        list->OnTouchDown(pt);
        list->OnTouchUp(pt);
    }
    // Column 0 of every row, and each row's kind.
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (const auto& row : State(1618).Of<stListState>().rows)
            rows.push_back(row.cells.empty() ? L"" : row.cells[0]);
        return rows;
    }
    std::vector<int> Kinds() {
        std::vector<int> kinds;
        for (const auto& row : State(1618).Of<stListState>().rows)
            kinds.push_back(row.data);
        return kinds;
    }
    // Whether the version view (1608, 1610) or the browser view (1618, 1620) shows.
    bool BrowserShown() { return State(1618).visible && State(1620).visible && !State(1610).visible; }
    bool VersionViewShown() { return State(1610).visible && State(1608).visible && !State(1618).visible; }

    void TakeCardOut() {
        std::filesystem::rename(m_device.fs() / "Storagecard", m_device.root() / "card-out");
    }
    void PutCardIn() { std::filesystem::rename(m_device.root() / "card-out", m_device.fs() / "Storagecard"); }

    NaviProcessor m_processor;
};

} // namespace navitest
