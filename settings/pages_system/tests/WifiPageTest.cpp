// The Wi-Fi page with the real framework, its layout and the simulated unit's Wi-Fi parser.
#include "PagesSystemTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>
#include "SettingTestSupport.h"

#include "CWifiPage.h"
#include "qmr/testing/CtrlStateOf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using settingtest::CallsOf;

namespace {

// The using declarations make inherited members public, so the tests read the page's real state
// and no behaviour is overridden.
class TestWifiPage : public CWifiPage {
public:
    using CWifiPage::m_nKeyMode;
    using CWifiPage::m_nTimerID;
    using CWifiPage::m_szConnectKey;
    using CWifiPage::m_vtWifiItems;
};

class WifiPageTest : public ::testing::Test {
protected:
    // The layout files and the Wi-Fi server have to be in place before Open, because the page
    // loads its controls and asks for the networks while it opens.
    void SetUp() override {
        systempagetest::InstallAssembledFiles(m_device, {"WifikSet.xml", "ie.lng", "NetWorkPage.QSkin"});
        settingtest::InstallServer(m_device, "QMRWifiInfo.dll");
        m_wnd = settingtest::MakePageWindow();
        m_comm = settingtest::MakeCommParser();
        Open();
    }
    void TearDown() override {
        // The page goes first, while the parser and the window it was given still exist.
        Close();
        if (m_comm != nullptr)
            m_comm->Release();
        DestroyWindow(m_wnd);
        // This handle is static and outlives the fixture, so it is reset to keep the next test
        // from seeing a destroyed window.
        CQMRSettingBase::m_shPageWnd = nullptr;
    }
    // The unit's networks as unit.ini gives them, then the page made and opened as the container does.
    void Open(const std::string& unitIni = "") {
        // An empty text leaves the unit as it is; otherwise the unit is restarted to take up the
        // new settings. A test that opens a second page calls Close first, because replacing
        // m_page would destroy the old page without its ClosePage.
        if (!unitIni.empty()) {
            m_device.writeFile("../unit.ini", unitIni);
            SimUnit::Instance().Restart();
        }
        CQMRSettingBase::m_shPageWnd = m_wnd;
        m_page = std::make_unique<TestWifiPage>();
        // Both interfaces are handed over before InitPage, so that they are there when the page
        // sets itself up and is shown.
        m_page->AddInterfacePointer(&m_host, QMR_IFKIND_IMAGELOADER);
        m_page->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
        m_page->InitPage();
        m_page->ShowPage(1);
    }
    void Close() {
        // Makes a second call harmless: a test may close the page itself, and TearDown then closes
        // again.
        if (!m_page)
            return;
        m_page->ClosePage();
        m_page.reset();
    }
    const stCtrlState& State(UINT id) {
        return qmr::testing::CtrlStateOf(m_page->GetCtrlById(static_cast<int>(id)), id);
    }
    bool Visible(UINT id) { return State(id).visible; }
    // The command goes straight to the page with the control's id, so no touch on the button
    // itself is played.
    void Press(UINT id) { m_page->DefWindowProcW(WM_COMMAND, id, 0); }
    // A finger on a list row, as the host routes it: the row becomes the list's current one.
    void TouchRow(int row) {
        IQMRCtrlBase* list = m_page->GetCtrlById(IDC_WIFI_LIST);
        ASSERT_NE(nullptr, list);
        const stCtrlState& s = *list->GetCtrlState();
        const stListState& rows = s.Of<stListState>();
        // The point lies 20 to the right of the list's left edge and 10 below the row's top edge.
        // With rows 49 high and the list unscrolled, row 1 is touched at 59 below the list's top.
        // The row must be one of those in view, as a row above `top` would give a point above the
        // list.
        POINT pt = {s.rect.left + 20, s.rect.top + (row - rows.top) * rows.itemHeight + 10};
        list->OnTouchDown(pt);
        list->OnTouchUp(pt);
    }
    std::wstring Cell(int row, size_t column) {
        const stListState& list = State(IDC_WIFI_LIST).Of<stListState>();
        // The marker text keeps a missing row apart from a row whose cell is empty, which matters
        // because an empty second cell means "not linked" in these tests.
        if (row < 0 || static_cast<size_t>(row) >= list.rows.size())
            return L"<no row>";
        const auto& cells = list.rows[static_cast<size_t>(row)].cells;
        return column < cells.size() ? cells[column] : L"";
    }
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> out;
        for (const auto& row : State(IDC_WIFI_LIST).Of<stListState>().rows)
            out.push_back(row.cells.empty() ? L"" : row.cells[0]);
        return out;
    }
    // The image each visible signal icon shows, -1 for a hidden one.
    std::vector<int> Icons() {
        std::vector<int> out;
        for (UINT id = IDC_WIFI_SIGNAL; id < IDC_WIFI_SIGNAL + WIFI_SIGNAL_ICONS; ++id) {
            const stCtrlState& s = State(id);
            // A visible icon that has no image also counts as -1. The result has one entry for
            // each icon, whatever the number of networks.
            out.push_back(s.visible && !s.images.empty() ? s.images[0] : -1);
        }
        return out;
    }
    // Returns the pointer the page itself holds and no copy, so a test can change the record in
    // place and compare its address with a sent command. The name is the bare one, without the
    // privacy text the list shows. Null means that the page has no such network.
    LISTWIFIITEMINFO* Record(const wchar_t* name) {
        for (INT_PTR i = 0; i < m_page->m_vtWifiItems.GetSize(); ++i)
            if (std::wcscmp(m_page->m_vtWifiItems[i]->tchName, name) == 0)
                return m_page->m_vtWifiItems[i];
        return nullptr;
    }
    void Report(WPARAM code, LPARAM value) {
        // The value takes the unit's own route to the page through the simulated server. In front
        // of :: only types and namespaces are looked up, so Report::Value finds the unit's Report
        // and not this method.
        SimUnit::Instance().Inject(Server::Wifi, Report::Value(WM_WIFI_INFO, code, value));
    }
    // Keys typed one after another.
    void Type(std::initializer_list<UINT> keys) {
        for (UINT id : keys)
            Press(id);
    }
    std::wstring Key() { return m_page->m_szConnectKey; }

