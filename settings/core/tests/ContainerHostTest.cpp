// The container with test pages in a plug-in the host loads: switches, menu keys, touches, reports, stop.
#include <windows.h>

#include "SettingHostSupport.h"
#include "qmr/testing/CtrlCentre.h"

#include <gtest/gtest.h>

namespace {

using namespace settingtest;
using qmr::unit::Server;

// Ids of the test pages' controls (see SettingTestPages.h).
constexpr UINT kSettingKeyCtrl = 100;
constexpr UINT kCommonKeyCtrl = 101;
constexpr UINT kMenuButtonCtrl = 300;

class ContainerHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.Load()) << m_host.error;
        // GetProcAddress returns an untyped function pointer. The cast has to match the exported
        // function's real signature, because neither compiler nor loader checks it.
        auto events = reinterpret_cast<std::vector<std::string>* (*)()>(
            GetProcAddress(m_host.page->module, "SettingTestEvents"));
        ASSERT_NE(events, nullptr);
        m_events = events();
        m_subPage =
            reinterpret_cast<CQMRPage* (*)()>(GetProcAddress(m_host.page->module, "SettingTestSubPage"));
        ASSERT_NE(m_subPage, nullptr);
    }

    std::vector<std::string> EventsOf(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& e : *m_events)
            if (e.rfind(prefix, 0) == 0)
                found.push_back(e);
        return found;
    }
    // The plug-in's own view: this program links no page class of its own.
    CQMRPage* SubPage() const { return m_subPage(); }
    POINT CenterOf(UINT id) const {
        IQMRCtrlBase* ctrl = m_host.host.ShownCtrl(id);
        return ctrl != nullptr ? qmr::testing::CtrlCentre(ctrl) : POINT{0, 0};
    }

    SettingHost m_host{QMR_TEST_PAGES_PLUGIN};
    // Points into the plug-in's own list and is valid only while the plug-in stays loaded.
    std::vector<std::string>* m_events = nullptr;
    CQMRPage* (*m_subPage)() = nullptr;
};

TEST_F(ContainerHostTest, the_host_switch_shows_the_page_and_redraws_right_of_the_menu) {
    EXPECT_EQ(m_host.page->createResult, 0);
    // Takes the redraw area left over from loading, so that the one read below comes from the
    // switch alone.
    qmr::TakeUpdateRect(m_host.page->wnd, nullptr);
    m_events->clear();
    std::string error;
    ASSERT_TRUE(m_host.host.Switch(1, error)) << error;

    ASSERT_NE(SubPage(), nullptr);
    // Switch number 1 opens the system page, which carries the number 2.
    EXPECT_EQ(SubPage()->m_nSubPageId, 2u);
    EXPECT_EQ(SubPage()->m_hPageWnd, m_host.page->wnd);
    EXPECT_EQ(EventsOf("system#1 show"), (std::vector<std::string>{"system#1 show 1 (container shown)"}));
    // Two entries, because a switch hides the menu and then shows it again.
    EXPECT_EQ(EventsOf("menu#1 show").size(), 2u);
    RECT area = {};
    ASSERT_TRUE(qmr::TakeUpdateRect(m_host.page->wnd, &area));
    // The menu covers the left 200 pixels, so only the part from there to the right edge is
    // redrawn.
    EXPECT_EQ(area.left, 200);
    EXPECT_EQ(area.right, 800);
    EXPECT_EQ(qmr::debuglog::Count(L"---PQD---SettingPage    End-----time=0----\r\n"), 1u);
    EXPECT_NE(m_host.host.ShownCtrl(kSettingKeyCtrl), nullptr);
}

TEST_F(ContainerHostTest, a_menu_button_key_comes_back_from_the_host_as_the_next_switch) {
    std::string error;
    ASSERT_TRUE(m_host.host.Switch(2, error)) << error;
    m_events->clear();
    qmr::unit::SimUnit::Instance().ClearCalls();

    // The tap sends key 70 to the common parser's server. The switch to 3 is not requested by the
    // test; it results from that key.
    m_host.Tap(CenterOf(kMenuButtonCtrl));
    EXPECT_EQ(KeyCalls(Server::Comm), (std::vector<std::string>{"KeyDown 70", "KeyUp 70"}));
    EXPECT_EQ(m_host.host.Switches(), (std::vector<UINT>{2, 3}));
    // The sub-page on screen saw the key messages too (every message goes to it), then was replaced.
    const std::vector<std::string> old = EventsOf("system#1 ");
    ASSERT_GE(old.size(), 2u);
    // Only the last two entries are compared, since the key messages logged before them are not
    // the subject here. The size check above keeps end() - 2 inside the list.
    EXPECT_EQ(std::vector<std::string>(old.end() - 2, old.end()),
              (std::vector<std::string>{"system#1 close", "system#1 delete"}));
    ASSERT_NE(SubPage(), nullptr);
    EXPECT_EQ(SubPage()->m_nSubPageId, 3u);
    EXPECT_TRUE(EventsOf("menu#2").empty()); // the same menu
}

