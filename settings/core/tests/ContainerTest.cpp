// The settings container: CreatePage, the host's hand-ins, sub-page switches, forwarding and teardown.
#include "CQMRSettingBase.h"
#include "SettingPageFactory.h"
#include "SettingTestPages.h"
#include "SettingHostStatics.h"
#include "SettingTestSupport.h"

#include <gtest/gtest.h>

// Drives the settings container directly, with test pages that log what happens to them.
// CreatePage makes the one container, the fixture hands it window, callback and interfaces as a
// host would, and SwitchSubPage then makes the menu once and a fresh sub-page for each valid
// number. Pages find the container, the menu and the hand-ins through static members of
// CQMRSettingBase, which outlive a container. The tests therefore reset these between runs and
// close any container left open.
extern "C" int CreatePage(CQMRPage** page, int value);
extern "C" int QueryPageId(int* id);

namespace {

using namespace settingtest;
using qmr::unit::Server;

const wchar_t kSwitchLine[] = L"---PQD---SettingPage    End-----time=0----\r\n";

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetSettingHost();
        ResetTestPages();
        m_wnd = MakePageWindow();
        m_comm = MakeCommParser();
        ASSERT_NE(m_wnd, nullptr);
        ASSERT_NE(m_comm, nullptr);
    }
    void TearDown() override {
        if (CQMRSettingBase::m_spContainer != nullptr)
            CQMRSettingBase::m_spContainer->ClosePage();
        EXPECT_EQ(LivePages(), 0);
        m_comm->Release();
        DestroyWindow(m_wnd);
        ForgetSettingHost();
    }

    // What the host does with the page it gets: callback and window, kinds 0, 2, 255, InitPage.
    CQMRSettingBase* OpenContainer() {
        CQMRPage* page = nullptr;
        EXPECT_EQ(CreatePage(&page, 0), 0);
        // The page itself is handed in as the callback's parameter, which is why the tests expect
        // m_spCallBackParam to equal the container.
        page->SetCallBackFunAndHWnd(HostCtrlCallBack, page, m_wnd);
        page->AddInterfacePointer(&m_loader, QMR_IFKIND_IMAGELOADER);
        page->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
        page->AddInterfacePointer(&m_processor, QMR_IFKIND_PROCESSOR);
        page->InitPage();
        // Drops the redraw area, log lines and events produced by opening, so that a test sees
        // only the effects of its own calls.
        qmr::TakeUpdateRect(m_wnd, nullptr);
        qmr::debuglog::Clear();
        Events().clear();
        return static_cast<CQMRSettingBase*>(page);
    }

    SettingDevice m_device;
    TestImageLoader m_loader;
    TestProcessor m_processor;
    HWND m_wnd = nullptr;
    // Made in SetUp and released in TearDown, after the container has been closed.
    IQMRCommParser* m_comm = nullptr;
};

TEST_F(ContainerTest, create_page_makes_the_container_once_and_sets_its_sub_page_number_on_every_call) {
    // An invalid address as the starting value shows that the call really writes the pointer.
    CQMRPage* first = reinterpret_cast<CQMRPage*>(0xdeadbeef);
    ASSERT_EQ(CreatePage(&first, 0), 0);
    ASSERT_EQ(first, CQMRSettingBase::m_spContainer);
    EXPECT_EQ(first->m_nSubPageId, 1u);
    EXPECT_EQ(first->GetPageID(), 17);

    // A number changed in between is set back to 1 by the next call, even though no new container
    // is made.
    first->m_nSubPageId = 9;
    CQMRPage* second = reinterpret_cast<CQMRPage*>(0xdeadbeef);
    // 255 says that the container already existed, and 0 that it was made now. The caller gets the
    // same pointer in the first case too.
    EXPECT_EQ(CreatePage(&second, 123), 255);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->m_nSubPageId, 1u);

    // Nobody could receive the page: refused, and the container stays the one that exists.
    EXPECT_EQ(CreatePage(nullptr, 0), 1);
    EXPECT_EQ(CQMRSettingBase::m_spContainer, first);

    int id = 0xdead;
    EXPECT_EQ(QueryPageId(&id), 0);
    EXPECT_EQ(id, 17);
    EXPECT_EQ(QueryPageId(nullptr), 1);
}

