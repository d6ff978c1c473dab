// The 3G dial-up page's tests: catalogue and operator files, a dialer window double and the page rig.
#pragma once

#include "LangSetPageTestSupport.h"
#include "PagesSystemTestSupport.h"
#include "SettingTestSupport.h"

#include "CNetWork.h"
#include "qmr/testing/CtrlCentre.h"

#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>
#include <QMRDialer.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nettest {

using langtest::Utf16File;
using qmr::unit::Server;
using qmr::unit::SimUnit;

// One operator section: its keys in file order ("OPERATOR=..." among them).
using Section = std::vector<std::wstring>;

// An operator file beside the host program with the given sections; numbers[i] names section i.
inline void WriteOperatorFile(const qmr::testing::TempDevice& device, const std::string& name,
                              const std::vector<std::pair<int, Section>>& sections) {
    std::vector<std::wstring> lines;
    for (const auto& [number, keys] : sections) {
        lines.push_back(L"[" + std::to_wstring(number) + L"]");
        lines.insert(lines.end(), keys.begin(), keys.end());
        lines.push_back(L"[-" + std::to_wstring(number) + L"-]");
    }
    device.writeFile("Windows/" + name, Utf16File(lines));
}

// "3GCountryInfo.ini": one key per country (name=operator file), in display order.
inline void WriteCatalogue(const qmr::testing::TempDevice& device,
                           const std::vector<std::pair<std::wstring, std::wstring>>& countries) {
    std::vector<std::wstring> lines = {L"[CountryName]"};
    for (const auto& [name, file] : countries)
        lines.push_back(name + L"=" + file);
    lines.push_back(L"[-CountryName-]");
    device.writeFile("Windows/3GCountryInfo.ini", Utf16File(lines));
}

// The small catalogue most tests use: two countries with two operators each.
inline void WriteTwoCountries(const qmr::testing::TempDevice& device) {
    WriteCatalogue(device, {{L"中国", L"China3G.ini"}, {L"Deutschland", L"Germany3G.ini"}});
    WriteOperatorFile(device, "China3G.ini",
                      {{0, {L"OPERATOR=China Unicom", L"PHONE=*99#", L"APN=3gnet", L"USER=", L"PASSWORD="}},
                       {1, {L"OPERATOR=China Telecom", L"PHONE=#777", L"APN=ctnet"}}});
    WriteOperatorFile(device, "Germany3G.ini",
                      {{0, {L"OPERATOR=Telekom", L"APN=internet.telekom", L"USER=telekom", L"PASSWORD=tm"}},
                       {1, {L"OPERATOR=Vodafone", L"APN=web.vodafone.de"}}});
}

// A stand-in for the dialer program: a top-level window named "QmrDialer" that counts its notices.
class TestDialer {
public:
    TestDialer() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW cls = {};
            cls.lpfnWndProc = &TestDialer::Proc;
            cls.lpszClassName = L"QmrTestDialer";
            RegisterClassW(&cls);
            registered = true;
        }
        updates() = 0;
        m_wnd = CreateWindowExW(0, L"QmrTestDialer", QMR_DIALER_WINDOW, 0, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    }
    ~TestDialer() { DestroyWindow(m_wnd); }
    TestDialer(const TestDialer&) = delete;
    TestDialer& operator=(const TestDialer&) = delete;

    static int& updates() {
        static int count = 0;
        return count;
    }

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_DIALER_UPDATE)
            ++updates();
        return DefWindowProcW(wnd, msg, wParam, lParam);
    }
    HWND m_wnd = nullptr;
};

enum class Layout { DeviceFile, None };
enum class Flash { QMRFlash, NANDFlash, None };

// The device (servers, texts, layout, flash folders), a page window, and the page as the container makes
// it: the common parser registered for the page's reports (the host registers its page), the hand-ins in
// the container's order, InitPage and ShowPage (1). Files are written before Open.
class NetRig {
public:
    explicit NetRig(Layout layout = Layout::DeviceFile, Flash flash = Flash::QMRFlash) {
        systempagetest::InstallAssembledFiles(device, {"ie.lng"});
        if (layout == Layout::DeviceFile)
            systempagetest::InstallAssembledFiles(device, {"NetWorkSet.xml"});
        if (flash == Flash::QMRFlash)
            device.makeDir("QMRFlash");
        if (flash != Flash::None)
            device.makeDir("NANDFlash");
        m_wnd = settingtest::MakePageWindow();
        CQMRSettingBase::m_shPageWnd = m_wnd;
    }
    ~NetRig() {
        if (page != nullptr) {
            page->ClosePage();
            settingtest::SetReportRegistration(comm, page.get(), false);
            page.reset();
        }
        if (comm != nullptr)
            comm->Release();
        DestroyWindow(m_wnd);
        CQMRSettingBase::m_shPageWnd = nullptr;
    }
    NetRig(const NetRig&) = delete;
    NetRig& operator=(const NetRig&) = delete;

