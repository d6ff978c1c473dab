// OptionDeck.dll as the host loads it from the device: its two exports and the container it hands out.
#include <windows.h>

#include "SettingTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace settingtest;
using qmr::unit::Server;

typedef int (*PFN_QUERYPAGEID)(int*);
typedef int (*PFN_CREATEPAGE)(CQMRPage**, int);

class OptionDeckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(QMR_OPTIONDECK_DLL, m_device.fs() / "Windows" / "OptionDeck.dll");
        m_module = LoadLibraryW(L"OptionDeck.dll");
        ASSERT_NE(m_module, nullptr) << GetLastError();
        m_queryPageId = reinterpret_cast<PFN_QUERYPAGEID>(GetProcAddress(m_module, "QueryPageId"));
        m_createPage = reinterpret_cast<PFN_CREATEPAGE>(GetProcAddress(m_module, "CreatePage"));
        ASSERT_NE(m_queryPageId, nullptr);
        ASSERT_NE(m_createPage, nullptr);
        m_wnd = MakePageWindow();
        m_comm = MakeCommParser();
        ASSERT_NE(m_comm, nullptr);
    }
    void TearDown() override {
        if (m_comm)
            m_comm->Release();
        if (m_wnd)
            DestroyWindow(m_wnd);
        if (m_module)
            FreeLibrary(m_module);
    }

    // The host's start of the page: the page, its callback and window, its interfaces, InitPage.
    CQMRPage* Open() {
        CQMRPage* page = nullptr;
        EXPECT_EQ(m_createPage(&page, 0), 0);
        if (page == nullptr)
            return nullptr;
        page->SetCallBackFunAndHWnd(HostCtrlCallBack, page, m_wnd);
        page->AddInterfacePointer(&m_loader, QMR_IFKIND_IMAGELOADER);
        page->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
        page->AddInterfacePointer(&m_processor, QMR_IFKIND_PROCESSOR);
        page->InitPage();
        return page;
    }

    SettingDevice m_device;
    TestImageLoader m_loader;
    TestProcessor m_processor;
    HMODULE m_module = nullptr;
    PFN_QUERYPAGEID m_queryPageId = nullptr;
    PFN_CREATEPAGE m_createPage = nullptr;
    HWND m_wnd = nullptr;
    IQMRCommParser* m_comm = nullptr;
};

TEST_F(OptionDeckTest, the_plugin_answers_page_17_and_hands_out_one_container) {
    int id = 0xdead;
    EXPECT_EQ(m_queryPageId(&id), 0);
    EXPECT_EQ(id, 17);

    CQMRPage* first = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPageID(), 17);
    EXPECT_EQ(first->m_nSubPageId, 1u);
    CQMRPage* second = reinterpret_cast<CQMRPage*>(0xdeadbeef);
    EXPECT_EQ(m_createPage(&second, 0), 255);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->ClosePage(), 1);
}

TEST_F(OptionDeckTest, the_container_owns_a_registered_setting_parser_until_it_is_closed) {
    CQMRPage* page = Open();
    ASSERT_NE(page, nullptr);
    const auto registered = CallsOf(Server::Setting, L"RegisterEventCallBack");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].args.at(1), reinterpret_cast<intptr_t>(page));

    EXPECT_EQ(page->ClosePage(), 1);
    const auto withdrawn = CallsOf(Server::Setting, L"UnregisterEventCallBack");
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_EQ(withdrawn[0].args.at(1), reinterpret_cast<intptr_t>(page));

    // Closing ended the container: the next CreatePage makes a new one.
    CQMRPage* again = nullptr;
    EXPECT_EQ(m_createPage(&again, 0), 0);
    ASSERT_NE(again, nullptr);
    again->ClosePage();
}

TEST_F(OptionDeckTest, switches_to_numbers_that_make_no_page_show_nothing_and_the_container_goes_on) {
    CQMRPage* page = Open();
    ASSERT_NE(page, nullptr);
    qmr::TakeUpdateRect(m_wnd, nullptr);
    qmr::debuglog::Clear();
    for (UINT number : {0u, 11u, 16u, 19u, 21u}) {
        SCOPED_TRACE(number);
        page->SwitchSubPage(number);
        RECT area;
        EXPECT_FALSE(qmr::TakeUpdateRect(m_wnd, &area));
        EXPECT_EQ(qmr::debuglog::Count(L"---PQD---SettingPage"), 0u);
    }
    // Without a sub-page the container handles messages itself and ignores touches.
    EXPECT_EQ(page->WindowProc(WM_COMM_INFO, 160, 0), 1);
    EXPECT_EQ(page->DefWindowProcW(WM_PAGE_KEY, 100, PAGEKEY_PRESS), 1);
    EXPECT_EQ(page->OnLButtonDown(0, {300, 100}), 0);
    EXPECT_EQ(page->OnLButtonUp(0, {300, 100}), 0);
    EXPECT_EQ(page->ClosePage(), 1);
}

} // namespace