    settingtest::SettingDevice m_device;
    settingtest::TestImageLoader m_host;
    IQMRCommParser* m_comm = nullptr;
    HWND m_wnd = nullptr;
    // Declared last and therefore destroyed first, before the device and the image loader whose
    // address the page was given.
    std::unique_ptr<TestWifiPage> m_page;
};

// The letter keys have consecutive ids in alphabetical order, so Q is A + 16 and Z is A + 25. An
// id stands for a key and not for a character: the A key types "=" in symbol mode.
constexpr UINT kKeyA = IDC_WIFI_KEY_A;
constexpr UINT kKeyQ = IDC_WIFI_KEY_A + 16;
constexpr UINT kKeyZ = IDC_WIFI_KEY_A + 25;
constexpr UINT kDigit1 = IDC_WIFI_KEY_DIGIT0 + 1;

} // namespace

// Encryption is looked at before authentication: 0 gives WEP even with authentication 7, and 1
// gives a public network with that same 7, which together with encryption 6 means WPA2 PSK. With
// encryption 6, authentication 0 is public and 1 is shared and secured.
TEST(WifiPagePrivacy, names_and_the_secured_rule_by_encryption_status_and_authentication) {
    struct Case {
        int encryption, auth;
        const wchar_t* name;
        bool secured;
    } cases[] = {
        {0, 0, L"(WEP)", true}, // WEP needs its key with open authentication too
        {0, 7, L"(WEP)", true},      {1, 7, L"(PUBLIC)", false},  {6, 0, L"(PUBLIC)", false},
        {6, 1, L"(SHARED)", true},   {4, 2, L"(WPA WPA2)", true}, {4, 3, L"(WPA)", true},
        {4, 4, L"(WPA PSK)", true},  {4, 5, L"(WPA None)", true}, {6, 6, L"(WPA2)", true},
        {6, 7, L"(WPA2 PSK)", true}, {6, 9, L"(WPA WPA2)", true},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, static_cast<LPCWSTR>(CWifiPage::GetPrivacyStr(c.encryption, c.auth)))
            << c.encryption << "/" << c.auth;
        EXPECT_EQ(c.secured, CWifiPage::IsPrivacy(c.encryption, c.auth) != 0)
            << c.encryption << "/" << c.auth;
    }
}

