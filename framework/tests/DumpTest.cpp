// The control-tree dump shows every control type with its state, as the host and scenario tests read it.
#include "FrameTestSupport.h"

#include <QMRCtrlState.h>
#include <qmr/frame/CtrlJson.h>

#include <gtest/gtest.h>

using namespace frametest;

namespace {
// Builds pages, puts their controls into known states and looks for pieces of JSON text in the
// dump. The full dump comes from the page's DumpCtrlTree; the brief one is written by calling
// DescribeCtrlType on one control's state. Matching by piece leaves the rest of the text free to
// change, but inside a piece the names, values and order of the members must match exactly.
bool Has(const std::string& json, const std::string& piece) {
    return json.find(piece) != std::string::npos;
}
} // namespace

// Gives the controls values that differ from each other where it can, so that a piece found in the
// dump points to one control.
TEST(CtrlTreeDump, a_page_with_every_control_type_dumps_each_with_its_state) {
    TestPage page;
    page.m_nSubPageId = 3;
    page.SetSkinPath(L"SettingAudio.QSkin");
    // Tests the encoding too: the accented letter must come out as the UTF-8 bytes C3 A9 and the
    // quotes escaped.
    page.SetTitleText(L"T\u00e9st \"q\"");
    page.ShowPage(1);
    IQMRCtrlBase* button = page.Make(CTRLTYPE_BUTTON, 1, 0, 0, 10, 10, {3, 2});
    // Shows in the button's part as key 69 with keyViaCommon true.
    page.SetPageCtrlKeyID(1, 69, true);
    button->SetText(L"System");
    page.Make(CTRLTYPE_LABEL, 2, 0, 0, 10, 10)->SendCtrlCmd(LABELCMD_SETSTYLE, 1, 0);
    // An id of -1 must be dumped as -1, not as a large unsigned number.
    page.Make(CTRLTYPE_PICTURE, static_cast<UINT>(-1), 0, 0, 10, 10);
    // Taller than wide, which the expected piece shows as vertical.
    IQMRCtrlBase* slider = page.Make(CTRLTYPE_SLIDER, 4, 0, 0, 10, 100);
    slider->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, 40);
    slider->SendCtrlCmd(SLIDERCMD_SETPOS, 17, 0);
    page.Make(CTRLTYPE_CHECKBOX, 5, 0, 0, 10, 10)->SendCtrlCmd(CTRLCMD_SETCHECK, 1, 0);
    page.Make(CTRLTYPE_SPINLIST, 6, 0, 0, 10, 10)
        ->SendCtrlCmd(SPINCMD_ADDSTRING, reinterpret_cast<WPARAM>(L"2026"), -1);
    IQMRCtrlBase* list = page.Make(CTRLTYPE_LIST, 7, 0, 0, 10, 10);
    stListItemData row(0, 0, L"WLAN");
    list->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), 16);
    list->SendCtrlCmd(LISTCMD_MARKITEM, 0, 1);
    POINT p = {3, 4};
    page.Make(CTRLTYPE_POINTGRID, 8, 0, 0, 10, 10)
        ->SendCtrlCmd(GRIDCMD_ADDPOINT, reinterpret_cast<WPARAM>(&p), 8);
    page.Make(CTRLTYPE_MARKBUTTON, 9, 0, 0, 10, 10)->SendCtrlCmd(CTRLCMD_SETBITMAP, 1, 0);
    page.Make(CTRLTYPE_TEXTBOX, 10, 0, 0, 10, 10)
        ->SendCtrlCmd(TEXTBOXCMD_SETTEXT, reinterpret_cast<WPARAM>(L"a\nb"), 0);
    // Hidden, yet it must still be in the dump, with visible false.
    page.GetCtrl(2)->ShowCtrl(CTRL_HIDE);

    const std::string json = page.DumpCtrlTree();
    const char* pieces[] = {
        "\"pageId\":42,\"subPage\":3,\"shown\":true,\"title\":\"T\xc3\xa9st \\\"q\\\"\"",
        "\"skin\":\"SettingAudio.QSkin\"",
        "{\"id\":1,\"type\":\"button\"",
        "\"text\":\"System\",\"key\":69,\"keyViaCommon\":true",
        "\"images\":[3,2]",
        "{\"id\":2,\"type\":\"label\",\"subPage\":3,\"rect\":[0,0,10,10],\"layoutRect\":[0,0,10,10],"
        "\"textRect\":[0,0,0,0],\"visible\":false",
        "\"style\":1",
        "{\"id\":-1,\"type\":\"picture\"",
        "\"min\":0,\"max\":40,\"value\":17,\"vertical\":true,\"boundList\":0",
        "\"checked\":1,\"marked\":0",
        "\"entries\":[\"2026\"],\"current\":0",
        "\"rows\":[{\"cells\":[\"WLAN\"],\"data\":-1,\"marked\":true}],\"current\":-1,\"selected\":-1,"
        "\"top\":0",
        "\"points\":[[3,4]],\"pointSize\":8,\"selected\":-1",
        "\"checked\":0,\"marked\":1",
        "\"boxText\":\"a\\u000ab\"",
    };
    for (const char* piece : pieces)
        EXPECT_TRUE(Has(json, piece)) << piece << "\n in " << json;
    // Ten controls, one object each, in drawing order.
    size_t at = 0, count = 0;
    // Counts the places where an object opens with an id; moving one character on after a hit
    // keeps find from returning the same place again.
    while ((at = json.find("{\"id\":", at)) != std::string::npos) {
        ++count;
        ++at;
    }
    EXPECT_EQ(count, 10u);
    EXPECT_LT(json.find("\"type\":\"button\""), json.find("\"type\":\"textbox\""));
}

