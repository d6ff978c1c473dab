// The page framework's page behaviour: building controls, interfaces, keys, parser reports and texts.
#include "FrameTestSupport.h"
#include <QMRCtrlState.h>

#include "qmr/frame/LivePages.h"

#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/testing/Utf16Bytes.h"

#include <gtest/gtest.h>

using namespace frametest;

namespace {
using qmr::testing::Utf16LeFile;

// Drives a page through its own calls and checks what shows at its edges: the controls it holds,
// the hosts and parsers it was given, the messages it passes on and the texts it shows. Cases
// build a TestPage, hand it the doubles they need, act on it, then read the outcome back, often
// through GetCtrl and GetCtrlState. Where layout or language files matter, a TempDevice is made
// first and the files are written under Windows, where bare names are looked up. The current
// language is shared between pages, so the case that changes it resets it at the end.
const char kTwoButtons[] = R"(<Layout>
  <Ctrl id="7" type="button" rect="0,0,10,10" texts="3"><Key code="36" common="1"/></Ctrl>
  <Ctrl id="8" type="label" rect="0,20,10,30"/>
</Layout>)";
} // namespace

TEST(Page, init_page_builds_from_the_layout_when_it_yields_controls_and_skips_create_ctrls) {
    qmr::testing::TempDevice device;
    device.writeFile("Windows/Page.xml", kTwoButtons);
    TestPage page;
    page.SetXMLPath(L"page.XML"); // letter case ignored
    EXPECT_EQ(page.InitPage(), 1);
    // CreateCtrls would have made control 100 in code, so a count of 0 shows that the two controls
    // below came from the layout alone.
    EXPECT_EQ(page.createCtrlsCalls, 0);
    EXPECT_EQ(page.initLanguageCalls, 1);
    ASSERT_NE(page.GetCtrl(7), nullptr);
    ASSERT_NE(page.GetCtrl(8), nullptr);
    bool viaCommon = false;
    // The Key element of control 7 has code 36 and common 1, which come back as the key number and
    // the viaCommon flag.
    EXPECT_EQ(page.GetPageCtrlKeyID(7, viaCommon), 36u);
    EXPECT_TRUE(viaCommon);
}

TEST(Page, init_page_falls_back_to_create_ctrls_when_the_layout_yields_nothing) {
    qmr::testing::TempDevice device;
    device.writeFile("Windows/Broken.xml", "<Layout><Ctrl id='1' type='button'");
    device.writeFile("Windows/Empty.xml", "<Layout/>");
    // A missing layout is optional and says nothing; a broken one is logged.
    const struct {
        const wchar_t* layout;
        bool logged;
    } cases[] = {{L"", false}, {L"Missing.xml", false}, {L"Broken.xml", true}, {L"Empty.xml", false}};
    for (const auto& [layout, logged] : cases) {
        // The log is shared between rounds. Without this, the line logged for Broken.xml would
        // still be found when Empty.xml is checked.
        qmr::debuglog::Clear();
        TestPage page;
        page.SetXMLPath(layout);
        page.InitPage();
        EXPECT_EQ(page.createCtrlsCalls, 1) << layout;
        EXPECT_EQ(page.initLanguageCalls, 1) << layout;
        // Control 100 is the one TestPage::CreateCtrls makes, so finding it shows that the
        // fallback's result is kept on the page.
        EXPECT_NE(page.GetCtrl(100), nullptr) << layout;
        EXPECT_EQ(logged, qmr::debuglog::Contains(L"[frame] layout")) << layout;
    }
}