// The five levels share three images: levels 0 and 1 give image 0, level 2 gives 1, levels 3 and 4
// give 2, and an open network adds 3. The values sit at the steps: -91 and -90 part levels 0 and
// 1, and -72 and -71 part levels 2 and 3, where the image changes too.
TEST(WifiPagePrivacy, signal_levels_and_their_icon_images) {
    struct Case {
        int dbm, level, securedImage, openImage;
    } cases[] = {{-91, 0, 0, 3}, {-90, 1, 0, 3}, {-81, 2, 1, 4}, {-72, 2, 1, 4},
                 {-71, 3, 2, 5}, {-67, 4, 2, 5}, {-66, 4, 2, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.level, CWifiPage::SignalLevel(c.dbm)) << c.dbm;
        EXPECT_EQ(c.securedImage, CWifiPage::SignalImage(c.dbm, 4, 4)) << c.dbm;
        EXPECT_EQ(c.openImage, CWifiPage::SignalImage(c.dbm, 1, 0)) << c.dbm;
    }
}

TEST_F(WifiPageTest, opening_lists_the_units_networks_with_privacy_and_signal_icons) {
    EXPECT_EQ(std::vector<std::wstring>({L"HomeNet(WPA2 PSK)", L"CafeFree(PUBLIC)", L"Office(WPA PSK)"}),
              Names());
    // HomeNet -60 secured, CafeFree -75 open, Office -85 secured; two icons without a row.
    EXPECT_EQ(std::vector<int>({2, 4, 0, -1, -1}), Icons());
    const stListState& list = State(IDC_WIFI_LIST).Of<stListState>();
    ASSERT_EQ(2u, list.columns.size());
    EXPECT_EQ(250, list.columns[0].width);
    EXPECT_EQ(80, list.columns[1].width);
    EXPECT_EQ(49, list.itemHeight);
    EXPECT_FALSE(Visible(IDC_WIFI_NOTICE));
    EXPECT_FALSE(Visible(IDC_WIFI_KEYBOARD));
    EXPECT_TRUE(State(IDC_WIFI_CONNECT).enabled);
    EXPECT_EQ(L"Connect", State(IDC_WIFI_CONNECT).text);
    std::vector<int64_t> requests;
    for (const auto& call : CallsOf(Server::Wifi, L"RequestInfo"))
        requests.push_back(call.args[0]);
    // The whole vector is compared, so the order of the requests counts as well as their number.
    EXPECT_EQ(std::vector<int64_t>({16, 1, 2, 3, 4, 5}), requests);
    auto sends = CallsOf(Server::Wifi, L"SendCommand");
    ASSERT_FALSE(sends.empty());
    // Only the last command is checked: once open, the page reports itself as shown, with 1 as the
    // third argument.
    EXPECT_EQ(std::vector<int64_t>({WIFICMD_PAGESTATE, WIFICMD_PAGESTATE, 1}), sends.back().args);

    // Forgets the calls made while opening, so that what follows holds the closing calls only.
    SimUnit::Instance().ClearCalls();
    Close();
    sends = CallsOf(Server::Wifi, L"SendCommand");
    ASSERT_EQ(2u, sends.size());
    EXPECT_EQ(0, sends[0].args[2]); // hidden
    EXPECT_EQ(0, sends[1].args[2]); // closing
    // Hidden, then the page's callback withdrawn before the closing command and the release, and all of it
    // before the base's setting parser goes, which is after the page's own members.
    std::vector<std::wstring> closing;
    for (const auto& call : SimUnit::Instance().Calls())
        if (call.server == Server::Wifi || call.server == Server::Setting)
            closing.push_back((call.server == Server::Wifi ? L"wifi " : L"setting ") + call.operation);
    EXPECT_EQ(std::vector<std::wstring>({L"wifi SendCommand", L"wifi UnregisterEventCallBack",
                                         L"wifi SendCommand", L"setting UnregisterEventCallBack"}),
              closing);
}

