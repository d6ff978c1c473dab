// The settings page base: construction from the statics, the page's own setting parser, the key rule and
// the shared operations.
#include "CQMRSettingBase.h"
#include "SettingTestPages.h"
#include "SettingHostStatics.h"
#include "SettingTestSupport.h"

#include "qmr/modules.h"

#include <gtest/gtest.h>

namespace {

using namespace settingtest;
using qmr::unit::Server;

class SettingBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetSettingHost();
        ResetTestPages();
    }
    void TearDown() override { ForgetSettingHost(); }
};

TEST_F(SettingBaseTest, a_new_page_copies_the_set_statics_and_takes_page_id_17) {
    CQMRSettingBase bare;
    EXPECT_EQ(bare.m_hPageWnd, nullptr);
    EXPECT_EQ(bare.m_pfnCtrlCallBack, nullptr);
    EXPECT_EQ(bare.GetPageID(), 17);
    EXPECT_EQ(bare.m_pSettingParser, nullptr);
    EXPECT_EQ(bare.m_pSettingQuery, nullptr);
    EXPECT_EQ(bare.m_pSubPage, nullptr);
    EXPECT_NE(bare.DumpCtrlTree().find("SettingLang.lng"), std::string::npos); // the page's language file

    int context = 0;
    CQMRSettingBase::m_shPageWnd = reinterpret_cast<HWND>(0x1234);
    CQMRSettingBase::m_spfnCtrlCallBack = HostCtrlCallBack;
    CQMRSettingBase::m_spCallBackParam = &context;
    CQMRSettingBase page;
    EXPECT_EQ(page.m_hPageWnd, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(page.m_pfnCtrlCallBack, HostCtrlCallBack);
    EXPECT_EQ(page.m_pCallBackParam, &context);
}

TEST_F(SettingBaseTest, init_page_makes_one_setting_parser_registered_for_the_page) {
    SettingDevice device;
    TestSettingPage page("system");
    page.InitPage();
    ASSERT_NE(page.m_pSettingParser, nullptr);
    ASSERT_NE(page.m_pSettingQuery, nullptr);
    // The server was not registered on the device: registered once, then made.
    EXPECT_EQ(qmr::debuglog::Count(L"Regedit Dll = QMRSettingParse.dll\n"), 1u);

    IQMRSettingParser* parser = page.m_pSettingParser.Get();
    page.InitPage();
    EXPECT_EQ(page.m_pSettingParser.Get(), parser);
    const auto registrations = CallsOf(Server::Setting, L"RegisterEventCallBack");
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].args.at(1), reinterpret_cast<intptr_t>(&page));
    EXPECT_NE(page.GetCtrlById(kSettingKeyCtrl), nullptr); // the framework's InitPage made the controls
    EXPECT_EQ(page.GetCtrlById(999), nullptr);

    // The registration carries the answers to this page's own requests to its WindowProc.
    Events().clear();
    ASSERT_EQ(page.m_pSettingQuery->RequestInfo(3, 0), S_OK);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("system#1 win 46271 3 ", 0), 0u);
}

TEST_F(SettingBaseTest, a_second_page_finds_the_server_registered) {
    SettingDevice device;
    TestSettingPage first("system");
    first.InitPage();
    qmr::debuglog::Clear();
    TestSettingPage second("navi");
    second.InitPage();
    EXPECT_NE(second.m_pSettingParser, nullptr);
    EXPECT_NE(second.m_pSettingParser.Get(), first.m_pSettingParser.Get());
    EXPECT_EQ(qmr::debuglog::Count(L"Regedit Dll"), 0u);
}

TEST_F(SettingBaseTest, the_destructor_withdraws_the_registration) {
    SettingDevice device;
    // Kept as a number outside the block, because the page is already destroyed when its address
    // is compared with the withdrawn one.
    intptr_t address = 0;
    {
        TestSettingPage page("system");
        page.InitPage();
        address = reinterpret_cast<intptr_t>(&page);
        qmr::unit::SimUnit::Instance().ClearCalls();
    }
    const auto calls = CallsOf(Server::Setting, L"UnregisterEventCallBack");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(1), address);
    // Nothing registered any more: a report to every setting parser reaches no page.
    Events().clear();
    qmr::unit::SimUnit::Instance().Inject(Server::Setting, qmr::unit::Report::Value(WM_SETTING_INFO, 4, 1));
    EXPECT_TRUE(Events().empty());
}

