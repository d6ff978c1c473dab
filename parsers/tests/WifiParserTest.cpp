// The Wi-Fi parser through COM: the networks, connecting with a key that is never kept, scans while shown.
#include "ServerHarness.h"

#include "qmr/debuglog.h"
#include "qmr/unit/SimUnit.h"

#include <parsers/QMRWifiInfo.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

using qmr::unit::SimUnit;

namespace {

// Keeps the Wi-Fi reports in arrival order as code and value pairs. Tests clear seen between
// steps, so that a later check covers only what came after.
struct WifiPage {
    struct Seen {
        WPARAM code;
        LPARAM value;
    };
    std::vector<Seen> seen;
    // ctx is the page given at registration. Messages other than WM_WIFI_INFO are left out of seen
    // but still answered with 1.
    static LRESULT CallBack(UINT msg, WPARAM w, LPARAM l, void* ctx) {
        if (msg == WM_WIFI_INFO)
            static_cast<WifiPage*>(ctx)->seen.push_back({w, l});
        return 1;
    }
    // Picks the values of one code and keeps their order, so {2, 1} means 2 was reported before 1,
    // whatever other codes came in between.
    std::vector<LPARAM> Values(WPARAM code) const {
        std::vector<LPARAM> v;
        for (const Seen& s : seen)
            if (s.code == code)
                v.push_back(s.value);
        return v;
    }
};

class WifiParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimUnit::Instance().Restart();
        // The unit's time is m_now, so it moves only when a test adds to it. The lambda holds
        // this, so TearDown has to remove the clock before the fixture is destroyed.
        SimUnit::Instance().SetClock([this] { return m_now; });
        // Emptied so that a later Contains can match only lines written from here on.
        qmr::debuglog::Clear();
        ASSERT_EQ(S_OK, qmr::testing::CreateParser(m_device, "QMRWifiInfo.dll", CLSID_QMRWifiInfo,
                                                   IID_IQMRWifiInfo, &m_wifi));
        ASSERT_EQ(S_OK, qmr::testing::SetEventCallBack(m_wifi, &WifiPage::CallBack, &m_page, true));
    }
    // The callback is removed while the parser is still held, because its context points at
    // m_page, which dies with the fixture.
    void TearDown() override {
        qmr::testing::SetEventCallBack(m_wifi, &WifiPage::CallBack, &m_page, false);
        m_wifi->Release();
        SimUnit::Instance().SetClock(nullptr);
        SimUnit::Instance().Restart();
    }
    // The page's opening requests; the networks in list order.
    std::vector<LISTWIFIITEMINFO*> Open() {
        // The answers reach m_page before RequestInfo returns, so the list can be read at once
        // without a Pump.
        for (UINT code : {16u, 1u, 2u, 5u})
            m_wifi->RequestInfo(code, 0);
        std::vector<LISTWIFIITEMINFO*> nets;
        // Each value is the address of the unit's own record, not a copy. That is how tests pass a
        // key in through tchKey and later see bConnected change.
        for (LPARAM p : m_page.Values(WPARAM_WIFI_ADDLIST))
            nets.push_back(reinterpret_cast<LISTWIFIITEMINFO*>(p));
        m_page.seen.clear();
        return nets;
    }

    qmr::testing::TempDevice m_device;
    uint64_t m_now = 1000;
    IQMRWifiInfo* m_wifi = nullptr;
    WifiPage m_page;
};

} // namespace

// Sends the requests itself instead of calling Open, which would clear the very answers checked
// here.
TEST_F(WifiParserTest, the_opening_requests_give_the_card_and_every_network_in_row_order) {
    for (UINT code : {16u, 1u, 2u, 5u})
        EXPECT_EQ(S_OK, m_wifi->RequestInfo(code, 0));
    auto nets = m_page.Values(WPARAM_WIFI_ADDLIST);
    ASSERT_EQ(3u, nets.size());
    const wchar_t* names[] = {L"HomeNet", L"CafeFree", L"Office"};
    for (int i = 0; i < 3; ++i) {
        auto* r = reinterpret_cast<LISTWIFIITEMINFO*>(nets[i]);
        EXPECT_EQ(i, r->nRow);
        EXPECT_STREQ(names[i], r->tchName);
        EXPECT_EQ(0, r->bConnected);
    }
    EXPECT_EQ(std::vector<LPARAM>({1}), m_page.Values(WPARAM_WIFI_CARDSTATE));
    EXPECT_EQ(std::vector<LPARAM>({0}), m_page.Values(WPARAM_WIFI_CONNECTITEM));
    // Row 0 is a real row (HomeNet), so having no connected network shows as no SELROW report at
    // all, not as a 0.
    EXPECT_TRUE(m_page.Values(WPARAM_WIFI_SELROW).empty());
}

