// The bluetooth call tip: its controls and keys, the call reports, the call-centre and assistant lines.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/CheckBoxState.h>
#include <qmr/frame/ctrl/LabelState.h>

#include "qmr/clock.h"
#include "qmr/window.h"

using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using tiptest::RefreshWindow;

namespace {

class BluetoothTip : public tiptest::TipFixture {
protected:
    void TearDown() override {
        SimUnit::Instance().EndCall();
        tiptest::TipFixture::TearDown();
        qmr::clock::UseReal();
    }
    void Bluetooth(const Report& report) {
        ASSERT_TRUE(SimUnit::Instance().Inject(Server::Bluetooth, report));
    }
    // Redraw requests posted since the last reset.
    int Posted() {
        window.Pump();
        return RefreshWindow::Count();
    }
    // A control of a tip that no slot shows, made directly as that tip's builder would.
    IQMRCtrlBase* MakeForeignCtrl(UINT id, const GUID& type) {
        RECT rect = {0, 0, 10, 10};
        IQMRCtrlBase* ctrl = nullptr;
        page->CreateCtrl(page->m_nPageId, page->m_nSubPageId, nullptr, nullptr, page->m_hPageWnd, &ctrl, type,
                         id, &rect, page->m_szSkinPath, std::vector<int>{1, 2});
        return ctrl;
    }
};

} // namespace

TEST_F(BluetoothTip, the_call_tip_is_built_at_its_slot_origin_and_asks_for_the_call) {
    MakePage();
    SimUnit::Instance().StartCall(L"Ola", L"0123");
    SimUnit::Instance().ClearCalls();
    Command({0, 1, 0}, {0, 2, 0});
    struct Expect {
        UINT id;
        RECT rect;
        std::vector<int> images; // a key's normal face, then its pressed one
    } ctrls[] = {
        {4892, tiptest::Rect(176, 126, 650, 403), {31}},
        {4899, tiptest::Rect(584, 136, 642, 176), {45, 46}},
        {4895, tiptest::Rect(421, 312, 582, 392), {51, 52}},
        {4893, tiptest::Rect(324, 212, 505, 297), {47, 48}},
        {4894, tiptest::Rect(245, 312, 406, 392), {40, 41}},
        {4896, tiptest::Rect(228, 126, 569, 180), {}},
        {4898, tiptest::Rect(484, 169, 585, 196), {}},
    };
    ASSERT_EQ(std::size(ctrls), page->SlotCtrls(1).size());
    for (size_t i = 0; i < std::size(ctrls); ++i) {
        SCOPED_TRACE(ctrls[i].id);
        EXPECT_EQ(ctrls[i].id, page->SlotCtrls(1)[i]->GetCtrlID()); // in creation order
        EXPECT_TRUE(tiptest::SameRect(ctrls[i].rect, State(ctrls[i].id).rect));
        EXPECT_EQ(ctrls[i].images, State(ctrls[i].id).images);
    }
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(176, 126, 650, 403), page->SlotRect(1)));
    const stCtrlState& text = State(4896);
    EXPECT_EQ(std::vector<COLORREF>{0x0F0F0F}, text.colors);
    EXPECT_EQ(37u, text.textFormat);
    EXPECT_EQ(30, text.font.lfHeight);
    EXPECT_EQ(600, text.font.lfWeight);
    EXPECT_EQ(1, text.Of<stLabelState>().style);
    EXPECT_EQ(38u, State(4898).textFormat);
    EXPECT_EQ(std::vector<COLORREF>{0x0F0F0F}, State(4898).colors);
    // The name, then the state over it; no second has passed yet.
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 3 0", "RequestInfo 7 0", "RequestInfo 8 0",
                                        "RequestInfo 17 0"}),
              CallsTo(Server::Bluetooth));
    EXPECT_EQ(L"Talking", State(4896).text);
    EXPECT_EQ(L"", State(4898).text);
    EXPECT_TRUE(host.faults.empty());
}