TEST_F(WifiPageTest, a_repeated_record_updates_its_row_and_an_unknown_removal_only_redraws_icons) {
    Press(IDC_WIFI_SCAN); // the unit reports every network again
    EXPECT_EQ(3u, Names().size());
    LISTWIFIITEMINFO* home = Record(L"HomeNet");
    ASSERT_NE(nullptr, home);
    // Written through the page's own pointer, the value is still -95 after the scan, so the icon
    // falls from image 2 to 0 while the number of rows stays at three.
    home->nSignal = -95; // weaker at the next scan
    Press(IDC_WIFI_SCAN);
    EXPECT_EQ(3u, Names().size());
    EXPECT_EQ(0, Icons()[0]);

    // This record is on the test's stack and in no list. The removal must match nothing, so all
    // three rows stay and the icons are drawn as before.
    LISTWIFIITEMINFO stranger{};
    m_page->WindowProc(WM_WIFI_INFO, WPARAM_WIFI_DELLIST, reinterpret_cast<LPARAM>(&stranger));
    EXPECT_EQ(3u, Names().size());
    EXPECT_EQ(std::vector<int>({0, 4, 0, -1, -1}), Icons());
}

TEST_F(WifiPageTest, after_a_removal_updates_marks_and_icons_land_on_the_networks_own_rows) {
    ASSERT_TRUE(SimUnit::Instance().RemoveWifiNetwork(L"HomeNet"));
    EXPECT_EQ(std::vector<std::wstring>({L"CafeFree(PUBLIC)", L"Office(WPA PSK)"}), Names());
    EXPECT_EQ(std::vector<int>({4, 0, -1, -1, -1}), Icons());

    // Office keeps row number 2 from the unit but is list row 1 now.
    LISTWIFIITEMINFO* office = Record(L"Office");
    ASSERT_NE(nullptr, office);
    ASSERT_EQ(2, office->nRow);
    office->bConnected = 1;
    // -50 is above the -71 step, so the secured icon changes from 0 to 2, and it must do so in the
    // second place.
    office->nSignal = -50;
    m_page->WindowProc(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, reinterpret_cast<LPARAM>(office));
    EXPECT_EQ(std::vector<std::wstring>({L"CafeFree(PUBLIC)", L"Office(WPA PSK)"}), Names());
    EXPECT_EQ(L"Linked", Cell(1, 1));
    EXPECT_EQ(L"", Cell(0, 1));
    EXPECT_EQ(std::vector<int>({4, 2, -1, -1, -1}), Icons());
    // The unit names its own row number, 2, and the page has to translate it into list row 1. Used
    // directly, 2 would point behind the last of the two rows.
    Report(WPARAM_WIFI_SELROW, 2);
    EXPECT_EQ(1, State(IDC_WIFI_LIST).Of<stListState>().sel);
    EXPECT_TRUE(State(IDC_WIFI_LIST).Of<stListState>().rows[1].marked);

    ASSERT_TRUE(SimUnit::Instance().AddWifiNetwork(L"Lab", 4, 4, -70));
    EXPECT_EQ(L"Lab(WPA PSK)", Names().back());
    EXPECT_EQ(std::vector<int>({4, 2, 2, -1, -1}), Icons());
    // The same record reported as no longer connected clears the mark in its row and adds no
    // fourth row.
    office->bConnected = 0;
    m_page->WindowProc(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, reinterpret_cast<LPARAM>(office));
    EXPECT_EQ(L"", Cell(1, 1));
    EXPECT_EQ(3u, Names().size());
}