TEST_F(ContainerTest, hand_ins_fill_the_statics_and_every_page_made_later_copies_them) {
    CQMRSettingBase* container = OpenContainer();
    EXPECT_EQ(CQMRSettingBase::m_shPageWnd, m_wnd);
    EXPECT_EQ(CQMRSettingBase::m_spfnCtrlCallBack, HostCtrlCallBack);
    EXPECT_EQ(CQMRSettingBase::m_spCallBackParam, container);
    EXPECT_EQ(CQMRSettingBase::m_spImageLoader, &m_loader);
    EXPECT_EQ(CQMRSettingBase::m_spProcessor, &m_processor);
    EXPECT_EQ(container->m_pCommParser, m_comm);

    // Null hand-ins leave the statics as they were; the framework still receives the nulls.
    container->SetCallBackFunAndHWnd(nullptr, nullptr, nullptr);
    container->AddInterfacePointer(nullptr, QMR_IFKIND_IMAGELOADER);
    // The container's own window member takes the null, while the static copy below keeps the last
    // real window.
    EXPECT_EQ(container->m_hPageWnd, nullptr);
    EXPECT_EQ(CQMRSettingBase::m_shPageWnd, m_wnd);
    EXPECT_EQ(CQMRSettingBase::m_spfnCtrlCallBack, HostCtrlCallBack);
    EXPECT_EQ(CQMRSettingBase::m_spCallBackParam, container);
    EXPECT_EQ(CQMRSettingBase::m_spImageLoader, &m_loader);

    // Each processor hand-in adds a reference that is kept.
    const ULONG refs = m_processor.refs;
    container->AddInterfacePointer(&m_processor, QMR_IFKIND_PROCESSOR);
    container->AddInterfacePointer(&m_processor, QMR_IFKIND_PROCESSOR);
    // Handing in the same processor twice adds two references; an equal pointer is not treated as
    // already held.
    EXPECT_EQ(m_processor.refs, refs + 2);
    container->AddInterfacePointer(nullptr, QMR_IFKIND_PROCESSOR); // no reference to add
    // The processor differs from the image loader here: a null hand-in clears its static pointer.
    EXPECT_EQ(CQMRSettingBase::m_spProcessor, nullptr);
    container->AddInterfacePointer(&m_processor, QMR_IFKIND_PROCESSOR);

    // Set before the switch, because pages receive the value when they are made.
    container->m_pContainerShared = 0x5eed;
    container->SwitchSubPage(3);
    CQMRSettingBase* page = container->m_pSubPage;
    ASSERT_NE(page, nullptr);
    // The container's own window is null by now, so this value can only come from the static copy.
    EXPECT_EQ(page->m_hPageWnd, m_wnd);
    EXPECT_EQ(page->m_pfnCtrlCallBack, HostCtrlCallBack);
    EXPECT_EQ(page->m_pCallBackParam, container);
    EXPECT_EQ(page->m_pCtrlHost, &m_loader);
    EXPECT_EQ(page->m_pCommParser, m_comm);
    EXPECT_EQ(page->m_pContainerShared, 0x5eedu);
    EXPECT_EQ(page->GetPageID(), 17);
    ASSERT_NE(CQMRSettingBase::m_spMainPage, nullptr);
    // The menu made during the same switch receives the shared value as well, not just the
    // sub-page.
    EXPECT_EQ(CQMRSettingBase::m_spMainPage->m_pContainerShared, 0x5eedu);
    EXPECT_EQ(CQMRSettingBase::m_spMainPage->m_nSubPageId, 1u);
}