TEST_F(BluetoothTip, a_running_call_shows_its_time_as_minutes_and_seconds) {
    qmr::clock::UseVirtual();
    MakePage();
    SimUnit::Instance().StartCall(L"Ola", L"0123");
    Command({1, 0, 0}, {2, 0, 0});
    qmr::RunFor(2500); // the unit reports each new second through the page's message loop
    EXPECT_EQ(L"00:02", State(4898).text);

    struct Case {
        LPARAM seconds;
        const wchar_t* text;
    } cases[] = {{3725, L"62:05"}, {59, L"00:59"}, {0, L""}, {-5, L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        RefreshWindow::Reset();
        Bluetooth(Report::Value(WM_BT_INFO, WPARAM_BT_CALLTIME, c.seconds));
        EXPECT_EQ(c.text, State(4898).text);
        EXPECT_EQ(1, Posted());
    }
}

TEST_F(BluetoothTip, call_texts_replace_the_line_and_every_call_report_posts_a_redraw) {
    MakePage();
    // No call tip yet: the reports change nothing and still ask for a redraw.
    RefreshWindow::Reset();
    Bluetooth(Report::Text(WM_BT_INFO, WPARAM_BT_CALLNAME, L"Ola"));
    Bluetooth(Report::Value(WM_BT_INFO, WPARAM_BT_CALLTIME, 12));
    EXPECT_EQ(nullptr, page->GetCtrl(4896));
    EXPECT_EQ(2, Posted());

    Command({1, 0, 0}, {2, 0, 0});
    window.Pump(); // the redraws the build's answers posted
    for (UINT code : {WPARAM_BT_CALLNAME, WPARAM_BT_CALLNUMBER, WPARAM_BT_CALLSTATE}) {
        SCOPED_TRACE(code);
        const std::wstring text = L"text " + std::to_wstring(code);
        RefreshWindow::Reset();
        Bluetooth(Report::Text(WM_BT_INFO, code, text));
        EXPECT_EQ(text, State(4896).text);
        // A null text leaves the line.
        page->WindowProc(WM_BT_INFO, code, 0);
        EXPECT_EQ(text, State(4896).text);
        EXPECT_EQ(2, Posted());
    }
    // Other codes change nothing and post nothing.
    RefreshWindow::Reset();
    Bluetooth(Report::Value(WM_BT_INFO, WPARAM_BT_CALLFLAGS, 1));
    Bluetooth(Report::Value(WM_BT_INFO, 99, 1));
    EXPECT_EQ(0, Posted());
    EXPECT_EQ(L"text 7", State(4896).text);
}

TEST_F(BluetoothTip, a_call_text_is_read_no_further_than_a_report_text_may_reach) {
    MakePage();
    Command({1, 0, 0}, {2, 0, 0});
    Bluetooth(Report::Text(WM_BT_INFO, WPARAM_BT_CALLNAME, L"Ola"));
    // Exactly as long as a text may be, and no terminator in it: nothing past it is read.
    std::vector<WCHAR> unterminated(PARSER_TEXT_MAX, L'x');
    for (UINT code : {WPARAM_BT_CALLNAME, WPARAM_BT_CALLNUMBER, WPARAM_BT_CALLSTATE}) {
        page->WindowProc(WM_BT_INFO, code, reinterpret_cast<LPARAM>(unterminated.data()));
        EXPECT_EQ(L"Ola", State(4896).text) << code;
    }
    std::vector<WCHAR> longest(PARSER_TEXT_MAX - 1, L'y');
    longest.push_back(0);
    page->WindowProc(WM_BT_INFO, WPARAM_BT_CALLSTATE, reinterpret_cast<LPARAM>(longest.data()));
    EXPECT_EQ(std::wstring(PARSER_TEXT_MAX - 1, L'y'), State(4896).text);
}

TEST_F(BluetoothTip, the_call_keys_reach_their_parsers) {
    MakePage();
    Command({1, 0, 0}, {2, 0, 0});
    struct Case {
        UINT id;
        Server server;
        std::vector<std::string> calls; // press, hold, release
    } cases[] = {
        {4893, Server::Bluetooth, {"KeyDown 1", "KeyUp 1"}},
        {4894, Server::Bluetooth, {"KeyDown 3", "KeyUp 3"}},
        {4895, Server::Bluetooth, {"KeyDown 4", "KeyUp 4"}},
        {4899, Server::Comm, {"KeyDown 160", "KeyHold 160", "KeyUp 160"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SimUnit::Instance().ClearCalls();
        for (LPARAM action : {PAGEKEY_PRESS, PAGEKEY_HOLD, PAGEKEY_RELEASE})
            EXPECT_EQ(0, page->DefWindowProcW(WM_PAGE_KEY, c.id, action));
        EXPECT_EQ(c.calls, CallsTo(c.server));
    }
    // Shown again after being hidden, the keys keep their bindings.
    Command({0, 0, 0}, {2, 0, 0});
    Command({0, 0, 1}, {0, 0, 2});
    SimUnit::Instance().ClearCalls();
    page->DefWindowProcW(WM_PAGE_KEY, 4893, PAGEKEY_PRESS);
    EXPECT_EQ((std::vector<std::string>{"KeyDown 1"}), CallsTo(Server::Bluetooth));
}

TEST_F(BluetoothTip, call_centre_and_assistant_reports_fill_their_tips_controls) {
    device.makeDir("Windows");
    device.writeFile("Windows/OrMaTipInfo.lng",
                     tiptest::Utf16LeFile(L"[English]\r\n2=Calling the centre\r\n"));
    MakePage();
    RefreshWindow::Reset();
    // Without their controls nothing changes and nothing is posted.
    Bluetooth(Report::Value(WM_BT_INFO, WPARAM_BT_ORMATIP, 2));
    Bluetooth(Report::Value(WM_BT_INFO, WPARAM_BT_SIRISTATE, 1));
    EXPECT_EQ(0, Posted());

    ASSERT_NE(nullptr, MakeForeignCtrl(5017, CTRLTYPE_LABEL));
    ASSERT_NE(nullptr, MakeForeignCtrl(5020, CTRLTYPE_CHECKBOX));
    // The label exists but no slot names the call-centre tip: set, not posted.
    Bluetooth(Report::Value(WM_BT_INFO, WPARAM_BT_ORMATIP, 2));
    EXPECT_EQ(L"Calling the centre", State(5017).text);
    EXPECT_EQ(0, Posted());
    Command({1, 0, 0}, {32, 0, 0});
    window.Pump();
    RefreshWindow::Reset();
    Bluetooth(Report::Value(WM_BT_INFO, WPARAM_BT_ORMATIP, 7)); // a text the file does not have
    EXPECT_EQ(L"", State(5017).text);
    EXPECT_EQ(1, Posted());

    RefreshWindow::Reset();
    Bluetooth(Report::Value(WM_BT_INFO, WPARAM_BT_SIRISTATE, 3));
    EXPECT_EQ(3, State(5020).Of<stCheckBoxState>().checked);
    EXPECT_EQ(0, Posted());
}