// The host's shorter dump of a list: each row's mark, and the selection only while it is drawn.
TEST(CtrlBriefDump, a_list_shows_each_rows_mark_and_the_selection_it_draws) {
    TestPage page;
    page.ShowPage(1);
    // 100 / 49 gives two whole rows and a third cut off by the bottom edge, which counts as drawn
    // but not towards a page.
    IQMRCtrlBase* list = page.Make(CTRLTYPE_LIST, 7, 0, 0, 100, 100); // rows 49 high: three drawn
    list->SendCtrlCmd(LISTCMD_SETITEMHEIGHT, 49, 0);
    for (int i = 0; i < 6; ++i) {
        stListItemData row(i, 0, std::to_wstring(i).c_str());
        list->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), 16);
    }
    list->SendCtrlCmd(LISTCMD_MARKITEM, 1, 1);
    list->SendCtrlCmd(LISTCMD_MARKITEM, 4, 1);
    // Writes the braces itself, since DescribeCtrlType adds only members, and reads the state anew
    // at each call.
    auto brief = [&] {
        qmr::frame::JsonWriter j;
        j.Open('{');
        qmr::frame::DescribeCtrlType(j, *list->GetCtrlState(), qmr::frame::CtrlDetail::Brief);
        j.Close('}');
        return j.Out();
    };
    EXPECT_TRUE(Has(brief(), "\"marks\":[false,true,false,false,true,false]")) << brief();
    EXPECT_TRUE(Has(brief(), "\"selected\":-1,\"drawnSelection\":-1")) << brief();

    list->SendCtrlCmd(LISTCMD_SELECTITEM, 1, 0);
    EXPECT_TRUE(Has(brief(), "\"selected\":1,\"drawnSelection\":1")) << brief();
    // Paged down past it: still the list's selection, no longer drawn.
    list->SendCtrlCmd(LISTCMD_SCROLLPAGE, 1, 1);
    // A page is two rows, so the top row goes from 0 to 2 and the selected row 1 lies above the
    // view.
    EXPECT_TRUE(Has(brief(), "\"selected\":1,\"drawnSelection\":-1,\"top\":2")) << brief();
    // The row cut by the bottom edge is drawn, so its selection is too.
    list->SendCtrlCmd(LISTCMD_SELECTITEM, 2, 0);
    // Back at top 0 the drawn rows are 0 to 2, and row 2 is the cut one.
    list->SendCtrlCmd(LISTCMD_SCROLLPAGE, 0, 0);
    EXPECT_TRUE(Has(brief(), "\"selected\":2,\"drawnSelection\":2,\"top\":0")) << brief();
    list->SendCtrlCmd(LISTCMD_MARKITEM, static_cast<WPARAM>(-1), 0);
    EXPECT_TRUE(Has(brief(), "\"marks\":[false,false,false,false,false,false]")) << brief();
}

TEST(CtrlTreeDump, a_button_names_the_image_its_present_state_draws) {
    // The images are, by position, at rest, pressed, marked and disabled. A face that is absent or
    // IMAGE_INDEX_NONE falls back to the first, so {14, 12} disabled gives 14; pressed wins over
    // marked, so {1, 2, 3} with both gives 2; no images give -1.
    struct Case {
        const char* what;
        GUID type;
        std::vector<int> images;
        bool press, disable, mark;
        int image;
    } cases[] = {
        {"at rest", CTRLTYPE_BUTTON, {2, 3}, false, false, false, 2},
        {"pressed", CTRLTYPE_BUTTON, {2, 3}, true, false, false, 3},
        {"pressed, no pressed face", CTRLTYPE_BUTTON, {2, IMAGE_INDEX_NONE}, true, false, false, 2},
        {"pressed, one image", CTRLTYPE_BUTTON, {2}, true, false, false, 2},
        {"disabled", CTRLTYPE_BUTTON, {77, 75, 77, 76}, false, true, false, 76},
        {"disabled, no disabled face", CTRLTYPE_BUTTON, {14, 12}, false, true, false, 14},
        {"no images", CTRLTYPE_BUTTON, {}, false, false, false, -1},
        {"marked", CTRLTYPE_MARKBUTTON, {1, 2, 3}, false, false, true, 3},
        {"marked and pressed", CTRLTYPE_MARKBUTTON, {1, 2, 3}, true, false, true, 2},
        {"mark button at rest", CTRLTYPE_MARKBUTTON, {1, 2, 3}, false, false, false, 1},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as all cases share the checks below.
        SCOPED_TRACE(c.what);
        TestPage page;
        page.ShowPage(1);
        IQMRCtrlBase* ctrl = page.Make(c.type, 1, 0, 0, 10, 10, c.images);
        if (c.mark)
            ctrl->SendCtrlCmd(CTRLCMD_SETBITMAP, 1, 0);
        if (c.disable)
            ctrl->EnableCtrl(FALSE);
        if (c.press) {
            // No touch-up follows, so the control is still pressed when the dump is taken.
            ASSERT_TRUE(ctrl->OnTouchDown(POINT{5, 5}));
        }
        const std::string json = page.DumpCtrlTree();
        // The closing brace ends the number, so 2 can't match the start of 23, and requires the
        // image to be the object's last member.
        const std::string want = "\"image\":" + std::to_string(c.image) + "}";
        EXPECT_TRUE(Has(json, want)) << want << "\n in " << json;
    }
}