TEST_F(WifiParserTest, a_secured_network_connects_with_a_key_which_is_wiped_and_never_logged) {
    auto nets = Open();
    LISTWIFIITEMINFO* home = nets[0];
    // The command itself returns S_OK even though the join is refused; the refusal arrives only as
    // CONNECTSTATE 0.
    EXPECT_EQ(S_OK, m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(home)));
    EXPECT_EQ(std::vector<LPARAM>({0}), m_page.Values(WPARAM_WIFI_CONNECTSTATE)); // no key: not connected

    m_page.seen.clear();
    // Leaves only the calls made from here on, so the loop below looks at the connect that carries
    // a key.
    SimUnit::Instance().ClearCalls();
    std::wcscpy(home->tchKey, L"correct horse");
    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(home));
    // State 2 comes at once and means the join is under way; state 1 follows when it is done.
    EXPECT_EQ(std::vector<LPARAM>({2}), m_page.Values(WPARAM_WIFI_CONNECTSTATE));
    // The key is already gone while the join is still pending, before any Pump.
    EXPECT_EQ(0, home->tchKey[0]);
    for (const auto& call : SimUnit::Instance().Calls())
        EXPECT_TRUE(call.bytes.empty()) << "a record was copied into the call log";

    // A join takes 1500 ms: at 1499 the page still has only the state 2 report, and one
    // millisecond later the Pump completes it.
    m_now += 1499;
    SimUnit::Instance().Pump();
    EXPECT_EQ(1u, m_page.seen.size());
    m_now += 1;
    SimUnit::Instance().Pump();
    EXPECT_EQ(std::vector<LPARAM>({2, 1}), m_page.Values(WPARAM_WIFI_CONNECTSTATE));
    EXPECT_EQ(std::vector<LPARAM>({reinterpret_cast<LPARAM>(home)}), m_page.Values(WPARAM_WIFI_CONNECTITEM));
    EXPECT_EQ(1, home->bConnected);

    m_page.seen.clear();
    m_wifi->RequestInfo(WPARAM_WIFI_SELROW, 0);
    // The 0 here is HomeNet's row, answered now that a network is connected.
    EXPECT_EQ(std::vector<LPARAM>({0}), m_page.Values(WPARAM_WIFI_SELROW));

    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_DISCONNECT, reinterpret_cast<LPARAM>(home));
    // Leaving takes the same 1500 ms as joining and reports 2, then 1; CONNECTITEM 0 then says
    // that no network is connected.
    m_now += 1500;
    SimUnit::Instance().Pump();
    EXPECT_EQ(std::vector<LPARAM>({2, 1}), m_page.Values(WPARAM_WIFI_DISCONNSTATE));
    EXPECT_EQ(std::vector<LPARAM>({0}), m_page.Values(WPARAM_WIFI_CONNECTITEM));
    EXPECT_EQ(0, home->bConnected);
}

TEST_F(WifiParserTest, an_open_network_connects_without_a_key_and_a_foreign_record_is_refused_unread) {
    auto nets = Open();
    // A record of the test's own, at an address the unit never handed out. Its key must survive,
    // since the unit wipes keys only in its own records.
    LISTWIFIITEMINFO stranger{};
    std::wcscpy(stranger.tchKey, L"leave me");
    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(&stranger));
    EXPECT_EQ(std::vector<LPARAM>({0}), m_page.Values(WPARAM_WIFI_CONNECTSTATE));
    EXPECT_STREQ(L"leave me", stranger.tchKey);
    EXPECT_TRUE(qmr::debuglog::Contains(L"not one of the unit's networks"));

    m_page.seen.clear();
    // CafeFree gets no key, unlike HomeNet, which was refused without one. 2000 ms is past the
    // 1500 ms a join needs.
    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(nets[1]));
    m_now += 2000;
    SimUnit::Instance().Pump();
    EXPECT_EQ(std::vector<LPARAM>({2, 1}), m_page.Values(WPARAM_WIFI_CONNECTSTATE));
    // A message other than WM_WIFI_INFO is turned down with E_NOTIMPL, whatever the command.
    EXPECT_EQ(E_NOTIMPL, m_wifi->SendCommand(WM_WIFI_INFO + 1, WIFICMD_SCAN, 0));
}