TEST_F(ContainerHostTest, touches_go_to_the_sub_page_and_its_bound_keys_to_their_parsers) {
    std::string error;
    ASSERT_TRUE(m_host.host.Switch(7, error)) << error;
    m_events->clear();
    qmr::unit::SimUnit::Instance().ClearCalls();

    const POINT setting = CenterOf(kSettingKeyCtrl);
    m_host.Tap(setting);
    m_host.Tap(CenterOf(kCommonKeyCtrl));
    EXPECT_EQ(KeyCalls(Server::Setting), (std::vector<std::string>{"KeyDown 7", "KeyUp 7"}));
    EXPECT_EQ(KeyCalls(Server::Comm), (std::vector<std::string>{"KeyDown 255", "KeyUp 255"}));
    const std::string at = std::to_string(setting.x) + "," + std::to_string(setting.y);
    // Touch and key both happen: the sub-page gets the touch although the control under it also
    // sends a key. The tap on the other control has other coordinates, so exactly one entry
    // matches.
    EXPECT_EQ(EventsOf("time#1 down " + at).size(), 1u);
    EXPECT_EQ(EventsOf("time#1 up " + at).size(), 1u);
    EXPECT_TRUE(EventsOf("menu#1 down").empty());
}

TEST_F(ContainerHostTest, common_parser_reports_reach_the_menu_then_the_sub_page) {
    std::string error;
    ASSERT_TRUE(m_host.host.Switch(8, error)) << error;
    m_events->clear();
    // Injected on the unit's side, so the report travels through the common parser before it
    // reaches the pages as a window message.
    ASSERT_TRUE(qmr::unit::SimUnit::Instance().Inject(
        Server::Comm, qmr::unit::Report::Value(WM_COMM_INFO, WPARAM_COMM_SKINCOLOR, 3)));
    const std::vector<std::string> expected = {"menu#1 win 42775 250 3", "lang#1 win 42775 250 3"};
    // The whole list is compared, which fixes the order and also shows that each page gets the
    // report once.
    EXPECT_EQ(*m_events, expected);
}

TEST_F(ContainerHostTest, a_setting_report_reaches_the_menu_and_the_sub_page_once_each) {
    std::string error;
    ASSERT_TRUE(m_host.host.Switch(8, error)) << error;
    m_events->clear();
    ASSERT_TRUE(qmr::unit::SimUnit::Instance().Inject(Server::Setting,
                                                      qmr::unit::Report::Value(WM_SETTING_INFO, 3, 0)));
    EXPECT_EQ(EventsOf("menu#1 win 46271 3").size(), 1u);
    EXPECT_EQ(EventsOf("lang#1 win 46271 3").size(), 1u);
}

TEST_F(ContainerHostTest, stopping_the_host_closes_the_container_with_its_pages) {
    std::string error;
    ASSERT_TRUE(m_host.host.Switch(15, error)) << error;
    m_events->clear();
    qmr::unit::SimUnit::Instance().ClearCalls();
    auto live = reinterpret_cast<int (*)()>(GetProcAddress(m_host.page->module, "SettingTestLivePages"));
    ASSERT_NE(live, nullptr);
    // The menu and the sub-page; the container is not in this count.
    EXPECT_EQ(live(), 2);
    // Read before Stop frees the plug-in; its events go with it, so the unit's log tells the order.
    const intptr_t container = reinterpret_cast<intptr_t>(m_host.page->page);
    const intptr_t subPage = reinterpret_cast<intptr_t>(SubPage());
    // From here on m_events, m_subPage and live point into an unloaded module and must not be
    // used.
    m_host.host.Stop();
    std::vector<intptr_t> withdrawn;
    for (const auto& call : CallsOf(Server::Setting, L"UnregisterEventCallBack"))
        withdrawn.push_back(call.args.at(1));
    // An assertion and not an expectation, because front() and back() need a non-empty list.
    ASSERT_EQ(withdrawn.size(), 3u); // sub-page, menu, container
    EXPECT_EQ(withdrawn.front(), subPage);
    EXPECT_EQ(withdrawn.back(), container);
}

} // namespace