TEST_F(WifiPageTest, a_record_name_without_terminator_is_read_within_its_field) {
    // Left uninitialised on purpose of the loops below: they fill both text fields to their last
    // character, so neither holds a terminator.
    LISTWIFIITEMINFO record;
    for (WCHAR& ch : record.tchName)
        ch = L'N';
    for (WCHAR& ch : record.tchKey)
        ch = L'K';
    record.nRow = 3;
    record.bConnected = 1;
    record.nAuthMode = 1;
    record.nEncryptStatus = 1;
    record.nSignal = -60; // no zero word up to the record's end: a read past it is caught by the sanitizers
    ASSERT_TRUE(SimUnit::Instance().Inject(Server::Wifi,
                                           Report::RecordOf(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, record)));
    // The record is added as a fourth row behind the three the unit already had.
    ASSERT_EQ(4u, Names().size());
    EXPECT_EQ(std::wstring(259, L'N'), Names().back()); // 260 name characters and the privacy, cut to 259
}

TEST_F(WifiPageTest, card_reports_equal_to_the_current_state_are_ignored_except_the_first) {
    // The card is present at this point, so the notice comes from the connection report, and the
    // card report that follows brings no change that could hide it.
    Report(WPARAM_WIFI_CONNECTSTATE, 0); // a failed connection shows the notice
    ASSERT_TRUE(Visible(IDC_WIFI_NOTICE));
    EXPECT_EQ(L"Not connected", State(IDC_WIFI_NOTICE).text);
    Report(WPARAM_WIFI_CARDSTATE, 1); // equal: the notice stays
    EXPECT_TRUE(Visible(IDC_WIFI_NOTICE));

    // Losing the card empties the list, hides the icons and disables the controls; its return has
    // to undo all of this and fetch the three networks again.
    SimUnit::Instance().SetWifiCard(false);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(std::vector<int>({-1, -1, -1, -1, -1}), Icons());
    EXPECT_EQ(L"No Wi-Fi card", State(IDC_WIFI_NOTICE).text);
    EXPECT_TRUE(Visible(IDC_WIFI_NOTICE));
    EXPECT_FALSE(State(IDC_WIFI_CONNECT).enabled);
    EXPECT_FALSE(State(IDC_WIFI_LIST).enabled);
    SimUnit::Instance().SetWifiCard(true);
    EXPECT_FALSE(Visible(IDC_WIFI_NOTICE));
    EXPECT_TRUE(State(IDC_WIFI_CONNECT).enabled);
    EXPECT_EQ(3u, Names().size());

    // A page opened without the card: the first report equals the starting state and is applied.
    Close();
    // The first page was closed above, so the restarted unit meets a new page that has not had any
    // card report yet.
    Open("[wifi]\ncard=0\n");
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(Visible(IDC_WIFI_NOTICE));
    EXPECT_EQ(L"No Wi-Fi card", State(IDC_WIFI_NOTICE).text);
    EXPECT_FALSE(State(IDC_WIFI_SCAN).enabled);
}