TEST(Page, interfaces_by_kind_are_kept_with_a_reference_and_controls_follow_the_control_host) {
    // The doubles are declared before the page so that they are destroyed after it; the page still
    // points to the second host when the case ends.
    TestCtrlHost host, other;
    TestCommParser parser;
    TestPage page;
    EXPECT_EQ(page.AddInterfacePointer(&parser, 2), 0);
    EXPECT_EQ(page.m_pCommParser, &parser);
    // The double starts at 1 and its Release only counts, so 2 means the page took one reference.
    // Clearing kind 2 below has to bring it back to 1.
    EXPECT_EQ(parser.refs, 2u);
    EXPECT_EQ(page.AddInterfacePointer(&host, 0), 0);
    EXPECT_EQ(page.m_pCtrlHost, &host);
    IQMRCtrlBase* ctrl = page.Make(CTRLTYPE_BUTTON, 1, 0, 0, 5, 5);
    ASSERT_EQ(host.ctrls.size(), 1u);
    EXPECT_EQ(host.ctrls[0], ctrl);
    // A new control host takes over the page's controls.
    page.AddInterfacePointer(&other, 0);
    EXPECT_TRUE(host.ctrls.empty());
    ASSERT_EQ(other.ctrls.size(), 1u);
    // Replacing a host also has to give back the reference held on the old one.
    EXPECT_EQ(host.refs, 1u);
    EXPECT_NE(page.AddInterfacePointer(&host, 7), 0); // unknown kind refused
    EXPECT_EQ(page.ClearInterfacePointer(2), 0);
    EXPECT_EQ(page.m_pCommParser, nullptr);
    EXPECT_EQ(parser.refs, 1u);
}

TEST(Page, create_insert_get_and_delete_controls) {
    TestCtrlHost host;
    TestPage page;
    page.AddInterfacePointer(&host, 0);
    RECT r = {1, 2, 30, 40};
    // The junk start value makes sure that the pointer used below was really written by
    // CreateCtrl.
    IQMRCtrlBase* a = reinterpret_cast<IQMRCtrlBase*>(0xdeadbeef);
    // This form takes a count and then the image indices: 4u is followed by 5, 6, 7 and
    // IMAGE_INDEX_NONE, and all four reach the state, the none marker included.
    ASSERT_EQ(page.CreateCtrl(42, 3, nullptr, nullptr, nullptr, &a, CTRLTYPE_BUTTON, 10, &r, L"s.QSkin", 4u,
                              5, 6, 7, IMAGE_INDEX_NONE),
              1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetCtrlState()->images, (std::vector<int>{5, 6, 7, IMAGE_INDEX_NONE}));
    EXPECT_EQ(a->GetCtrlState()->skinPath, L"s.QSkin");
    EXPECT_EQ(a->GetCtrlState()->subPageId, 3u);
    IQMRCtrlBase* b = nullptr;
    // The 0 after the sub-page is the position in the page's order, so the label goes in front of
    // the button that was made first.
    ASSERT_EQ(page.InsertCtrl(42, 3, 0, nullptr, nullptr, nullptr, &b, CTRLTYPE_LABEL, 11, &r, L"", {}), 1);
    auto order = page.GetCtrls();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], b); // inserted before the first
    // GetCtrl adds no reference: one AddRef/Release pair returns to the page's single reference.
    EXPECT_EQ(page.GetCtrl(10), a);
    EXPECT_EQ(a->AddRef(), 2u);
    EXPECT_EQ(a->Release(), 1u);
    EXPECT_EQ(page.GetCtrl(99), nullptr);

    // Same id twice, unknown type, no rectangle: refused with a null control.
    IQMRCtrlBase* c = reinterpret_cast<IQMRCtrlBase*>(0xdeadbeef);
    // The button already has id 10, and a label may not share it: ids are unique across control
    // types. The junk in the pointer must be replaced by null even though the call fails.
    EXPECT_EQ(page.CreateCtrl(42, 3, nullptr, nullptr, nullptr, &c, CTRLTYPE_LABEL, 10, &r, L"", {}), 0);
    EXPECT_EQ(c, nullptr);
    // Id 12 is free, so only the type can be the reason for the refusal. The next call uses the
    // same free id with a good type and lacks only the rectangle.
    EXPECT_EQ(page.CreateCtrl(42, 3, nullptr, nullptr, nullptr, &c, GUID_NULL, 12, &r, L"", {}), 0);
    EXPECT_EQ(page.CreateCtrl(42, 3, nullptr, nullptr, nullptr, &c, CTRLTYPE_LABEL, 12, nullptr, L"", {}), 0);
    EXPECT_EQ(page.GetCtrls().size(), 2u);

    // A deleted control leaves the host; a reference a caller kept still works but reports nothing.
    a->AddRef();
    // The caller's AddRef just before is what keeps the object alive here. Without it the delete
    // would drop the last reference and the uses of the pointer below would touch a freed object.
    EXPECT_EQ(page.DeleteCtrl(10), 1);
    EXPECT_EQ(page.DeleteCtrl(10), 0);
    EXPECT_EQ(page.GetCtrl(10), nullptr);
    EXPECT_EQ(host.ctrls.size(), 1u);
    EXPECT_FALSE(a->GetCtrlState()->attached);
    // The point 5,5 lies inside the rectangle 1,2,30,40, so the touch is turned down because the
    // control is detached, not because it missed.
    EXPECT_FALSE(a->OnTouchDown(POINT{5, 5}));
    // Reaching 0 shows that the page had given up its own reference and the caller's was the last
    // one.
    EXPECT_EQ(a->Release(), 0u);
    page.DeleteAllCtrl();
    EXPECT_TRUE(page.GetCtrls().empty());
    EXPECT_TRUE(host.ctrls.empty());
}

