// The factory page through the real framework and the simulated unit's factory and setting parsers.
#include "CQMRFSetPage.h"
#include "SettingPageFactory.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/CheckBoxState.h>
#include "DevicePageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace settingtest;
using devicetest::CopyWindowsFiles;
using devicetest::DevicePageTest;
using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;

// The toggle for position p has the id kToggle0 + p, so the 32 toggles take ids 1746 to 1777.
constexpr UINT kToggle0 = 1746;

// The base fixture supplies the device, window and common parser, and this one adds the factory
// parser. Tests drive the page from two sides: Touch acts as the user, while ReportMode and
// ReportCount inject WM_FSETTING_INFO reports as the unit would. ShownToggles then reads back what
// is on screen.
class FSetPageTest : public DevicePageTest<CQMRFSetPage> {
protected:
    void SetUp() override {
        InstallServer(m_device, "QMRFSettingParse.dll");
        CopyWindowsFiles(m_device, {"SettingLang.lng"});
        DevicePageTest::SetUp();
    }

    // The container's part: page made by its maker, kinds 0 and 2, InitPage, shown.
    int Open(int count = 20) {
        // The page reads the count while it is being created, so it has to be set before InitPage.
        // Later changes reach the page as reports.
        SimUnit::Instance().SetIntSetting("factory.count", count);
        Attach(static_cast<CQMRFSetPage*>(NewFSetPage()));
        // The result is returned rather than asserted here, because one test opens the page
        // without its parser and expects 0.
        const int result = m_page->InitPage();
        m_page->ShowPage(1);
        // Drops the calls made during creation, so that KeyCalls in a test holds just what the
        // test itself caused.
        SimUnit::Instance().ClearCalls();
        return result;
    }

    // Positions whose toggle is shown.
    std::vector<int> ShownToggles() {
        // Scans all 32 positions, not just the item count, so a toggle wrongly shown past the last
        // item is caught too.
        std::vector<int> shown;
        for (int p = 0; p < 32; ++p)
            if (State(kToggle0 + p).visible)
                shown.push_back(p);
        return shown;
    }
    // The end is excluded: Range(16, 20) is 16, 17, 18, 19, and Range(0, 0) is empty, which stands
    // for no toggle shown.
    static std::vector<int> Range(int first, int end) {
        std::vector<int> r;
        for (int p = first; p < end; ++p)
            r.push_back(p);
        return r;
    }
    // Calls the page's handler directly with a full press and release. The helper does not check
    // that the control is visible or enabled.
    void Touch(UINT id) {
        m_page->OnCtrlEvent(Ctrl(id), CTRLEVT_PRESS, 0);
        m_page->OnCtrlEvent(Ctrl(id), CTRLEVT_RELEASE, 1);
    }
    // Kind 4 carries the mode as a plain value, while the count of kind 2 travels in a record. A
    // failed ASSERT in these helpers leaves just the helper, and the calling test goes on.
    void ReportMode(LPARAM mode) {
        ASSERT_TRUE(SimUnit::Instance().Inject(Server::FSetting, Report::Value(WM_FSETTING_INFO, 4, mode)));
    }
    void ReportCount(int32_t count) {
        ASSERT_TRUE(
            SimUnit::Instance().Inject(Server::FSetting, Report::RecordOf(WM_FSETTING_INFO, 2, count)));
    }
};