TEST_F(ContainerTest, a_switch_hands_in_initialises_shows_and_redraws_the_right_of_the_menu) {
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(3);

    // The first switch makes and initialises the menu before the sub-page. Each page gets kinds 0
    // and 2 before its init; the processor is not handed in again. Both pages are shown only when
    // both are ready, the sub-page first, and the menu is hidden and shown again.
    const std::vector<std::string> expected = {
        "menu#1 new",
        "menu#1 add 0",
        "menu#1 add 2",
        "menu#1 init",
        "navi#1 new",
        "navi#1 add 0",
        "navi#1 add 2",
        "navi#1 init",
        "navi#1 show 1 (container shown)",
        "menu#1 show 0 (container shown)",
        "menu#1 show 1 (container shown)",
    };
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(container->m_pSubPage->m_nSubPageId, 3u);

    // Starting values that cannot be the right answer, so each one checked below must have been
    // written by the call.
    RECT area = {-1, -1, -1, -1};
    bool erase = true;
    ASSERT_TRUE(qmr::TakeUpdateRect(m_wnd, &area, &erase));
    EXPECT_EQ(area.left, 200);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 800);
    EXPECT_EQ(area.bottom, 480);
    // The redraw is requested without erasing the background.
    EXPECT_FALSE(erase);
    EXPECT_EQ(qmr::debuglog::Count(kSwitchLine), 1u);
}

// Each number makes its page class with the number the page keeps; the rest make nothing.
TEST_F(ContainerTest, the_sub_page_table_makes_each_numbers_page_and_nothing_for_the_others) {
    struct Row {
        UINT number;
        const char* kind; // null: nothing is made
        // The number the page keeps, which can differ from the one asked for: 1 and 2 both give a
        // system page with number 2.
        UINT subPageId;
    };
    const Row rows[] = {
        {0, nullptr, 0},   {1, "system", 2},         {2, "system", 2},
        {3, "navi", 3},    {4, "video", 4},          {5, "factory", 5},
        {6, "gps", 6},     {7, "time", 7},           {8, "lang", 8},
        {9, "fxp", 9},     {10, "tricolor", 10},     {11, nullptr, 0},
        {12, "logo", 12},  {13, "wallpaper", 13},    {14, "touch", 14},
        {15, "audio", 15}, {16, nullptr, 0},         {17, "shortcut", 17},
        {18, "3g", 18},    {19, nullptr, 0},         {20, "wifi", 20},
        {21, nullptr, 0},  {0xFFFFFFFF, nullptr, 0},
    };
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(4);
    // Remembered so that the end of the test can show that no switch in the table replaced the
    // menu.
    CQMRSettingBase* const menu = CQMRSettingBase::m_spMainPage;
    ASSERT_NE(menu, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        container->SwitchSubPage(4); // a page for the switch under test to replace
        ASSERT_NE(container->m_pSubPage, nullptr);
        // Copied as text, because the switch below deletes the page.
        const std::string oldName = static_cast<TestSettingPage*>(container->m_pSubPage)->Name();
        // Getting to page 4 left a redraw area, a log line and events of its own. They are dropped
        // so that the checks see only the row's switch.
        qmr::TakeUpdateRect(m_wnd, nullptr);
        qmr::debuglog::Clear();
        Events().clear();

        container->SwitchSubPage(row.number);
        // The old page is closed and deleted even when the new number makes nothing. The space
        // after the name keeps "video#1" from also matching "video#10".
        EXPECT_EQ(EventsOf(oldName + " "),
                  (std::vector<std::string>{oldName + " close", oldName + " delete"}));
        RECT area;
        if (row.kind == nullptr) {
            EXPECT_EQ(container->m_pSubPage, nullptr);
            EXPECT_FALSE(qmr::TakeUpdateRect(m_wnd, &area));
            // Searches without the time, so that a line with any duration would be found.
            EXPECT_EQ(qmr::debuglog::Count(L"---PQD---SettingPage"), 0u);
            EXPECT_TRUE(EventsOf("menu#").empty()); // the menu is not shown again either
        } else {
            ASSERT_NE(container->m_pSubPage, nullptr);
            // Names have the form kind#count, so comparing the start leaves the running count out.
            EXPECT_EQ(static_cast<TestSettingPage*>(container->m_pSubPage)->Name().rfind(row.kind, 0), 0u);
            EXPECT_EQ(container->m_pSubPage->m_nSubPageId, row.subPageId);
            EXPECT_TRUE(qmr::TakeUpdateRect(m_wnd, &area));
            EXPECT_EQ(qmr::debuglog::Count(kSwitchLine), 1u);
        }
    }
    EXPECT_EQ(CQMRSettingBase::m_spMainPage, menu); // one menu the whole time
}

