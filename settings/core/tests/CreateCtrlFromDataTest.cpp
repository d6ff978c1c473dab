// CQMRSettingBase::CreateCtrlFromData: layout records into controls through the real framework.
#include "MainMenuTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>

#include "CQMRSettingBase.h"

#include "qmr/debuglog.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

using menutest::Rect;
using menutest::SameRect;
using menutest::StateOf;
using menutest::TestCtrlHost;

namespace {

// Feeds hand-built layout records to CreateCtrlFromData and reads back, through StateOf, what the
// created controls were told. Fill and SetCommands build a record; the fixture supplies the page
// window and registers a TestCtrlHost under QMR_IFKIND_IMAGELOADER, and both must be in place
// before a control can be made. RecordPage makes GetCtrl reachable, so a test can look a control
// up by the id its record carried. The host's ctrls list is the second view of the same event: it
// shows which controls are still held outside the page.
class RecordPage : public CQMRSettingBase {
public:
    using CQMRSettingBase::GetCtrl;
};

// The length includes the terminator, so wmemcpy copies it along with the text. The caller takes
// over the new[] array; here it is handed to a record.
WCHAR* Dup(const WCHAR* text) {
    size_t n = wcslen(text) + 1;
    WCHAR* p = new WCHAR[n];
    wmemcpy(p, text, n);
    return p;
}

// A record as the layout reader fills it: owned arrays made with new[].
void Fill(stCtrlData& r, UINT id, const GUID& type, RECT rect, std::initializer_list<const WCHAR*> images) {
    r.nCtrlID = id;
    r.guidType = type;
    r.pszSkinFile = Dup(L"SettingPublic.QSkin");
    r.rcCtrl = rect;
    // The count doubles as the next free index, so the record must arrive with byImageCount at 0.
    // {L"9", L"9"} fills places 0 and 1 and leaves the count at 2. Nothing here checks the upper
    // bound, so a list must fit the record's twenty places.
    for (const WCHAR* image : images)
        r.pszImageParams[r.byImageCount++] = Dup(image);
}

void SetCommands(stCtrlData& r, std::initializer_list<stCtrlCmdItem> cmds) {
    // The array has exactly as many entries as the list, and byCmdCount must start at 0 for the
    // copy loop to fit. Call it once per record, because a second call would replace the pointer.
    r.pCmds = new stCtrlCmdItem[cmds.size()];
    for (const stCtrlCmdItem& c : cmds)
        r.pCmds[r.byCmdCount++] = c;
}

class CreateCtrlFromDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wnd = menutest::MakePageWindow();
        ASSERT_NE(nullptr, m_wnd);
        m_page = std::make_unique<RecordPage>();
        m_page->m_hPageWnd = m_wnd;
        m_page->AddInterfacePointer(&m_host, QMR_IFKIND_IMAGELOADER);
        qmr::debuglog::Clear();
    }
    // The page goes first because it still holds the window handle in m_hPageWnd. The check on
    // m_wnd matters when the assertion in SetUp failed, as TearDown runs even then.
    void TearDown() override {
        m_page.reset();
        if (m_wnd)
            DestroyWindow(m_wnd);
    }

    // Members are destroyed in reverse order, so the device outlives the host and the page, and
    // the host outlives the page that was given its address.
    menutest::MenuDevice m_device;
    TestCtrlHost m_host;
    HWND m_wnd = nullptr;
    std::unique_ptr<RecordPage> m_page;
};

} // namespace