TEST_F(WifiPageTest, an_open_network_connects_without_a_key_and_disconnects) {
    TouchRow(1); // CafeFree
    // Cleared after the touch, so that the count below covers the connect button alone.
    SimUnit::Instance().ClearCalls();
    Press(IDC_WIFI_CONNECT);
    EXPECT_FALSE(Visible(IDC_WIFI_KEYBOARD));
    auto sends = CallsOf(Server::Wifi, L"SendCommand");
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ(WIFICMD_CONNECT, sends[0].args[0]);
    // The command carries the address of the page's record, so the record has to stay in place
    // while the connection is being made.
    EXPECT_EQ(reinterpret_cast<intptr_t>(Record(L"CafeFree")), sends[0].args[2]);
    EXPECT_TRUE(Visible(IDC_WIFI_NOTICE));
    EXPECT_EQ(L"Connecting...", State(IDC_WIFI_NOTICE).text);
    EXPECT_FALSE(State(IDC_WIFI_CONNECT).enabled);

    // Lets the simulated unit finish connecting and report back; until then the connect button
    // stays disabled.
    qmr::RunFor(1600);
    EXPECT_EQ(L"Linked", Cell(1, 1));
    EXPECT_FALSE(Visible(IDC_WIFI_NOTICE));
    EXPECT_TRUE(State(IDC_WIFI_CONNECT).enabled);

    Press(IDC_WIFI_DISCONNECT);
    // A single blank replaces the mark as soon as the button is pressed; the cell becomes truly
    // empty only when the unit has reported the end of the connection.
    EXPECT_EQ(L" ", Cell(1, 1));
    EXPECT_EQ(L"Disconnecting...", State(IDC_WIFI_NOTICE).text);
    qmr::RunFor(1600);
    EXPECT_EQ(L"", Cell(1, 1));
    EXPECT_EQ(0, Record(L"CafeFree")->bConnected);

    // A row outside the table connects nothing.
    SimUnit::Instance().ClearCalls();
    // The command goes to the list control and not through the page, so the button handlers must
    // find out for themselves that the current row belongs to no network.
    m_page->GetCtrlById(IDC_WIFI_LIST)->SendCtrlCmd(LISTCMD_DELETEITEM, static_cast<WPARAM>(-1), 0);
    Press(IDC_WIFI_CONNECT);
    Press(IDC_WIFI_DISCONNECT);
    EXPECT_TRUE(CallsOf(Server::Wifi, L"SendCommand").empty());
}

TEST_F(WifiPageTest, a_secured_network_connects_with_the_typed_key_which_is_never_written_out) {
    TouchRow(0); // HomeNet, WPA2-PSK
    Press(IDC_WIFI_CONNECT);
    ASSERT_TRUE(Visible(IDC_WIFI_KEYBOARD));
    EXPECT_TRUE(Visible(IDC_WIFI_KEYTEXT));
    // The keyboard lies over the page's other controls.
    EXPECT_EQ(
        m_page->GetCtrlById(IDC_WIFI_KEYBOARD),
        m_host.At(POINT{State(IDC_WIFI_KEYBOARD).rect.left + 2, State(IDC_WIFI_KEYBOARD).rect.top + 2}));

    SimUnit::Instance().ClearCalls();
    Press(IDC_WIFI_KEYOK); // no key yet: nothing, the keyboard stays
    EXPECT_TRUE(CallsOf(Server::Wifi, L"SendCommand").empty());
    EXPECT_TRUE(Visible(IDC_WIFI_KEYBOARD));

    // A new keyboard starts with capitals, so these keys give "ZQ1". Two mode presses then lead
    // through small letters to symbols, where the next two keys add "#=".
    Type({kKeyZ, kKeyQ, kDigit1});
    Press(IDC_WIFI_KEYMODE);
    Press(IDC_WIFI_KEYMODE);
    Type({6285, kKeyA}); // '#' and '=' in symbol mode
    EXPECT_EQ(L"ZQ1#=", Key());
    // The text field shows one star for each of the five characters and never the key itself.
    EXPECT_EQ(L"*****", State(IDC_WIFI_KEYTEXT).text);
    Press(IDC_WIFI_KEYOK);
    EXPECT_FALSE(Visible(IDC_WIFI_KEYBOARD));
    EXPECT_EQ(L"", Key());
    EXPECT_EQ(L"", State(IDC_WIFI_KEYTEXT).text);
    auto sends = CallsOf(Server::Wifi, L"SendCommand");
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ(WIFICMD_CONNECT, sends[0].args[0]);
    qmr::RunFor(1600);
    EXPECT_EQ(L"Linked", Cell(0, 1));
    EXPECT_EQ(1, Record(L"HomeNet")->bConnected);
    // After the connection the record no longer holds the key, so it cannot be read back from the
    // page's list either.
    EXPECT_EQ(0, Record(L"HomeNet")->tchKey[0]);

    EXPECT_FALSE(qmr::debuglog::Contains(L"ZQ1#="));
    for (const auto& call : SimUnit::Instance().Calls())
        for (size_t i = 0; i + 1 < call.bytes.size(); ++i)
            EXPECT_FALSE(call.bytes[i] == 'Z' && call.bytes[i + 4] == 'Q') << "the key in the call log";

    // A connected secured network connects again without the keyboard.
    Press(IDC_WIFI_CONNECT);
    EXPECT_FALSE(Visible(IDC_WIFI_KEYBOARD));
}