TEST_F(ContainerTest, the_switch_line_gives_the_time_the_whole_switch_took) {
    CQMRSettingBase* container = OpenContainer();
    // Gives page initialisation a duration, which must then appear in the log line; the other
    // tests see time=0.
    g_initPageMs = 25;
    container->SwitchSubPage(6);
    EXPECT_EQ(qmr::debuglog::Count(L"---PQD---SettingPage    End-----time=25----\r\n"), 1u);
}

TEST_F(ContainerTest, switching_to_the_page_on_screen_closes_it_and_makes_a_fresh_one) {
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(7);
    Events().clear();
    container->SwitchSubPage(7);
    // Asking for the page already on screen is not a shortcut. The old page is gone before the new
    // one is constructed, so the two never exist side by side.
    const std::vector<std::string> expected = {"time#1 close", "time#1 delete", "time#2 new",
                                               "time#2 add 0", "time#2 add 2",  "time#2 init"};
    // Makes the iterator range below valid; the show events that follow the init are not compared.
    ASSERT_GE(Events().size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(Events().begin(), Events().begin() + expected.size()), expected);
    EXPECT_EQ(static_cast<TestSettingPage*>(container->m_pSubPage)->Name(), "time#2");
    EXPECT_EQ(LivePages(), 2); // the menu and the new page
}

TEST_F(ContainerTest, a_number_that_makes_nothing_still_makes_the_missing_menu_without_showing_it) {
    CQMRSettingBase* container = OpenContainer();
    // No sub-page has number 16, but the menu is made before that matters. It is left initialised
    // and not shown.
    container->SwitchSubPage(16);
    const std::vector<std::string> expected = {"menu#1 new", "menu#1 add 0", "menu#1 add 2", "menu#1 init"};
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(container->m_pSubPage, nullptr);

    // A later valid number works normally with the same menu.
    Events().clear();
    container->SwitchSubPage(2);
    ASSERT_NE(container->m_pSubPage, nullptr);
    // The hide and show pair comes with the first switch that yields a page, on the menu made
    // earlier.
    EXPECT_EQ(EventsOf("menu#1 show").size(), 2u);
    EXPECT_TRUE(EventsOf("menu#2").empty());
}

TEST_F(ContainerTest, without_a_main_menu_a_switch_still_shows_its_page_and_menu_calls_do_nothing) {
    // Makes the test factory supply no menu, so the container has to work with a null
    // m_spMainPage.
    g_makeMainPage = false;
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(1);
    ASSERT_NE(container->m_pSubPage, nullptr);
    EXPECT_EQ(CQMRSettingBase::m_spMainPage, nullptr);
    EXPECT_EQ(qmr::debuglog::Count(kSwitchLine), 1u);
    // Without a menu to ask, the answer is 0.
    EXPECT_EQ(container->m_pSubPage->Subpage2Btnid(3), 0u);
    // These two return nothing that could be checked; the point is that they come back without a
    // menu to act on.
    container->m_pSubPage->HighLightOneBtn(3);
    container->m_pSubPage->ShowOnePage(3);
    // The message still reaches the sub-page, whose answer is returned.
    EXPECT_EQ(container->WindowProc(WM_COMM_INFO, 160, 0), TestSettingPage::kWindowProcAnswer);
}

TEST_F(ContainerTest, sub_pages_reach_the_main_menu_through_the_base_operations) {
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(9);
    Events().clear();
    CQMRSettingBase* page = container->m_pSubPage;
    // Called on the sub-page but logged by the menu: the base class passes the request on through
    // the static menu pointer.
    page->HighLightOneBtn(5);
    page->ShowOnePage(6);
    // A non-zero answer shows that the menu was asked, since 0 is what comes back without one. The
    // test menu does not log this call, so only two events follow.
    EXPECT_EQ(page->Subpage2Btnid(9), 1009u);
    const std::vector<std::string> expected = {"menu#1 highlight 5", "menu#1 showone 6"};
    EXPECT_EQ(Events(), expected);
}