TEST(Page, sub_page_controls_are_shown_and_deleted_together) {
    TestPage page;
    RECT r = {0, 0, 5, 5};
    // Controls of id -1 may repeat, in either sub-page.
    const std::pair<UINT, UINT> made[] = {{1, 4}, {2, 4}, {3, 9}, {UINT(-1), 9}, {UINT(-1), 4}};
    // Both controls of id -1 have to be accepted, although a repeat of an ordinary id is refused.
    for (const auto& [id, sub] : made) {
        IQMRCtrlBase* c = nullptr;
        EXPECT_EQ(page.CreateCtrl(42, sub, nullptr, nullptr, nullptr, &c, CTRLTYPE_LABEL, id, &r, L"", {}),
                  1);
    }
    // The result counts the controls affected: ids 1 and 2 and the id -1 control of sub-page 4
    // make 3.
    EXPECT_EQ(page.ShowPagaIdCtrl(4, 0), 3);
    EXPECT_FALSE(page.GetCtrl(1)->IsCtrlVisible());
    EXPECT_TRUE(page.GetCtrl(3)->IsCtrlVisible());
    page.DeleteSubPageCtrls(4);
    // Five controls less the three of sub-page 4 leave id 3 and the id -1 control of sub-page 9.
    ASSERT_EQ(page.GetCtrls().size(), 2u);
    EXPECT_NE(page.GetCtrl(3), nullptr);
    ASSERT_NE(page.GetCtrl(-1), nullptr);
    EXPECT_EQ(page.GetCtrl(-1)->GetCtrlState()->subPageId, 9u); // the other sub-page's id -1 stays
}