TEST_F(WifiPageTest, the_key_takes_sixteen_characters_and_closing_the_keyboard_clears_it) {
    TouchRow(2); // Office, WPA-PSK
    Press(IDC_WIFI_CONNECT);
    // Removing from an empty key must leave it empty.
    Press(IDC_WIFI_KEYBACK); // nothing to remove
    EXPECT_EQ(L"", Key());
    Press(IDC_WIFI_KEYSPACE);
    // The blank and sixteen letters make seventeen presses. The last letter, P, is the one
    // refused, and the key ends in O.
    for (int i = 0; i < 16; ++i)
        Press(kKeyA + static_cast<UINT>(i));
    EXPECT_EQ(L" ABCDEFGHIJKLMNO", Key()); // the blank counts; the 17th character is refused
    EXPECT_EQ(std::wstring(16, L'*'), State(IDC_WIFI_KEYTEXT).text);
    Press(IDC_WIFI_KEYBACK);
    EXPECT_EQ(L" ABCDEFGHIJKLMN", Key());
    Press(IDC_WIFI_KEYCLOSE);
    EXPECT_FALSE(Visible(IDC_WIFI_KEYBOARD));
    EXPECT_EQ(L"", Key());
    EXPECT_EQ(L"", State(IDC_WIFI_KEYTEXT).text);
    // The calls were not cleared in this test, so the commands sent while opening the page are
    // looked at too.
    for (const auto& call : CallsOf(Server::Wifi, L"SendCommand"))
        EXPECT_EQ(WIFICMD_PAGESTATE, call.args[0]); // nothing was connected
}

TEST_F(WifiPageTest, mode_presses_cycle_capitals_small_letters_and_symbols) {
    TouchRow(0);
    Press(IDC_WIFI_CONNECT);
    // Collects the ids of all visible controls from the keyboard's background to the last symbol
    // key, so that two keyboard states can be compared as a whole.
    auto shownKeys = [this] {
        std::set<UINT> shown;
        for (UINT id = IDC_WIFI_KEYBOARD; id <= IDC_WIFI_KEYSYMBOL + 5; ++id)
            if (Visible(id))
                shown.insert(id);
        return shown;
    };
    struct Step {
        const wchar_t* a;
        const wchar_t* q;
        bool space;
        bool symbolKeys;
    } steps[] = {{L"A", L"Q", true, false},
                 {L"a", L"q", true, false},
                 {L"=", L"$", false, true},
                 {L"A", L"Q", true, false}};
    // Step 0 checks the keyboard as it opens, and each later step presses the mode key once first.
    // Three presses therefore come back to capitals. The digit keys keep their text throughout.
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0)
            Press(IDC_WIFI_KEYMODE);
        EXPECT_EQ(steps[i].a, State(kKeyA).text) << i;
        EXPECT_EQ(steps[i].q, State(kKeyQ).text) << i;
        EXPECT_EQ(L"1", State(kDigit1).text) << i;
        EXPECT_EQ(steps[i].space, Visible(IDC_WIFI_KEYSPACE)) << i;
        for (UINT id = IDC_WIFI_KEYSYMBOL; id <= IDC_WIFI_KEYSYMBOL + 5; ++id)
            EXPECT_EQ(steps[i].symbolKeys, Visible(id)) << i << " " << id;
    }
    // The loop has ended in capitals, where the symbol keys are hidden; their texts can still be
    // read.
    EXPECT_EQ(L"#", State(6285).text);
    EXPECT_EQ(L"~", State(6280).text);

    // Reopened in symbol mode, the keyboard shows the keys that switching to it shows.
    Press(IDC_WIFI_KEYMODE);
    Press(IDC_WIFI_KEYMODE);
    std::set<UINT> switched = shownKeys();
    EXPECT_EQ(size_t(WIFI_KEYBOARD_CTRLS - 1), switched.size()); // every control but the space key
    Press(IDC_WIFI_KEYCLOSE);
    EXPECT_TRUE(shownKeys().empty());
    // Closing hides the controls and clears the key but keeps the mode, so reopening must restore
    // the symbol layout and not the capitals.
    EXPECT_EQ(2, m_page->m_nKeyMode);
    Press(IDC_WIFI_CONNECT);
    EXPECT_EQ(switched, shownKeys());
    Press(6285);
    EXPECT_EQ(L"#", Key());
}