TEST_F(ContainerTest, window_messages_go_to_the_menu_then_the_sub_page_and_touches_to_the_sub_page_only) {
    CQMRSettingBase* container = OpenContainer();
    // Number 11 makes no page but does make the menu, which gives a container with only one of the
    // two.
    container->SwitchSubPage(11); // menu, no sub-page
    Events().clear();
    // The menu sees the message, but with no sub-page the container answers 1.
    EXPECT_EQ(container->WindowProc(WM_COMM_INFO, 160, 7), 1);
    // Without a sub-page a touch is answered with 0 and is not passed to the menu, as the event
    // list below shows.
    EXPECT_EQ(container->OnLButtonDown(0, {1, 2}), 0);
    EXPECT_EQ(container->DefWindowProcW(WM_PAGE_KEY, kSettingKeyCtrl, PAGEKEY_PRESS), 1); // no bindings
    EXPECT_EQ(Events(), (std::vector<std::string>{"menu#1 win 42775 160 7", "menu#1 def 39436 100 1"}));

    container->SwitchSubPage(2);
    Events().clear();
    // Both pages get the message, and the caller receives the answer of the sub-page, which is
    // asked last.
    EXPECT_EQ(container->WindowProc(WM_COMM_INFO, 250, 3), TestSettingPage::kWindowProcAnswer);
    EXPECT_EQ(container->DefWindowProcW(WM_COMMAND, 102, 0), 0);
    EXPECT_EQ(container->OnLButtonDown(0, {10, 20}), 0);
    EXPECT_EQ(container->OnMouseMove(0, {11, 21}), 0);
    EXPECT_EQ(container->OnLButtonUp(0, {12, 22}), 0);
    // Messages appear in pairs, menu first, while each of the three touches appears once, for the
    // sub-page.
    const std::vector<std::string> expected = {
        "menu#1 win 42775 250 3", "system#1 win 42775 250 3", "menu#1 def 273 102 0",
        "system#1 def 273 102 0", "system#1 down 10,20",      "system#1 move 11,21",
        "system#1 up 12,22",
    };
    EXPECT_EQ(Events(), expected);
}

TEST_F(ContainerTest, a_touch_on_a_bound_control_of_the_sub_page_sends_its_key_to_the_unit) {
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(2);
    // Making the pages also produces calls to the unit; they are dropped so that only the touches
    // count.
    qmr::unit::SimUnit::Instance().ClearCalls();

    // The host hit-tests the controls it was given and touches the one under the finger.
    IQMRCtrlBase* button = container->m_pSubPage->GetCtrlById(kSettingKeyCtrl);
    ASSERT_NE(button, nullptr);
    RECT r;
    button->GetCtrlRect(&r);
    // Five pixels in from the corner, so that the point lies within the control's own rectangle.
    const POINT inside = {r.left + 5, r.top + 5};
    ASSERT_TRUE(button->OnTouchDown(inside));
    ASSERT_TRUE(button->OnTouchUp(inside));
    // Pressing sends the key down and releasing sends the key up, to the server the control is
    // bound to. The second control does the same with the common parser's server.
    EXPECT_EQ(KeyCalls(Server::Setting), (std::vector<std::string>{"KeyDown 7", "KeyUp 7"}));

    IQMRCtrlBase* common = container->m_pSubPage->GetCtrlById(kCommonKeyCtrl);
    ASSERT_NE(common, nullptr);
    common->GetCtrlRect(&r);
    const POINT there = {r.left + 5, r.top + 5};
    ASSERT_TRUE(common->OnTouchDown(there));
    ASSERT_TRUE(common->OnTouchUp(there));
    EXPECT_EQ(KeyCalls(Server::Comm), (std::vector<std::string>{"KeyDown 255", "KeyUp 255"}));
}