TEST_F(CreateCtrlFromDataTest, the_command_list_skips_none_binds_a_key_and_sends_the_rest) {
    stCtrlData r;
    Fill(r, 1609, CTRLTYPE_LIST, Rect(219, 138, 403, 300), {L"9", L"9"});
    SetCommands(r, {{0xFFFF, 5, 5}, {0xFFFE, 36, 1}, {276, 49, 0}});
    EXPECT_EQ(TRUE, m_page->CreateCtrlFromData(&r, 18));

    IQMRCtrlBase* ctrl = m_page->GetCtrl(1609);
    ASSERT_NE(nullptr, ctrl);
    const stCtrlState& s = StateOf(ctrl);
    EXPECT_EQ(49, s.Of<stListState>().itemHeight);
    EXPECT_TRUE(s.attached); // 0xFFFF would be the detach command if it were sent
    bool viaCommon = false;
    EXPECT_EQ(36u, m_page->GetPageCtrlKeyID(1609, viaCommon));
    EXPECT_TRUE(viaCommon);
    EXPECT_EQ(17u, s.pageId);
    EXPECT_EQ(18u, s.subPageId);
    EXPECT_TRUE(SameRect(Rect(219, 138, 403, 300), s.rect));
    EXPECT_EQ(std::vector<int>({9, 9}), s.images);
    // The skin is found beside the host program.
    EXPECT_EQ(L"\\Windows\\SettingPublic.QSkin", s.skinPath);
    EXPECT_EQ(1u, m_host.ctrls.size());

    // A key bound with lParam 0 goes to the page's own parser.
    stCtrlData own;
    Fill(own, 1610, CTRLTYPE_BUTTON, Rect(0, 0, 10, 10), {});
    SetCommands(own, {{0xFFFE, 40, 0}});
    EXPECT_EQ(TRUE, m_page->CreateCtrlFromData(&own, 18));
    EXPECT_EQ(40u, m_page->GetPageCtrlKeyID(1610, viaCommon));
    EXPECT_FALSE(viaCommon);
}

TEST_F(CreateCtrlFromDataTest, text_text_rectangle_font_format_and_integers_are_set_only_when_given) {
    // Fill leaves the text rectangle, font, format and integer list alone, so the expectations
    // below also rely on a new stCtrlData starting with these fields empty.
    stCtrlData bare;
    Fill(bare, 10, CTRLTYPE_LABEL, Rect(0, 0, 100, 20), {});
    EXPECT_EQ(TRUE, m_page->CreateCtrlFromData(&bare, 3));
    const stCtrlState& b = StateOf(m_page->GetCtrl(10));
    EXPECT_FALSE(b.hasFont);
    EXPECT_EQ(0u, b.textFormat);
    EXPECT_TRUE(SameRect(RECT{}, b.textRect));
    EXPECT_TRUE(b.text.empty());
    EXPECT_TRUE(b.intList.empty());

    stCtrlData full;
    Fill(full, 11, CTRLTYPE_BUTTON, Rect(0, 30, 100, 20), {L"1"});
    full.pszLangFile = Dup(L"SettingLang.lng");
    // Two numbers are given so that the choice between them is visible: 45 yields "Audio", and 10
    // must not affect the text.
    full.pTextIds = new int[2]{45, 10};
    full.byTextCount = 2;
    full.rcText = RECT{5, 30, 95, 50};
    full.lfFont.lfHeight = 22;
    wcscpy(full.lfFont.lfFaceName, L"Tahoma");
    full.uTextFormat = 36;
    full.pIntList = new int[3]{4, 5, 6};
    full.byIntCount = 3;
    EXPECT_EQ(TRUE, m_page->CreateCtrlFromData(&full, 3));
    const stCtrlState& f = StateOf(m_page->GetCtrl(11));
    EXPECT_EQ(L"Audio", f.text); // the first text number
    EXPECT_TRUE(SameRect(RECT{5, 30, 95, 50}, f.textRect));
    EXPECT_TRUE(f.hasFont);
    EXPECT_EQ(22, f.font.lfHeight);
    EXPECT_EQ(36u, f.textFormat);
    EXPECT_EQ(std::vector<int>({4, 5, 6}), f.intList);

    // A text number without a language file name sets no text.
    stCtrlData noFile;
    Fill(noFile, 12, CTRLTYPE_LABEL, Rect(0, 60, 100, 20), {});
    noFile.pszLangFile = Dup(L"");
    noFile.pTextIds = new int[1]{45};
    noFile.byTextCount = 1;
    EXPECT_EQ(TRUE, m_page->CreateCtrlFromData(&noFile, 3));
    EXPECT_TRUE(StateOf(m_page->GetCtrl(12)).text.empty());
}