// WM_PAGE_KEY on a bound control: the action picks the key call, the binding picks the parser.
TEST_F(SettingBaseTest, the_key_rule_sends_bound_keys_to_the_setting_or_the_common_parser) {
    // One key message and what has to follow. The result is 0 for a control with a binding and 1
    // for one without. A binding gives 0 even when no call goes out, as with action 3 or with a
    // common key on a page that has no common parser.
    struct Row {
        UINT ctrl;
        LPARAM action;
        bool withCommParser;
        LRESULT result;
        std::vector<std::string> settingKeys;
        std::vector<std::string> commonKeys;
    };
    // The controls get their bindings in TestSettingPage::CreateCtrls. kSettingKeyCtrl is bound
    // with false, so its press arrives at the setting parser as KeyDown 7; kCommonKeyCtrl is bound
    // with true, so its press arrives at the common parser as KeyDown 255.
    const Row rows[] = {
        {kSettingKeyCtrl, PAGEKEY_PRESS, true, 0, {"KeyDown 7"}, {}},
        {kSettingKeyCtrl, PAGEKEY_HOLD, true, 0, {"KeyHold 7"}, {}},
        {kSettingKeyCtrl, PAGEKEY_RELEASE, true, 0, {"KeyUp 7"}, {}},
        {kSettingKeyCtrl, 3, true, 0, {}, {}},
        {kCommonKeyCtrl, PAGEKEY_PRESS, true, 0, {}, {"KeyDown 255"}},
        {kCommonKeyCtrl, PAGEKEY_HOLD, true, 0, {}, {"KeyHold 255"}},
        {kCommonKeyCtrl, PAGEKEY_RELEASE, true, 0, {}, {"KeyUp 255"}},
        {kCommonKeyCtrl, PAGEKEY_PRESS, false, 0, {}, {}},
        {kUnboundCtrl, PAGEKEY_PRESS, true, 1, {}, {}},
        {kUnboundCtrl, PAGEKEY_RELEASE, true, 1, {}, {}},
    };
    SettingDevice device;
    IQMRCommParser* comm = MakeCommParser();
    ASSERT_NE(comm, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "control " << row.ctrl << " action " << row.action);
        // A new page for each row, so that a common parser given to one page cannot carry over to
        // the row that must run without it.
        TestSettingPage page("system");
        if (row.withCommParser)
            page.AddInterfacePointer(comm, QMR_IFKIND_COMMPARSER);
        page.InitPage();
        ASSERT_NE(page.m_pSettingParser, nullptr);
        qmr::unit::SimUnit::Instance().ClearCalls();
        EXPECT_EQ(page.DefWindowProcW(WM_PAGE_KEY, row.ctrl, row.action), row.result);
        EXPECT_EQ(KeyCalls(Server::Setting), row.settingKeys);
        EXPECT_EQ(KeyCalls(Server::Comm), row.commonKeys);
    }
    // Released last, after the pages that were given the pointer have been destroyed.
    comm->Release();
}

TEST_F(SettingBaseTest, a_missing_setting_server_is_tried_twice_and_the_page_sends_no_keys) {
    SettingDevice device(SettingServer::Missing);
    IQMRCommParser* comm = MakeCommParser();
    ASSERT_NE(comm, nullptr);
    {
        // The block ends the page before the common parser it was given is released.
        TestSettingPage page("system");
        page.AddInterfacePointer(comm, QMR_IFKIND_COMMPARSER);
        qmr::debuglog::Clear();
        page.InitPage();
        EXPECT_EQ(page.m_pSettingParser, nullptr);
        EXPECT_EQ(page.m_pSettingQuery, nullptr);
        EXPECT_EQ(qmr::debuglog::Count(L"Laod Dll  error = QMRSettingParse.dll\n"), 2u);

        qmr::unit::SimUnit::Instance().ClearCalls();
        // Without a setting parser even the control bound to the common parser answers 1 and sends
        // nothing. That differs from a page that lacks only the common parser, where the same key
        // answers 0.
        for (UINT ctrl : {kSettingKeyCtrl, kCommonKeyCtrl, kUnboundCtrl})
            for (LPARAM action : {PAGEKEY_PRESS, PAGEKEY_RELEASE})
                EXPECT_EQ(page.DefWindowProcW(WM_PAGE_KEY, ctrl, action), 1);
        EXPECT_TRUE(qmr::unit::SimUnit::Instance().Calls().empty());
    }
    comm->Release();
}