TEST_F(ContainerTest, close_page_tears_down_and_keeps_the_statics_for_the_next_container) {
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(2);
    // The second switch has already removed the system page, so closing the container must mention
    // only the language page and the menu.
    container->SwitchSubPage(8);
    ASSERT_EQ(EventsOf("menu#1 new").size(), 1u);
    Events().clear();
    qmr::unit::SimUnit::Instance().ClearCalls();
    // Addresses saved while the pages exist, in the order in which they are expected to go.
    // Afterwards they are only compared and not followed.
    std::vector<void*> pages = {container->m_pSubPage, CQMRSettingBase::m_spMainPage, container};

    // The sub-page goes first, then the menu, then the container itself. The container pointer
    // must not be used after this call.
    EXPECT_EQ(container->ClosePage(), 1);
    const std::vector<std::string> expected = {"lang#1 close", "lang#1 delete", "menu#1 close",
                                               "menu#1 delete"};
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(CQMRSettingBase::m_spContainer, nullptr);
    EXPECT_EQ(CQMRSettingBase::m_spMainPage, nullptr);
    EXPECT_EQ(LivePages(), 0);

    // Each page withdrew its own registration from its setting parser.
    std::vector<void*> unregistered;
    for (const auto& call : CallsOf(Server::Setting, L"UnregisterEventCallBack"))
        unregistered.push_back(reinterpret_cast<void*>(static_cast<intptr_t>(call.args.at(1))));
    // Compares count and order: one withdrawal for each page, and none for a page that is already
    // gone.
    EXPECT_EQ(unregistered, pages);

    EXPECT_EQ(CQMRSettingBase::m_shPageWnd, m_wnd);
    EXPECT_EQ(CQMRSettingBase::m_spImageLoader, &m_loader);
    EXPECT_EQ(CQMRSettingBase::m_spProcessor, &m_processor);

    // A new container gets a new menu on its first switch.
    Events().clear();
    CQMRPage* again = nullptr;
    ASSERT_EQ(CreatePage(&again, 0), 0);
    // Only the common parser is handed in again. It is kept in the container and not in a static
    // member, whereas window, callback and image loader are still there from the first container.
    again->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
    again->SwitchSubPage(5);
    // The count in the name runs on across containers, so #2 shows that the menu was made anew.
    EXPECT_EQ(EventsOf("menu#2 new").size(), 1u);
    EXPECT_EQ(EventsOf("factory#1 new").size(), 1u);
}

TEST_F(ContainerTest, a_container_deleted_without_close_page_takes_its_pages_and_leaves_no_stale_pointer) {
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(2);
    ASSERT_EQ(LivePages(), 2);
    // Takes the destructor's path without ClosePage. It has to remove both pages and clear both
    // static pointers, or the next CreatePage would find a container that no longer exists.
    delete container;
    EXPECT_EQ(LivePages(), 0);
    EXPECT_EQ(CQMRSettingBase::m_spContainer, nullptr);
    EXPECT_EQ(CQMRSettingBase::m_spMainPage, nullptr);
    CQMRPage* next = nullptr;
    // 0 and not 255: a new container was made. TearDown closes it.
    EXPECT_EQ(CreatePage(&next, 0), 0);
}

TEST_F(ContainerTest, only_the_container_switches_and_forwards) {
    CQMRSettingBase* container = OpenContainer();
    container->SwitchSubPage(2);
    CQMRSettingBase* page = container->m_pSubPage;
    Events().clear();
    // The qualified name calls the base version directly, past any override in the test page. On a
    // page that is not the container it does nothing.
    page->CQMRSettingBase::SwitchSubPage(3);
    EXPECT_EQ(page->m_pSubPage, nullptr);
    EXPECT_EQ(container->m_pSubPage, page);
    EXPECT_TRUE(Events().empty());
    // Answers 1 like a container without a sub-page, and the empty event list below shows that
    // nothing was forwarded.
    EXPECT_EQ(page->CQMRSettingBase::WindowProc(WM_COMM_INFO, 1, 1), 1);
    EXPECT_EQ(page->CQMRSettingBase::OnLButtonDown(0, {1, 1}), 0);
    // ClosePage on a sub-page reports 1 but tears nothing down; the container still holds the page
    // afterwards.
    EXPECT_EQ(page->CQMRSettingBase::ClosePage(), 1);
    EXPECT_EQ(container->m_pSubPage, page);
    EXPECT_TRUE(Events().empty());
}

} // namespace