TEST_F(FSetPageTest, creation_lays_out_hidden_items_from_the_parser_and_shows_the_notice) {
    SimUnit::Instance().SetIntSetting("factory.2.value", 1);
    // Setting names count from 0, so this is the colour of position 3, the toggle named "Item 4".
    // The value reads red C0, green E0, blue F0, and comes back below as the COLORREF 0xF0E0C0.
    SimUnit::Instance().SetIntSetting("factory.3.colour", 0xC0E0F0);
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(m_page->m_nItemCount, 20);
    EXPECT_EQ(m_page->m_nFactoryMode, 0);
    // All 32 toggles are made whatever the count is; the count decides how many can be shown.
    ASSERT_EQ(m_page->m_vtPCtrlItems.size(), 32u);
    EXPECT_EQ(std::wstring(m_page->GetTitleText()), L"Settings");

    struct Place {
        int position, left, top;
    };
    // Two columns of 215 from x 207, rows 40 apart from y 70; the second item page reuses the places.
    for (const Place& p : {Place{0, 207, 70}, Place{1, 422, 70}, Place{2, 207, 110}, Place{15, 422, 350},
                           Place{16, 207, 70}, Place{31, 422, 350}}) {
        // Position 15 is in the right column, row 7: left 207 + 215 = 422, top 70 + 7 * 40 = 350.
        // Position 31 is the 15th after 16 and lands on the same place.
        const RECT& r = State(kToggle0 + p.position).rect;
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<LONG>{p.left, p.top, p.left + 215, p.top + 30}))
            << p.position;
    }
    const stCtrlState& item3 = State(kToggle0 + 3);
    EXPECT_EQ(item3.text, L"Item 4");
    EXPECT_EQ(item3.colors, (std::vector<COLORREF>{0xF0E0C0})); // red in the low byte
    EXPECT_TRUE(item3.hasFont);
    EXPECT_EQ(item3.font.lfHeight, 18);
    EXPECT_EQ(std::wstring(item3.font.lfFaceName), L"Tahoma");
    // Starts as true so that the false expected below can come only from the call.
    bool viaCommon = true;
    EXPECT_EQ(m_page->GetPageCtrlKeyID(kToggle0 + 3, viaCommon), 203u);
    EXPECT_FALSE(viaCommon);
    // Positions past the parser's items get no key and no name.
    EXPECT_EQ(m_page->GetPageCtrlKeyID(kToggle0 + 25, viaCommon), 0u);
    EXPECT_EQ(State(kToggle0 + 25).text, L"");

    // The toggles exist by now but stay hidden until factory mode is on; until then the notice and
    // its key take the screen.
    EXPECT_TRUE(ShownToggles().empty());
    for (UINT id : {1785u, 1787u, 1788u})
        EXPECT_FALSE(State(id).visible) << id;
    EXPECT_TRUE(State(1899).visible);
    EXPECT_EQ(State(1899).text, L"For service staff only.");
    EXPECT_EQ(State(1899).font.lfHeight, 32);
    EXPECT_TRUE(State(1900).visible);
    EXPECT_EQ(State(1900).text, L"Enter");
    EXPECT_EQ(m_page->GetPageCtrlKeyID(1900, viaCommon), 76u);
}

TEST_F(FSetPageTest, the_notice_key_enters_factory_mode_and_the_page_buttons_switch_item_pages) {
    Open(20);
    // No ReportMode is needed: the simulated unit answers the key during this call, so the mode
    // has changed by the time Touch returns.
    Touch(1900);
    // The notice key goes to the setting parser; the unit answers with factory mode on.
    EXPECT_EQ(KeyCalls(Server::Setting), (std::vector<std::string>{"KeyDown 76", "KeyUp 76"}));
    EXPECT_TRUE(KeyCalls(Server::FSetting).empty());
    EXPECT_EQ(m_page->m_nFactoryMode, 1);
    EXPECT_EQ(ShownToggles(), Range(0, 16));
    EXPECT_TRUE(State(1785).visible);
    EXPECT_FALSE(State(1899).visible);
    EXPECT_FALSE(State(1900).visible);
    EXPECT_TRUE(State(1787).visible);
    EXPECT_TRUE(State(1788).visible);
    // 1787 steps back and 1788 forward, and each is disabled at its end of the list.
    EXPECT_FALSE(State(1787).enabled);
    EXPECT_TRUE(State(1788).enabled);

    Touch(1788);
    // The second page ends at the item count, so 20 items leave just four toggles on it.
    EXPECT_EQ(ShownToggles(), Range(16, 20));
    EXPECT_FALSE(State(1788).enabled);
    EXPECT_TRUE(State(1787).enabled);

    // Factory mode again with 1 changes nothing: page 1 stays on screen.
    ReportMode(1);
    EXPECT_EQ(ShownToggles(), Range(16, 20));

    Touch(1787);
    EXPECT_EQ(ShownToggles(), Range(0, 16));

    ReportMode(0);
    EXPECT_EQ(m_page->m_nFactoryMode, 0);
    EXPECT_TRUE(ShownToggles().empty());
    for (UINT id : {1785u, 1787u, 1788u})
        EXPECT_FALSE(State(id).visible) << id;
    EXPECT_TRUE(State(1899).visible);
    EXPECT_TRUE(State(1900).visible);
}