TEST(Page, a_key_bound_through_the_common_parser_goes_out_with_the_call_for_each_action) {
    TestCommParser parser;
    TestPage page;
    page.AddInterfacePointer(&parser, 2);
    page.SetPageCtrlKeyID(5, 36, true);
    page.SetPageCtrlKeyID(6, 37, false);
    struct Case {
        UINT id;
        // Action 1 is down, 2 is hold and 0 is up. The value 3 stands for none of them and has to
        // be left alone.
        LPARAM action;
        // 0 means the key was sent on to the common parser, 1 that the page did not handle the
        // message.
        LRESULT result;
        const char* call; // null: nothing sent
    };
    const Case cases[] = {
        {5, 1, 0, "down 36"},
        {5, 2, 0, "hold 36"},
        {5, 0, 0, "up 36"},
        {5, 3, 1, nullptr},
        {6, 1, 1, nullptr}, // bound to the page's own parser: not the framework's
                            // business
        {9, 1, 1, nullptr}, // unbound
    };
    for (const Case& c : cases) {
        // Calls add up in the double, so each round starts empty and can compare the whole list,
        // which also catches a call sent twice.
        parser.calls.clear();
        EXPECT_EQ(page.DefWindowProcW(WM_PAGE_KEY, c.id, c.action), c.result) << c.id << "/" << c.action;
        if (c.call)
            EXPECT_EQ(parser.calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(parser.calls.empty()) << c.id << "/" << c.action;
    }
    // Starts as true so that the false checked below must have been written by the lookup, even
    // though it found no binding.
    bool viaCommon = true;
    EXPECT_EQ(page.GetPageCtrlKeyID(9, viaCommon), 0u);
    EXPECT_FALSE(viaCommon);
    page.SetPageCtrlKeyID(5, 0, true); // key 0 unbinds
    EXPECT_EQ(page.GetPageCtrlKeyID(5, viaCommon), 0u);
    page.ClearInterfacePointer(2);
}

TEST(Page, a_parser_report_reaches_window_proc_before_the_callback_returns) {
    TestPage page;
    // The assignment also checks at compile time that the static member has the exact signature
    // the parser's callback type asks for.
    PFN_MCU_EVENT_CALLBACK callback = &CQMRPage::OnMcuEventCallBack;
    // TestPage::WindowProc returns 7. Getting that value back shows the report was handled inside
    // the call and not queued for later.
    EXPECT_EQ(callback(0xB4BF, 3, 0x1234, &page), 7);
    ASSERT_EQ(page.winMsgs.size(), 1u);
    EXPECT_EQ(page.winMsgs[0], (Msg{0xB4BF, 3, 0x1234}));
    EXPECT_EQ(callback(0xB4BF, 3, 0, nullptr), 0); // no page: nothing to deliver to
}

TEST(Page, language_texts_follow_the_current_language_and_init_language_reapplies_them) {
    qmr::testing::TempDevice device;
    device.writeFile(
        "Windows/SettingLang.lng",
        Utf16LeFile(L"[English]\r\n67=Settings\r\n10=Line\\nTwo\r\n[Deutsch]\r\n67=Einstellungen\r\n"));
    QMRSetCurrentLanguage(L"English");
    TestPage page;
    page.SetLanguagePath(L"SettingLang.lng");
    IQMRCtrlBase* label = page.Make(CTRLTYPE_LABEL, 1, 0, 0, 9, 9);
    page.SetCtrlText(nullptr, 1, 67); // the page's language file
    EXPECT_EQ(label->GetCtrlState()->text, L"Settings");
    // The name differs from the file's in letter case only and still has to find it. The pointer
    // is kept across the next lookup on purpose.
    const WCHAR* first = page.GetLanguageFileText(L"settinglang.lng", 67);
    const WCHAR* second = page.GetLanguageFileText(L"SettingLang.lng", 10);
    EXPECT_STREQ(first, L"Settings"); // still valid after a later call
    EXPECT_STREQ(second, L"Line\nTwo");
    // An unknown number and a missing file both give an empty string, not null, so callers can use
    // the result without a check.
    EXPECT_STREQ(page.GetLanguageFileText(L"SettingLang.lng", 999), L"");
    EXPECT_STREQ(page.GetLanguageFileText(L"Missing.lng", 67), L"");

    QMRSetCurrentLanguage(L"deutsch");
    // Nobody sets the label's text again. The page has to remember that control 1 shows number 67
    // and read it afresh, now from the section matched by "deutsch" without regard to case.
    page.InitLanguage();
    EXPECT_EQ(label->GetCtrlState()->text, L"Einstellungen");
    EXPECT_STREQ(page.GetLanguageFileText(nullptr, 10), L"Line\nTwo"); // missing in German: first section
    // Put back so that the language chosen here does not carry over into later cases.
    QMRSetCurrentLanguage(L"");
}

TEST(Page, layout_records_are_read_by_id_and_through_the_xml_reader) {
    qmr::testing::TempDevice device;
    device.writeFile("Windows/NetWorkSet.xml", kTwoButtons);
    TestPage page;
    stCtrlData record;
    EXPECT_EQ(page.GetCtrlXmlData(L"NetWorkSet.xml", 8, record), 1);
    EXPECT_EQ(record.nCtrlID, 8u);
    EXPECT_TRUE(IsEqualGUID(record.guidType, CTRLTYPE_LABEL));
    EXPECT_EQ(page.GetCtrlXmlData(L"NetWorkSet.xml", 99, record), 0);

    stCtrlDataNode* head = reinterpret_cast<stCtrlDataNode*>(0xdeadbeef);
    // The result is the number of records, and the list keeps the order of the file: 7, then 8,
    // then a null pNext as its end.
    ASSERT_EQ(page.m_pXmlReader->ReadCtrlXml(L"\\Windows\\NetWorkSet.xml", &head), 2);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->pData->nCtrlID, 7u);
    ASSERT_NE(head->pNext, nullptr);
    EXPECT_EQ(head->pNext->pData->nCtrlID, 8u);
    EXPECT_EQ(head->pNext->pNext, nullptr);
    EXPECT_EQ(page.m_pXmlReader->ReadCtrlXml(L"Nothing.xml", &head), 0);
    // A failed read has to null the head, or a caller would walk the list left from an earlier
    // read.
    EXPECT_EQ(head, nullptr);
}