TEST_F(CreateCtrlFromDataTest, a_record_with_an_id_the_page_shows_replaces_that_control) {
    stCtrlData first, second;
    Fill(first, 20, CTRLTYPE_BUTTON, Rect(0, 0, 50, 50), {L"1"});
    Fill(second, 20, CTRLTYPE_LABEL, Rect(100, 100, 60, 20), {L"2"});
    ASSERT_EQ(TRUE, m_page->CreateCtrlFromData(&first, 3));
    IQMRCtrlBase* old = m_page->GetCtrl(20);
    old->AddRef(); // keep it readable after the page lets it go
    ASSERT_EQ(TRUE, m_page->CreateCtrlFromData(&second, 3));

    IQMRCtrlBase* now = m_page->GetCtrl(20);
    ASSERT_NE(nullptr, now);
    EXPECT_TRUE(IsEqualGUID(CTRLTYPE_LABEL, StateOf(now).type));
    EXPECT_TRUE(SameRect(Rect(100, 100, 60, 20), StateOf(now).rect));
    // The old control must be told to detach, not merely dropped from the page's lookup. Reading
    // its state here is possible because of the extra reference taken above.
    EXPECT_FALSE(StateOf(old).attached);
    EXPECT_EQ(std::vector<IQMRCtrlBase*>({now}), m_host.ctrls);
    // Gives back the reference taken before the replacement; without it the old control would
    // never be freed.
    old->Release();
}

TEST_F(CreateCtrlFromDataTest, image_parameters_that_are_no_number_become_zero_and_the_count_is_bounded) {
    stCtrlData r;
    Fill(r, 30, CTRLTYPE_BUTTON, Rect(0, 0, 10, 10), {L"12", L"x", L"7"});
    r.byImageCount = 200; // only twenty places exist; the unused ones are null
    EXPECT_EQ(TRUE, m_page->CreateCtrlFromData(&r, 3));
    std::vector<int> images = StateOf(m_page->GetCtrl(30)).images;
    // The exact length is left open between the three filled places and CTRLDATA_MAX_IMAGES, so
    // the test does not fix how null places are treated.
    ASSERT_GE(images.size(), 3u);
    EXPECT_EQ(12, images[0]);
    // L"x" becomes 0 but keeps its place, so L"7" stays at index 2 and does not move up.
    EXPECT_EQ(0, images[1]);
    EXPECT_EQ(7, images[2]);
    EXPECT_LE(images.size(), size_t{CTRLDATA_MAX_IMAGES});
    // Restores the true number of filled places, so the record does not go out of scope claiming
    // 200 entries.
    r.byImageCount = 3;
}

TEST_F(CreateCtrlFromDataTest, without_a_window_a_control_host_or_a_known_type_nothing_is_made) {
    EXPECT_EQ(FALSE, m_page->CreateCtrlFromData(nullptr, 3));

    stCtrlData r;
    Fill(r, 40, CTRLTYPE_BUTTON, Rect(0, 0, 10, 10), {L"1"});
    // This page has a host but no window, and noHost below is the reverse, so each refusal can be
    // traced to the one thing that is absent. The same record is passed to both and must still be
    // usable afterwards.
    RecordPage noWindow;
    noWindow.m_hPageWnd = nullptr;
    noWindow.AddInterfacePointer(&m_host, QMR_IFKIND_IMAGELOADER);
    EXPECT_EQ(FALSE, noWindow.CreateCtrlFromData(&r, 3));
    EXPECT_EQ(nullptr, noWindow.GetCtrl(40));

    RecordPage noHost;
    noHost.m_hPageWnd = m_wnd;
    EXPECT_EQ(FALSE, noHost.CreateCtrlFromData(&r, 3));
    EXPECT_EQ(nullptr, noHost.GetCtrl(40));

    // A type the framework does not make: the old control of that id is gone all the same.
    ASSERT_EQ(TRUE, m_page->CreateCtrlFromData(&r, 3));
    stCtrlData unknown;
    Fill(unknown, 40, GUID{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}, Rect(0, 0, 10, 10), {});
    EXPECT_EQ(FALSE, m_page->CreateCtrlFromData(&unknown, 3));
    EXPECT_EQ(nullptr, m_page->GetCtrl(40));
    // The host's list is empty as well, so the old control was withdrawn from the framework and
    // not just from the page's lookup by id.
    EXPECT_TRUE(m_host.ctrls.empty());
}