TEST_F(FSetPageTest, sixteen_items_or_fewer_show_without_page_buttons) {
    // 0 checks that factory mode copes with an empty list, and 16 exactly fills one item page.
    for (int count : {0, 5, 16}) {
        SCOPED_TRACE(count);
        Open(count);
        ReportMode(1);
        EXPECT_EQ(ShownToggles(), Range(0, count));
        EXPECT_FALSE(State(1787).visible);
        EXPECT_FALSE(State(1788).visible);
        // Each pass opens a new page, so the old one is deleted here. The pointer must be cleared,
        // or TearDown would delete the last page a second time.
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(FSetPageTest, releasing_a_toggle_sends_its_key_and_rereads_every_value) {
    Open(20);
    ReportMode(1);
    // A value changed elsewhere shows once any toggle is released.
    SimUnit::Instance().SetIntSetting("factory.7.value", 1);
    m_page->OnCtrlEvent(Ctrl(kToggle0 + 3), CTRLEVT_PRESS, 0);
    m_page->OnCtrlEvent(Ctrl(kToggle0 + 3), CTRLEVT_HOLD, 0);
    m_page->OnCtrlEvent(Ctrl(kToggle0 + 3), CTRLEVT_RELEASE, 1);
    EXPECT_EQ(KeyCalls(Server::FSetting),
              (std::vector<std::string>{"KeyDown 203", "KeyHold 203", "KeyUp 203"}));
    // Toggle keys go to the factory parser, unlike the notice key 1900, which goes to the setting
    // parser.
    EXPECT_TRUE(KeyCalls(Server::Setting).empty());
    for (int p = 0; p < 32; ++p)
        EXPECT_EQ(State(kToggle0 + p).Of<stCheckBoxState>().checked, p == 3 || p == 7 ? 1 : 0) << p;

    // The same toggle again turns it off.
    Touch(kToggle0 + 3);
    EXPECT_EQ(State(kToggle0 + 3).Of<stCheckBoxState>().checked, 0);
    EXPECT_EQ(State(kToggle0 + 7).Of<stCheckBoxState>().checked, 1);
}

TEST_F(FSetPageTest, a_values_report_checks_each_toggle_by_its_position) {
    Open(20);
    int32_t values[32] = {};
    // 19 lies on the hidden second item page and 31 past the count of 20, yet both must take their
    // value: the report covers all 32 toggles.
    values[0] = values[19] = values[31] = 1;
    ASSERT_TRUE(SimUnit::Instance().Inject(Server::FSetting, Report::RecordOf(WM_FSETTING_INFO, 1, values)));
    for (int p = 0; p < 32; ++p)
        EXPECT_EQ(State(kToggle0 + p).Of<stCheckBoxState>().checked, values[p]) << p;
    // No record: nothing changes.
    EXPECT_EQ(m_page->WindowProc(WM_FSETTING_INFO, 1, 0), 1);
    EXPECT_EQ(State(kToggle0 + 19).Of<stCheckBoxState>().checked, 1);
}

TEST_F(FSetPageTest, a_count_report_redraws_page_zero_only_when_the_count_changes) {
    Open(20);
    ReportMode(1);
    // Starts from the second item page, because a redraw is recognised by the jump back to the
    // first.
    Touch(1788);
    ReportCount(20);
    EXPECT_EQ(ShownToggles(), Range(16, 20));
    ReportCount(18);
    EXPECT_EQ(m_page->m_nItemCount, 18);
    EXPECT_EQ(ShownToggles(), Range(0, 16));
    // The back button is disabled again, so the page number was reset along with the toggles.
    EXPECT_FALSE(State(1787).enabled);
    Touch(1788);
    EXPECT_EQ(ShownToggles(), Range(16, 18));

    // While factory mode is off a new count is kept but nothing shows.
    ReportMode(0);
    ReportCount(4);
    EXPECT_EQ(m_page->m_nItemCount, 4);
    EXPECT_TRUE(ShownToggles().empty());
    ReportMode(1);
    EXPECT_EQ(ShownToggles(), Range(0, 4));
}

// The row is dark: a colour too dark to read there is mixed with white, keeping its hue; light ones stay.
TEST_F(FSetPageTest, item_colours_too_dark_for_the_row_are_lightened) {
    Open(20);
    struct Case {
        int red, green, blue;
        COLORREF shown;
    };
    // The expected values are COLORREFs, blue in the high byte. Blue (0, 0, 255) becomes 0xFF7C7C:
    // blue stays FF while red and green rise from 0 to 7C. The last two rows are light enough and
    // only change byte order.
    const Case cases[] = {
        {0, 0, 0, 0x8B8B8B},       {0x10, 0x20, 0x30, 0x958C84}, {0, 0, 255, 0xFF7C7C},
        {255, 255, 255, 0xFFFFFF}, {0xFF, 0xC0, 0x00, 0x00C0FF},
    };
    for (const Case& c : cases) {
        stFSetItemInfo item{2, 7, c.red, c.green, c.blue, L"Item"};
        EXPECT_EQ(m_page->WindowProc(WM_FSETTING_INFO, 3, reinterpret_cast<LPARAM>(&item)), 1);
        EXPECT_EQ(State(kToggle0 + 2).colors, (std::vector<COLORREF>{c.shown}))
            << c.red << " " << c.green << " " << c.blue;
    }
}

TEST_F(FSetPageTest, a_count_outside_the_units_items_is_taken_as_the_nearest) {
    Open(20);
    ReportMode(1);
    // The count is held to 0..32: 12345 becomes 32 and -3 becomes 0, which shows nothing although
    // factory mode is still on.
    ReportCount(12345);
    EXPECT_EQ(m_page->m_nItemCount, 32);
    EXPECT_EQ(ShownToggles(), Range(0, 16));
    ReportCount(-3);
    EXPECT_EQ(m_page->m_nItemCount, 0);
    EXPECT_TRUE(ShownToggles().empty());
    // The count the parser answers at creation is bounded the same way.
    ASSERT_TRUE(
        SimUnit::Instance().SetGetSettingAnswer(Server::FSetting, FSET_GET_COUNT, {0x39, 0x30, 0, 0}));
    // The answer bytes 39 30 00 00 are little-endian 0x3039, again 12345. They take the place of
    // the 20 passed here, and the page bounds them to 32.
    Open(20);
    EXPECT_EQ(m_page->m_nItemCount, 32);
}

TEST_F(FSetPageTest, an_item_report_renames_recolours_and_rebinds_one_toggle) {
    Open(20);
    // Red 0x1FF does not fit a byte. Its low byte FF is used and the extra bit must not spill into
    // green, hence 0xC3C2FF.
    stFSetItemInfo item{5, 77, 0x1FF, 0xC2, 0xC3, L"Reverse camera"};
    EXPECT_EQ(m_page->WindowProc(WM_FSETTING_INFO, 3, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(State(kToggle0 + 5).text, L"Reverse camera");
    EXPECT_EQ(State(kToggle0 + 5).colors, (std::vector<COLORREF>{0xC3C2FF})); // low bytes only
    bool viaCommon = true;
    EXPECT_EQ(m_page->GetPageCtrlKeyID(kToggle0 + 5, viaCommon), 77u);

    // Records naming no toggle, and a missing record, are ignored.
    for (int32_t index : {-1, 32, 1000}) {
        // -1 and 32 lie just outside the valid positions 0..31.
        stFSetItemInfo bad{index, 99, 0, 0, 0, L"bad"};
        m_page->WindowProc(WM_FSETTING_INFO, 3, reinterpret_cast<LPARAM>(&bad));
    }
    // A zero lParam means no record. The page must check for it before reading an item or, on the
    // next line, a count.
    m_page->WindowProc(WM_FSETTING_INFO, 3, 0);
    m_page->WindowProc(WM_FSETTING_INFO, 2, 0);
    for (int p = 0; p < 32; ++p)
        EXPECT_NE(State(kToggle0 + p).text, L"bad") << p;
    EXPECT_EQ(m_page->m_nItemCount, 20);
}

TEST_F(FSetPageTest, without_its_parser_the_page_makes_nothing) {
    // Removed after SetUp installed it but before Open, since the page looks for its parser in
    // InitPage.
    std::filesystem::remove(m_device.fs() / "Windows" / "QMRFSettingParse.dll");
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(m_page->m_pFSettingParser, nullptr);
    // The setting parser stays null as well, although the fixture has its server installed. Open
    // still calls ShowPage after the failed InitPage, so that call has to cope with a page without
    // controls.
    EXPECT_EQ(m_page->m_pSettingParser, nullptr);
    EXPECT_TRUE(m_page->GetCtrls().empty());
}

} // namespace