// The page is made without a device, InitPage or a menu, so each call has to give its default
// answer with no parser, sub-page or menu behind it.
TEST_F(SettingBaseTest, a_page_that_is_not_the_container_answers_without_acting) {
    CQMRSettingBase page;
    page.ShowPage(1);
    EXPECT_EQ(page.ClosePage(), 1);
    EXPECT_TRUE(page.IsPageShown()); // nothing closed
    EXPECT_EQ(page.WindowProc(WM_SETTING_INFO, 1, 2), 1);
    EXPECT_EQ(page.OnLButtonDown(0, {1, 1}), 0);
    EXPECT_EQ(page.OnLButtonUp(0, {1, 1}), 0);
    EXPECT_EQ(page.OnMouseMove(0, {1, 1}), 0);
    EXPECT_EQ(page.DefWindowProcW(WM_PAGE_KEY, 5, PAGEKEY_PRESS), 1); // no parser, no binding
    EXPECT_EQ(page.Subpage2Btnid(3), 0u);                             // no main menu
    page.HighLightOneBtn(3);
    page.ShowOnePage(3);
    TestSettingPage probe("system");
    EXPECT_EQ(probe.OnSettingInfo(4, 0), 0);
}

class RegisterProgramFolderDllTest : public ::testing::Test {
protected:
    SettingDevice m_device;
};

TEST_F(RegisterProgramFolderDllTest, loads_the_library_beside_the_host_program_and_registers_it) {
    CQMRSettingBase page;
    EXPECT_EQ(page.RegisterProgramFolderDll(L"QMRSettingParse.dll"), TRUE);
    // Registered now: creation through COM alone succeeds.
    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_QMRSettingParser, nullptr, CLSCTX_INPROC_SERVER, IID_IQMRSettingParser,
                               &object),
              S_OK);
    // CoCreateInstance hands over a reference, which the test has to give back.
    static_cast<IQMRSettingParser*>(object)->Release();
}

// TRUE says that the library was loaded, not that its server is registered: the copied library
// lacks the registration export and still gives TRUE.
TEST_F(RegisterProgramFolderDllTest, reports_only_whether_the_library_could_be_loaded) {
    std::filesystem::copy_file(QMR_TEST_NOREG_SERVER, m_device.fs() / "Windows" / "QMRTestNoReg.dll");
    CQMRSettingBase page;
    EXPECT_EQ(page.RegisterProgramFolderDll(L"QMRTestNoReg.dll"), TRUE); // no DllRegisterServer export
    EXPECT_EQ(page.RegisterProgramFolderDll(L"Absent.dll"), FALSE);
    EXPECT_EQ(page.RegisterProgramFolderDll(nullptr), FALSE);
    // A name that cannot fit beside the folder is refused, not cut short.
    EXPECT_EQ(page.RegisterProgramFolderDll(std::wstring(300, L'a').c_str()), FALSE);
}

TEST_F(RegisterProgramFolderDllTest, a_host_program_name_too_long_to_read_whole_is_refused) {
    // Cut at 260 characters, the folder would end inside the long name and point somewhere else.
    const std::wstring original = qmr::HostProgramPath();
    qmr::SetHostProgramPath(L"\\Windows\\" + std::wstring(300, L'x') + L"\\Shell.exe");
    CQMRSettingBase page;
    EXPECT_EQ(page.RegisterProgramFolderDll(L"QMRSettingParse.dll"), FALSE);
    qmr::SetHostProgramPath(original);
    // The same page and name succeed once the path is restored, so the refusal came from the path
    // alone.
    EXPECT_EQ(page.RegisterProgramFolderDll(L"QMRSettingParse.dll"), TRUE);
}

} // namespace