TEST_F(WifiParserTest, scan_results_arrive_every_five_seconds_while_the_page_is_shown) {
    auto nets = Open();
    // Showing the page starts the five-second wait: nothing is due at 4999 ms, and one full list
    // is due at 5000.
    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_PAGESTATE, 1);
    m_now += 4999;
    SimUnit::Instance().Pump();
    EXPECT_TRUE(m_page.seen.empty());
    m_now += 1;
    SimUnit::Instance().Pump();
    std::vector<LPARAM> expected;
    for (LISTWIFIITEMINFO* r : nets)
        expected.push_back(reinterpret_cast<LPARAM>(r));
    // Addresses are compared, so a scan must hand out the same records again in the same order,
    // not fresh copies.
    EXPECT_EQ(expected, m_page.Values(WPARAM_WIFI_ADDLIST));
    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_PAGESTATE, 0);
    // Two more scan periods pass with the page hidden. seen was not cleared, so 3 means that no
    // further results came.
    m_now += 10000;
    SimUnit::Instance().Pump();
    EXPECT_EQ(3u, m_page.Values(WPARAM_WIFI_ADDLIST).size());
}

TEST_F(WifiParserTest, records_a_page_holds_stay_readable_after_the_unit_reloads) {
    auto nets = Open();
    // The restart builds the network list anew, while the page's registration, made earlier, keeps
    // the old records alive.
    SimUnit::Instance().Restart();
    EXPECT_STREQ(L"HomeNet", nets[0]->tchName); // the old record is still alive
    m_wifi->RequestInfo(WPARAM_WIFI_ADDLIST, 0);
    auto fresh = m_page.Values(WPARAM_WIFI_ADDLIST);
    ASSERT_EQ(3u, fresh.size());
    // The old record still occupies its memory, so the new one cannot have the same address by
    // chance.
    EXPECT_NE(reinterpret_cast<LPARAM>(nets[0]), fresh[0]);
}

TEST_F(WifiParserTest, requests_3_and_4_answer_the_connected_signal_and_the_network_count) {
    auto nets = Open();
    m_wifi->RequestInfo(WPARAM_WIFI_SIGNAL, 0);
    m_wifi->RequestInfo(WPARAM_WIFI_COUNT, 0);
    // With no network connected the signal is answered as 0, not left out.
    EXPECT_EQ(std::vector<LPARAM>({0}), m_page.Values(WPARAM_WIFI_SIGNAL));
    EXPECT_EQ(std::vector<LPARAM>({3}), m_page.Values(WPARAM_WIFI_COUNT));
    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(nets[1]));
    m_now += 1500;
    SimUnit::Instance().Pump();
    m_page.seen.clear();
    m_wifi->RequestInfo(WPARAM_WIFI_SIGNAL, 0);
    // The signal is that of CafeFree, the network joined above.
    EXPECT_EQ(std::vector<LPARAM>({-75}), m_page.Values(WPARAM_WIFI_SIGNAL));
}

TEST_F(WifiParserTest, networks_come_and_go_up_to_ten_and_rows_are_never_given_twice) {
    auto nets = Open();
    SimUnit& unit = SimUnit::Instance();
    // The new network is reported inside the call, so the page sees it without a Pump.
    ASSERT_TRUE(unit.AddWifiNetwork(L"Lab", 6, 4, -66));
    auto added = m_page.Values(WPARAM_WIFI_ADDLIST);
    ASSERT_EQ(1u, added.size());
    auto* lab = reinterpret_cast<LISTWIFIITEMINFO*>(added[0]);
    EXPECT_STREQ(L"Lab", lab->tchName);
    EXPECT_EQ(3, lab->nRow);
    EXPECT_FALSE(unit.AddWifiNetwork(L"Lab", 0, 1, -50)); // names are unique
    EXPECT_FALSE(unit.AddWifiNetwork(L"", 0, 1, -50));
    // These six take rows 4 to 9 and bring the count to 10 (3 at the start, Lab, then 6), so the
    // next one is refused.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(unit.AddWifiNetwork(L"Net" + std::to_wstring(i), 0, 1, -50));
    EXPECT_FALSE(unit.AddWifiNetwork(L"Eleventh", 0, 1, -50));

    m_page.seen.clear();
    ASSERT_TRUE(unit.RemoveWifiNetwork(L"HomeNet"));
    EXPECT_EQ(std::vector<LPARAM>({reinterpret_cast<LPARAM>(nets[0])}), m_page.Values(WPARAM_WIFI_DELLIST));
    EXPECT_STREQ(L"HomeNet", nets[0]->tchName); // still readable by a page that holds it
    EXPECT_FALSE(unit.RemoveWifiNetwork(L"HomeNet"));
    // The removal made room for one more, but the freed row 0 is not used again.
    EXPECT_TRUE(unit.AddWifiNetwork(L"Eleventh", 0, 1, -50));
    auto* eleventh = reinterpret_cast<LISTWIFIITEMINFO*>(m_page.Values(WPARAM_WIFI_ADDLIST).back());
    EXPECT_EQ(10, eleventh->nRow); // rows 0-9 were given before
    EXPECT_EQ(1, nets[1]->nRow);   // the others keep theirs

    m_page.seen.clear();
    m_wifi->RequestInfo(WPARAM_WIFI_ADDLIST, 0);
    // Ten networks, less HomeNet, plus Eleventh.
    EXPECT_EQ(10u, m_page.Values(WPARAM_WIFI_ADDLIST).size());
}

