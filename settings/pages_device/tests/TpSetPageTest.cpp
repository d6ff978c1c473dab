// The touch calibration prompt page through the real framework and the simulated unit.
#include "CQMRTpSetPage.h"
#include <QMRCtrlState.h>
#include "DevicePageTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace settingtest;
using devicetest::CopyWindowsFiles;
using devicetest::DevicePageTest;
using qmr::unit::Server;
using qmr::unit::SimUnit;

// Opens the touch calibration prompt page over the simulated unit and checks what it shows, where
// its OK button sends its key and that reports leave it alone. SetUp puts the language file on the
// device before the base fixture and the page need it. A test then calls Open, which attaches,
// initialises and shows the page in that order, and reads control states or the calls recorded by
// the two parsers.
class TpPageTest : public DevicePageTest<CQMRTpSetPage> {
protected:
    void SetUp() override {
        CopyWindowsFiles(m_device, {"SettingLang.lng"});
        DevicePageTest::SetUp();
    }
    // The language is set through a free function and not on the page, so the German of one test
    // would otherwise carry over into the next.
    void TearDown() override {
        DevicePageTest::TearDown();
        QMRSetCurrentLanguage(L"");
    }

    CQMRTpSetPage* Open() {
        Attach(new CQMRTpSetPage);
        EXPECT_EQ(m_page->InitPage(), 1);
        m_page->ShowPage(1);
        return m_page;
    }
};

TEST_F(TpPageTest, the_page_shows_the_prompt_picture_text_and_ok_button_in_drawing_order) {
    Open();
    std::vector<UINT> order;
    for (IQMRCtrlBase* c : m_page->GetCtrls())
        order.push_back(c->GetCtrlID());
    // The order of the list is the drawing order: picture 1558 comes first so that the button and
    // the text are drawn over it.
    EXPECT_EQ(order, (std::vector<UINT>{1558, 1554, 1557}));
    EXPECT_EQ(std::wstring(m_page->GetTitleText()), L"Settings");
    EXPECT_EQ(State(1557).text, L"Tap OK to calibrate the screen");
    EXPECT_EQ(State(1554).text, L"OK");
    EXPECT_EQ(State(1554).skinPath, L"SettingTP.QSkin");
    EXPECT_EQ(State(1554).images, (std::vector<int>{2, 1}));
    EXPECT_EQ(State(1558).images, (std::vector<int>{0}));
    EXPECT_EQ(State(1557).colors, (std::vector<COLORREF>{0xE5E5E5}));
    EXPECT_EQ(std::wstring(State(1557).font.lfFaceName), L"Tahoma");
    EXPECT_EQ(State(1557).font.lfHeight, 28);
    // Nothing is asked of either parser.
    EXPECT_TRUE(CallsOf(Server::Setting, L"RequestInfo").empty());
    EXPECT_TRUE(CallsOf(Server::Setting, L"GetSetting").empty());
    EXPECT_TRUE(CallsOf(Server::Comm, L"RequestInfo").empty());
}

TEST_F(TpPageTest, ok_goes_to_the_common_parser_and_not_the_setting_parser) {
    Open();
    bool viaCommon = false;
    // viaCommon starts as false, so a true value below can only have been written by this call.
    EXPECT_EQ(m_page->GetPageCtrlKeyID(1554, viaCommon), 22u);
    EXPECT_TRUE(viaCommon);
    // Drops the calls made while the page was opened, leaving just those of the press and release.
    SimUnit::Instance().ClearCalls();
    qmr::debuglog::Clear();
    m_page->OnCtrlEvent(m_page->GetCtrlById(1554), CTRLEVT_PRESS, 0);
    m_page->OnCtrlEvent(m_page->GetCtrlById(1554), CTRLEVT_RELEASE, 1);
    EXPECT_EQ(KeyCalls(Server::Comm), (std::vector<std::string>{"KeyDown 22", "KeyUp 22"}));
    EXPECT_TRUE(KeyCalls(Server::Setting).empty());
    // The unit knows the key: no "unknown" line.
    EXPECT_FALSE(qmr::debuglog::Contains(L"unknown"));
}

TEST_F(TpPageTest, reports_and_other_messages_change_nothing_and_answer_1) {
    Open();
    const std::string before = m_page->DumpCtrlTree();
    // Only the first byte is 5 and the rest are zero. The buffer is real, so a page that read the
    // record would find valid memory.
    BYTE record[16] = {5};
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 239, reinterpret_cast<LPARAM>(record)), 1);
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 4, 0), 1);
    EXPECT_EQ(m_page->WindowProc(WM_COMM_INFO, 16, 1), 1);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
    EXPECT_EQ(m_page->ClosePage(), 0);
    EXPECT_FALSE(m_page->IsPageShown());
}

TEST_F(TpPageTest, a_language_change_gives_the_prompt_and_title_in_the_new_language) {
    Open();
    QMRSetCurrentLanguage(L"German");
    // InitLanguage is run on the open page, so the texts of controls that already exist have to be
    // replaced. The OK caption is the same in both languages.
    m_page->InitLanguage();
    EXPECT_EQ(State(1557).text, L"Zum Abgleichen OK berühren");
    EXPECT_EQ(std::wstring(m_page->GetTitleText()), L"Einstellungen");
    EXPECT_EQ(State(1554).text, L"OK");
}

TEST_F(TpPageTest, sub_page_14_opens_in_the_container_with_its_menu_button_highlighted) {
    TestProcessor processor;
    CQMRPage* container = nullptr;
    auto* page = OpenSubPage(container, 14, &processor);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectMenuButtonHighlighted(1545));

    SimUnit::Instance().ClearCalls();
    // The callback names the container as its page, so the key arrives only if the container hands
    // the event on to the sub page. With no release there is no KeyUp.
    HostCtrlCallBack(page->GetCtrlById(1554), CTRLTYPE_BUTTON, CTRLEVT_PRESS, container, 0);
    EXPECT_EQ(KeyCalls(Server::Comm), (std::vector<std::string>{"KeyDown 22"}));

    CloseContainer(container);
    ForgetSettingHost();
}

} // namespace