TEST(Page, title_shown_state_and_icons_are_kept) {
    TestPage page;
    IQMRCtrlBase* icon = page.Make(CTRLTYPE_PICTURE, 9, 0, 0, 5, 5);
    page.InsertIcon(icon, 0);
    // AddRef returns the count including its own reference, so 3 is the page's, the icon list's
    // and this one. The Release after it restores the balance.
    EXPECT_EQ(icon->AddRef(), 3u); // the page's own and the icon list's
    icon->Release();
    page.RemoveIcon(icon);
    EXPECT_EQ(icon->AddRef(), 2u);
    icon->Release();
    // A null icon must be accepted without a crash; there is no result to check.
    page.InsertIcon(nullptr, 0);
    page.SetTitleText(L"Audio", 1);
    EXPECT_STREQ(page.GetTitleText(), L"Audio");
    page.SetTitleText(nullptr);
    EXPECT_STREQ(page.GetTitleText(), L"");
    IQMRCtrlBase* early = page.Make(CTRLTYPE_LABEL, 1, 0, 0, 5, 5);
    EXPECT_FALSE(early->GetCtrlState()->pageShown);
    EXPECT_EQ(page.ShowPage(1), 1);
    EXPECT_TRUE(page.IsPageShown());
    EXPECT_TRUE(early->GetCtrlState()->pageShown);
    // A control made while the page is already shown has to start as shown, since no later
    // ShowPage call would tell it.
    EXPECT_TRUE(page.Make(CTRLTYPE_LABEL, 2, 0, 0, 5, 5)->GetCtrlState()->pageShown);
    EXPECT_EQ(page.ClosePage(), 1);
    EXPECT_FALSE(page.IsPageShown());
    EXPECT_FALSE(early->GetCtrlState()->pageShown);
}

TEST(Page, the_head_title_is_the_newest_shown_page_s_and_a_page_without_one_leaves_the_one_below) {
    TestPage menu;
    menu.ShowPage(1);
    // A shown page that has no title yet gives an empty head title.
    EXPECT_EQ(qmr::frame::HeadTitle(), L"");
    menu.SetTitleText(L"Settings");
    EXPECT_EQ(qmr::frame::HeadTitle(), L"Settings");
    {
        TestPage sub;
        sub.ShowPage(1);
        EXPECT_EQ(qmr::frame::HeadTitle(), L"Settings"); // no title of its own
        sub.SetTitleText(L"GPS Monitor");
        EXPECT_EQ(qmr::frame::HeadTitle(), L"GPS Monitor");
        // Hiding is enough to bring the title below back, even though the sub-page still exists
        // and keeps its own title.
        sub.ShowPage(0);
        EXPECT_EQ(qmr::frame::HeadTitle(), L"Settings");
        // Shown again so that it is the destructor at the end of this block, not a ShowPage(0),
        // that has to take the page out of the running.
        sub.ShowPage(1);
    }
    EXPECT_EQ(qmr::frame::HeadTitle(), L"Settings"); // the sub-page is gone
    menu.ShowPage(0);
    EXPECT_EQ(qmr::frame::HeadTitle(), L"");
}