TEST_F(WifiPageTest, the_notice_timer_on_the_page_window_hides_the_notice_every_three_seconds) {
    Report(WPARAM_WIFI_CONNECTSTATE, 0);
    ASSERT_TRUE(Visible(IDC_WIFI_NOTICE));
    EXPECT_EQ(UINT_PTR(WIFI_TIMER_ID), m_page->m_nTimerID);
    // 2990 and then 20 more milliseconds bracket the 3000 of the timer: still shown shortly before
    // it fires, hidden shortly after.
    qmr::RunFor(2990);
    EXPECT_TRUE(Visible(IDC_WIFI_NOTICE));
    qmr::RunFor(20);
    EXPECT_FALSE(Visible(IDC_WIFI_NOTICE));
    Report(WPARAM_WIFI_DISCONNSTATE, 0); // still connected: shown, hidden again by the repeating timer
    EXPECT_EQ(L"Still connected", State(IDC_WIFI_NOTICE).text);
    EXPECT_TRUE(Visible(IDC_WIFI_NOTICE));
    // The timer was not started anew for the second notice; its next tick comes within this span.
    qmr::RunFor(3010);
    EXPECT_FALSE(Visible(IDC_WIFI_NOTICE));
    Report(WPARAM_WIFI_CONNECTSTATE, 2); // connecting stops the timer: the notice stays
    // Longer than two timer periods, so a timer that was still running would have hidden the
    // notice.
    qmr::RunFor(6100);
    EXPECT_TRUE(Visible(IDC_WIFI_NOTICE));
    EXPECT_EQ(0u, m_page->m_nTimerID);
}

TEST_F(WifiPageTest, paging_down_moves_the_five_icons_to_the_new_visible_rows) {
    // The four signals give the open images 3, 3, 4 and 5. The call takes authentication before
    // encryption, the reverse of GetPrivacyStr: 0 and 1 here mean an open network, while
    // encryption 0 would be a secured WEP one.
    const int signals[] = {-95, -85, -75, -69};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(SimUnit::Instance().AddWifiNetwork(L"Extra" + std::to_wstring(i), 0, 1, signals[i]));
    ASSERT_EQ(7u, Names().size());
    EXPECT_EQ(std::vector<int>({2, 4, 0, 3, 3}), Icons());
    Press(IDC_WIFI_PAGEDOWN);
    // Seven rows with five in view leave 2 as the last top row, so the page stops there and does
    // not go on by a full five.
    EXPECT_EQ(2, State(IDC_WIFI_LIST).Of<stListState>().top);
    // The icons now belong to rows 2 to 6: Office with 0, then the four added networks.
    EXPECT_EQ(std::vector<int>({0, 3, 3, 4, 5}), Icons());
    EXPECT_EQ(State(IDC_WIFI_SIGNAL).rect.top, 76); // each icon stays beside its visible row
    Press(IDC_WIFI_PAGEUP);
    EXPECT_EQ(std::vector<int>({2, 4, 0, 3, 3}), Icons());
}