TEST_F(WifiParserTest, removing_the_connected_network_or_the_card_ends_the_connection) {
    auto nets = Open();
    SimUnit& unit = SimUnit::Instance();
    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(nets[1]));
    m_now += 1500;
    unit.Pump();
    ASSERT_EQ(1, nets[1]->bConnected);
    m_page.seen.clear();
    unit.RemoveWifiNetwork(L"CafeFree");
    EXPECT_EQ(0, nets[1]->bConnected);
    // Only the final state 1 is reported: the network is already gone, so there is no 2 and no
    // 1500 ms wait.
    EXPECT_EQ(std::vector<LPARAM>({1}), m_page.Values(WPARAM_WIFI_DISCONNSTATE));
    EXPECT_EQ(std::vector<LPARAM>({0}), m_page.Values(WPARAM_WIFI_CONNECTITEM));

    // The card out: no networks, no connection, no scan results; back in: every network again.
    m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(nets[2]));
    m_page.seen.clear();
    unit.SetWifiCard(false);
    EXPECT_EQ(std::vector<LPARAM>({0}), m_page.Values(WPARAM_WIFI_CARDSTATE));
    // Long enough for a join started before the card went out to have finished.
    m_now += 1500;
    unit.Pump();
    EXPECT_EQ(0, nets[2]->bConnected); // the pending connection was dropped
    m_wifi->RequestInfo(WPARAM_WIFI_ADDLIST, 0);
    EXPECT_TRUE(m_page.Values(WPARAM_WIFI_ADDLIST).empty());
    EXPECT_EQ(0, unit.IntSetting("wifi.card"));
    m_page.seen.clear();
    unit.SetWifiCard(true);
    EXPECT_EQ(std::vector<LPARAM>({1}), m_page.Values(WPARAM_WIFI_CARDSTATE));
    // The card brings back HomeNet and Office without being asked. CafeFree was removed by name,
    // so it stays away.
    EXPECT_EQ(2u, m_page.Values(WPARAM_WIFI_ADDLIST).size());
}

TEST_F(WifiParserTest, an_injected_network_record_is_checked_for_size_and_outlives_its_report) {
    LISTWIFIITEMINFO record{};
    record.nRow = 7;
    std::wcscpy(record.tchName, L"Injected");
    auto report = qmr::unit::Report::RecordOf(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, record);
    auto shortReport = report;
    // One byte short of the full record is enough for a refusal.
    shortReport.record.pop_back();
    EXPECT_FALSE(SimUnit::Instance().Inject(qmr::unit::Server::Wifi, shortReport));
    // CONNECTITEM carries a network's address, which a page would follow as a pointer, so a bare 5
    // must not get through.
    EXPECT_FALSE(SimUnit::Instance().Inject(
        qmr::unit::Server::Wifi, qmr::unit::Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, 5)));
    EXPECT_TRUE(m_page.seen.empty());

    ASSERT_TRUE(SimUnit::Instance().Queue(qmr::unit::Server::Wifi, report));
    // The name and row read later must come from the unit's own copy, taken when the report was
    // queued.
    report.record.assign(report.record.size(), 0xEE); // the caller's bytes change after queueing
    SimUnit::Instance().Pump();
    ASSERT_EQ(1u, m_page.Values(WPARAM_WIFI_ADDLIST).size());
    auto* kept = reinterpret_cast<LISTWIFIITEMINFO*>(m_page.Values(WPARAM_WIFI_ADDLIST)[0]);
    SimUnit::Instance().Pump(); // the queued report is gone; the record a page keeps is not
    EXPECT_STREQ(L"Injected", kept->tchName);
    EXPECT_EQ(7, kept->nRow);
}

TEST_F(WifiParserTest, joining_another_network_reports_the_one_left) {
    auto nets = Open();
    // seen is not cleared between the two joins, so the reports of both are counted together
    // below.
    for (LISTWIFIITEMINFO* r : {nets[1], nets[0]}) {
        std::wcscpy(r->tchKey, L"secret");
        m_wifi->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(r));
        m_now += 1500;
        SimUnit::Instance().Pump();
    }
    EXPECT_EQ(0, nets[1]->bConnected);
    EXPECT_EQ(1, nets[0]->bConnected);
    auto updates = m_page.Values(WPARAM_WIFI_ADDLIST);
    ASSERT_EQ(3u, updates.size()); // CafeFree joined, then CafeFree left and HomeNet joined
    // The network being left is reported again before the one joined, which lets a page clear its
    // old mark first.
    EXPECT_EQ(reinterpret_cast<LPARAM>(nets[1]), updates[1]);
}
