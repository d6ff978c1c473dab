// OptionDeck.dll as the host loads it from the device: its exports and the container it hands out.
#include <windows.h>

#include "SettingHostSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace settingtest;
using qmr::unit::Server;

// Loads the built plug-in into a started host for each test and then checks it from three sides:
// the two exports looked up by name, the calls its container makes to the setting parser server,
// and its behaviour while no sub-page exists. The tests reach the container through m_host.page,
// so SetUp fails fatally when loading fails and the test body is not run.
typedef int (*PFN_QUERYPAGEID)(int*);
typedef int (*PFN_CREATEPAGE)(CQMRPage**, int);

class OptionDeckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Load()) << m_host.error; }
    SettingHost m_host{QMR_OPTIONDECK_DLL};
};

TEST_F(OptionDeckTest, the_host_loads_page_17_whose_exports_hand_out_one_container) {
    EXPECT_EQ(m_host.page->createResult, 0);
    CQMRPage* container = m_host.page->page;
    EXPECT_EQ(container->GetPageID(), 17);
    EXPECT_EQ(container->m_nSubPageId, 1u);

    auto queryPageId = reinterpret_cast<PFN_QUERYPAGEID>(GetProcAddress(m_host.page->module, "QueryPageId"));
    auto createPage = reinterpret_cast<PFN_CREATEPAGE>(GetProcAddress(m_host.page->module, "CreatePage"));
    ASSERT_NE(queryPageId, nullptr);
    ASSERT_NE(createPage, nullptr);
    // Both out values start as junk, so the checks hold only if the exports write them.
    int id = 0xdead;
    EXPECT_EQ(queryPageId(&id), 0);
    EXPECT_EQ(id, 17);
    // The 9 shows that a repeated CreatePage resets the container: it returns 255 instead of the
    // first call's 0, hands out the same pointer and puts m_nSubPageId back to 1.
    container->m_nSubPageId = 9;
    CQMRPage* again = reinterpret_cast<CQMRPage*>(0xdeadbeef);
    EXPECT_EQ(createPage(&again, 0), 255);
    EXPECT_EQ(again, container);
    EXPECT_EQ(container->m_nSubPageId, 1u);
}

TEST_F(OptionDeckTest, the_container_owns_a_registered_setting_parser_until_the_host_closes_it) {
    const intptr_t container = reinterpret_cast<intptr_t>(m_host.page->page);
    const auto registered = CallsOf(Server::Setting, L"RegisterEventCallBack");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].args.at(1), container);

    m_host.host.Stop();
    const auto withdrawn = CallsOf(Server::Setting, L"UnregisterEventCallBack");
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_EQ(withdrawn[0].args.at(1), container);
}

TEST_F(OptionDeckTest, switches_to_numbers_that_make_no_page_show_nothing_and_the_container_goes_on) {
    // Empties the pending update area and the log, so that painting and log lines left from
    // loading are not counted against the switches.
    qmr::TakeUpdateRect(m_host.page->wnd, nullptr);
    qmr::debuglog::Clear();
    for (UINT number : {0u, 11u, 16u, 19u, 21u}) {
        SCOPED_TRACE(number);
        std::string error;
        ASSERT_TRUE(m_host.host.Switch(number, error)) << error;
        m_host.host.Turn();
        RECT area;
        EXPECT_FALSE(qmr::TakeUpdateRect(m_host.page->wnd, &area));
        EXPECT_EQ(qmr::debuglog::Count(L"---PQD---SettingPage"), 0u);
    }
    // Without a sub-page the container takes reports and keys itself, and touches do nothing.
    EXPECT_TRUE(qmr::unit::SimUnit::Instance().Inject(
        Server::Comm, qmr::unit::Report::Value(WM_COMM_INFO, WPARAM_COMM_SKINCOLOR, 3)));
    CQMRPage* container = m_host.page->page;
    EXPECT_EQ(container->DefWindowProcW(WM_PAGE_KEY, 100, PAGEKEY_PRESS), 1);
    m_host.host.TouchDown({300, 100});
    m_host.host.TouchUp({300, 100});
    EXPECT_EQ(container->OnLButtonDown(0, {300, 100}), 0);
}

} // namespace