    void Open(bool withComm = true) {
        if (withComm)
            comm = settingtest::MakeCommParser();
        page = std::make_unique<CNetWork>();
        settingtest::SetReportRegistration(comm, page.get(), true);
        page->AddInterfacePointer(&ctrlHost, QMR_IFKIND_IMAGELOADER);
        page->AddInterfacePointer(comm, QMR_IFKIND_COMMPARSER);
        page->InitPage();
        page->ShowPage(1);
    }

    IQMRCtrlBase* Ctrl(UINT id) const { return page->GetCtrlById(static_cast<int>(id)); }
    const stCtrlState* State(UINT id) const {
        IQMRCtrlBase* ctrl = Ctrl(id);
        return ctrl != nullptr ? ctrl->GetCtrlState() : nullptr;
    }
    std::vector<std::wstring> Rows(UINT listId) const {
        std::vector<std::wstring> rows;
        if (const stCtrlState* s = State(listId))
            for (const stListRowState& row : s->Of<stListState>().rows)
                rows.push_back(row.cells.empty() ? L"" : row.cells[0]);
        return rows;
    }
    int Selected(UINT listId) const {
        const stCtrlState* s = State(listId);
        return s != nullptr ? s->Of<stListState>().sel : -2;
    }
    std::wstring Text(UINT id) const {
        const stCtrlState* s = State(id);
        return s != nullptr ? s->text : L"(no control)";
    }

    // A finger on row n of a list, routed as the host routes touches.
    void TapRow(UINT listId, int row) {
        IQMRCtrlBase* list = Ctrl(listId);
        ASSERT_NE(nullptr, list);
        RECT r;
        list->GetCtrlRect(&r);
        const stListState& rows = list->GetCtrlState()->Of<stListState>();
        POINT pt = {(r.left + r.right) / 2, r.top + (row - rows.top) * rows.itemHeight + rows.itemHeight / 2};
        ASSERT_EQ(list, ctrlHost.At(pt)) << "the list is not the control under the touch";
        list->OnTouchDown(pt);
        list->OnTouchUp(pt);
    }
    void TapOk() {
        IQMRCtrlBase* ok = Ctrl(IDC_3G_OK);
        ASSERT_NE(nullptr, ok);
        const POINT pt = qmr::testing::CtrlCentre(ok);
        ASSERT_EQ(ok, ctrlHost.At(pt)) << "OK is not the control under the touch";
        ok->OnTouchDown(pt);
        ok->OnTouchUp(pt);
    }

    // A file below the device's fs/ as UTF-16LE text decoded, nullopt when it is not there.
    std::optional<std::wstring> FileText(const std::string& relative) const {
        const std::optional<std::string> file = device.readFile(relative);
        if (!file)
            return std::nullopt;
        const std::string& bytes = *file;
        std::wstring text;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return text;
    }
    void WriteRasInfo(const std::vector<std::wstring>& lines, const std::string& folder = "QMRFlash") const {
        device.writeFile(folder + "/RasInfo.ini", Utf16File(lines));
    }

    // The 3G state requests the common parser received.
    static size_t StateRequests() {
        size_t n = 0;
        for (const qmr::unit::CallRecord& call : settingtest::CallsOf(Server::Comm, L"SendCommand"))
            if (call.args.size() == 3 && call.args[0] == COMM_CMD_ASKINFO &&
                call.args[1] == WPARAM_COMM_3GSTATE && call.args[2] == 0)
                ++n;
        return n;
    }

    settingtest::SettingDevice device;
    settingtest::TestImageLoader ctrlHost;
    IQMRCommParser* comm = nullptr;
    std::unique_ptr<CNetWork> page;

private:
    HWND m_wnd = nullptr;
};

// A text in the file's form: lines joined with CRLF, each ended by one.
inline std::wstring Lines(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    return text;
}

} // namespace nettest
