// The illumination colour page through the real framework and the simulated unit's setting parser.
#include "CQMRTriColorLightSetPage.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/SliderState.h>
#include "DevicePageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace settingtest;
using devicetest::CopyWindowsFiles;
using devicetest::DevicePageTest;
using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;

// Checks the traffic between the illumination colour page and the unit in both directions. Records
// of kind 3 bring three levels, shown on sliders and value texts, and records of kind 10 bring a
// column and row, shown by the highlight. Going out, a release inside the grid sends its cell to
// the setting parser and key 255 to the common parser, while the step buttons send their keys to
// the setting parser and the new level comes back from the unit. Opening the page already makes
// calls, so tests that compare sent keys clear the record first.
constexpr UINT kHighlight = 1736;
// The same index in kSliders and kValues belongs to one level, so the two arrays have to keep the
// same order.
const UINT kSliders[3] = {1723, 1726, 1729};
const UINT kValues[3] = {1733, 1734, 1735};

// RECT is a plain struct with no equality operator, so its edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult RectIs(const RECT& r, int l, int t, int rr, int b) {
    if (SameRect(r, RECT{l, t, rr, b}))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " expected " << l
           << "," << t << "," << rr << "," << b;
}

// Cells lie 35 pixels apart, but the highlight is 37 wide and high, so it laps over its neighbours
// by two pixels. Cell (2, 5) gives left 494 + 70 = 564, top 125 + 175 = 300, right 601 and bottom
// 337.
RECT CellRect(int column, int row) {
    return {494 + 35 * column, 125 + 35 * row, 531 + 35 * column, 162 + 35 * row};
}

class TriColorPageTest : public DevicePageTest<CQMRTriColorLightSetPage> {
protected:
    // The parameter lets a derived fixture run the same page without a setting parser; the default
    // keeps the fixture constructible without arguments, as the test framework needs.
    explicit TriColorPageTest(SettingServer setting = SettingServer::Installed) : DevicePageTest(setting) {}

    void SetUp() override {
        CopyWindowsFiles(m_device, {"SettingLang.lng"});
        DevicePageTest::SetUp();
    }

    std::wstring Text(UINT id) { return State(id).text; }
    RECT Highlight() { return State(kHighlight).rect; }

    // A report that is not delivered fails the test but returns only from this helper, so the
    // lines after the call still run.
    void ReportRecord(UINT kind, std::vector<BYTE> bytes) {
        ASSERT_TRUE(
            SimUnit::Instance().Inject(Server::Setting, Report::Record(WM_SETTING_INFO, kind, bytes)));
    }
    // Lays the 32-bit values end to end in the machine's own byte order, the layout in which a
    // record reaches the page. Two words make 8 bytes and three make 12.
    static std::vector<BYTE> Words(std::initializer_list<int32_t> words) {
        std::vector<BYTE> bytes(words.size() * sizeof(int32_t));
        std::memcpy(bytes.data(), std::data(words), bytes.size());
        return bytes;
    }
    // Called before Open, this sets the cell that the page reads while it is being created;
    // SetUnitLevels does the same for the levels.
    void SetUnitCell(int column, int row) {
        SimUnit::Instance().SetIntSetting("light.column", column);
        SimUnit::Instance().SetIntSetting("light.row", row);
    }
    void SetUnitLevels(int a, int b, int c) {
        SimUnit::Instance().SetIntSetting("light.level1", a);
        SimUnit::Instance().SetIntSetting("light.level2", b);
        SimUnit::Instance().SetIntSetting("light.level3", c);
    }
    // The cells the page sent to the setting parser, as {column, row}.
    std::vector<std::pair<int32_t, int32_t>> SentCells() {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const auto& call : CallsOf(Server::Setting, L"SendSetting")) {
            EXPECT_EQ(call.args.size(), 3u);
            EXPECT_EQ(call.args[0], 5);
            EXPECT_EQ(call.args[1], 0);
            EXPECT_EQ(call.bytes.size(), 8u);
            // Starts from -9, which is no cell of the grid, and copies no more bytes than were
            // sent. A payload that is too short then shows up as a wrong cell instead of a read
            // past its end.
            int32_t cell[2] = {-9, -9};
            std::memcpy(cell, call.bytes.data(), std::min<size_t>(call.bytes.size(), sizeof cell));
            cells.emplace_back(cell[0], cell[1]);
        }
        return cells;
    }
};

TEST_F(TriColorPageTest, creation_reads_the_levels_and_the_cell_and_lays_out_every_control) {
    SetUnitLevels(10, 40, 90);
    SetUnitCell(2, 5);
    Open();
    EXPECT_EQ(m_page->m_nPageId, 17u);
    EXPECT_EQ(m_page->m_nSubPageId, 10u);

    std::vector<std::vector<int64_t>> gets;
    for (const auto& call : CallsOf(Server::Setting, L"GetSetting"))
        gets.push_back(call.args);
    // The last number matches the size of the data asked for: 12 bytes for three 32-bit levels and
    // 8 for a column and a row. The levels are read three times and the cell once, after them.
    EXPECT_EQ(gets, (std::vector<std::vector<int64_t>>{{6, 1, 12}, {6, 1, 12}, {6, 1, 12}, {7, 1, 8}}));

    const int levels[3] = {10, 40, 90};
    for (int i = 0; i < 3; ++i) {
        const stCtrlState& slider = State(kSliders[i]);
        EXPECT_EQ(slider.Of<stSliderState>().value, levels[i]) << i;
        EXPECT_EQ(slider.Of<stSliderState>().max, 100);
        EXPECT_FALSE(slider.enabled) << "the page shows levels, it does not take them from the slider";
        EXPECT_EQ(Text(kValues[i]), std::to_wstring(levels[i]));
    }
    // Level 2's slider sits one pixel right of its value text; the other two share theirs.
    EXPECT_TRUE(RectIs(State(1723).rect, 285, 150, 412, 188));
    EXPECT_TRUE(RectIs(State(1726).rect, 286, 257, 413, 295));
    EXPECT_TRUE(RectIs(State(1734).rect, 285, 257, 412, 295));
    EXPECT_TRUE(RectIs(State(1729).rect, 285, 364, 412, 402));
    EXPECT_TRUE(RectIs(State(1721).rect, 219, 137, 279, 197));
    EXPECT_TRUE(RectIs(State(1728).rect, 416, 351, 476, 411));
    EXPECT_TRUE(RectIs(State(1731).rect, 317, 217, 381, 241));

    const struct {
        UINT id;
        const wchar_t* text;
    } captions[] = {{1730, L"Red"}, {1731, L"Blue"}, {1732, L"Green"}};
    for (const auto& c : captions) {
        const stCtrlState& label = State(c.id);
        EXPECT_EQ(label.text, c.text);
        EXPECT_TRUE(label.hasFont);
        EXPECT_STREQ(label.font.lfFaceName, L"Tahoma");
        EXPECT_EQ(label.font.lfHeight, 22);
        EXPECT_EQ(label.font.lfWeight, 800);
        EXPECT_EQ(label.font.lfCharSet, 1);
        EXPECT_EQ(label.font.lfQuality, 5);
        EXPECT_EQ(label.textFormat, 37u);
        EXPECT_TRUE(SameRect(label.textRect, label.rect));
    }
    // Each value text reads below its slider, clear of the thumb.
    const UINT sliders[3] = {1723, 1726, 1729};
    for (int i = 0; i < 3; ++i) {
        // Allows the text to begin up to two pixels above the slider's lower edge: for slider
        // 1723, whose bottom is 188, any top from 186 on will do.
        EXPECT_GE(State(kValues[i]).textRect.top, State(sliders[i]).rect.bottom - 2) << kValues[i];
        EXPECT_EQ(State(kValues[i]).textRect.left, State(kValues[i]).rect.left) << kValues[i];
    }
    EXPECT_STREQ(m_page->GetTitleText(), L"Settings");
    EXPECT_EQ(State(1722).skinPath, L"SettingTriColorLight.QSkin");
    EXPECT_EQ(State(1722).images, (std::vector<int>{3, 2}));
    EXPECT_EQ(State(static_cast<UINT>(-1)).images, (std::vector<int>{7}));
    // The grid picture has the id -1, written as UINT here. It reaches one pixel beyond the
    // highlights on each side, which run from 494 for column 0 to 776 for column 7 and from 125 to
    // 407 downwards.
    EXPECT_TRUE(RectIs(State(static_cast<UINT>(-1)).rect, 493, 124, 777, 408));
    EXPECT_TRUE(SameRect(Highlight(), CellRect(2, 5)));
}

TEST_F(TriColorPageTest, a_release_inside_the_grid_highlights_and_sends_its_cell_and_the_touch_key) {
    Open();
    // The picked cells follow (x - 495) / 35 and (y - 126) / 35 without remainder, so x = 529 is
    // still column 0 and 530 is column 1, while (600, 300) gives 105 / 35 = 3 and 174 / 35 = 4.
    // The edges 495, 775, 126 and 406 themselves pick nothing. An x of -1 travels as the 16-bit
    // word 0xFFFF and must not land in the grid.
    const struct {
        int x, y;
        bool picks;
        int column, row;
    } cases[] = {
        {495, 200, false, 0, 0}, {775, 200, false, 0, 0}, {600, 126, false, 0, 0}, {600, 406, false, 0, 0},
        {496, 127, true, 0, 0},  {774, 405, true, 7, 7},  {529, 160, true, 0, 0},  {530, 161, true, 1, 1},
        {600, 300, true, 3, 4},  {100, 100, false, 0, 0}, {-1, 200, false, 0, 0},
    };
    SetUnitCell(6, 6);
    for (const auto& c : cases) {
        // Start each case from a known highlight, away from the cells the table picks.
        ReportRecord(10, Words({6, 6}));
        // Comes after the report that resets the highlight, so that only calls caused by the
        // release are counted.
        SimUnit::Instance().ClearCalls();
        m_page->DefWindowProcW(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        if (c.picks) {
            EXPECT_EQ(SentCells(), (std::vector<std::pair<int32_t, int32_t>>{{c.column, c.row}})) << c.x;
            EXPECT_TRUE(SameRect(Highlight(), CellRect(c.column, c.row))) << c.x << "," << c.y;
            EXPECT_EQ(KeyCalls(Server::Comm), (std::vector<std::string>{"KeyDown 255", "KeyUp 255"}));
            // Read back from the unit, so the cell was not just sent but taken over as its
            // setting.
            EXPECT_EQ(SimUnit::Instance().IntSetting("light.column"), c.column);
            EXPECT_EQ(SimUnit::Instance().IntSetting("light.row"), c.row);
        } else {
            EXPECT_TRUE(SentCells().empty()) << c.x << "," << c.y;
            EXPECT_TRUE(SameRect(Highlight(), CellRect(6, 6))) << c.x << "," << c.y;
            EXPECT_TRUE(KeyCalls(Server::Comm).empty()) << c.x << "," << c.y;
        }
        EXPECT_TRUE(KeyCalls(Server::Setting).empty());
    }
}

// The bounds differ from those of a release: a press at exactly 495 or 126 counts, while a release
// needs 496 and 127. On the far sides 775 and 406 are outside for both.
TEST_F(TriColorPageTest, a_press_sends_the_touch_key_with_the_left_and_top_edges_inside) {
    Open();
    const struct {
        LONG x, y;
        bool sends;
    } cases[] = {{495, 126, true},  {774, 405, true},  {775, 200, false},
                 {600, 406, false}, {494, 200, false}, {600, 125, false}};
    for (const auto& c : cases) {
        SimUnit::Instance().ClearCalls();
        m_page->OnLButtonDown(0, POINT{c.x, c.y});
        EXPECT_EQ(KeyCalls(Server::Comm), c.sends ? (std::vector<std::string>{"KeyDown 255", "KeyUp 255"})
                                                  : std::vector<std::string>{})
            << c.x << "," << c.y;
        EXPECT_TRUE(SentCells().empty()) << "a press picks no cell";
    }
}

TEST_F(TriColorPageTest, a_tap_on_the_grid_picture_sends_the_touch_key_twice_and_the_cell_once) {
    Open();
    SimUnit::Instance().ClearCalls();
    IQMRCtrlBase* grid = m_page->GetCtrlById(-1);
    ASSERT_NE(grid, nullptr);
    // (640 - 495) / 35 gives column 4 with a remainder of 5, and (200 - 126) / 35 gives row 2 with
    // a remainder of 4.
    const POINT pt = {640, 200}; // cell (4, 2)
    m_page->OnLButtonDown(0, pt);
    // The end of the tap reaches the page twice, as the picture's own event and as the button
    // release below. Together they may add only one more key pair and one cell to the key pair of
    // the press.
    HostCtrlCallBack(grid, CTRLTYPE_PICTURE, CTRLEVT_POINT_UP, m_page,
                     static_cast<UINT>(MAKELONG(pt.x, pt.y)));
    m_page->OnLButtonUp(0, pt);
    EXPECT_EQ(KeyCalls(Server::Comm),
              (std::vector<std::string>{"KeyDown 255", "KeyUp 255", "KeyDown 255", "KeyUp 255"}));
    EXPECT_EQ(SentCells(), (std::vector<std::pair<int32_t, int32_t>>{{4, 2}}));
    EXPECT_TRUE(SameRect(Highlight(), CellRect(4, 2)));
}

TEST_F(TriColorPageTest, a_level_report_changes_only_the_levels_it_carries) {
    SetUnitLevels(10, 20, 30);
    Open();
    // A word of -1 means that the record has nothing to say about that level, so 10, 20, 30
    // becomes 10, 40, 30.
    ReportRecord(3, Words({-1, 40, -1}));
    EXPECT_EQ(State(1723).Of<stSliderState>().value, 10);
    EXPECT_EQ(State(1726).Of<stSliderState>().value, 40);
    EXPECT_EQ(State(1729).Of<stSliderState>().value, 30);
    EXPECT_EQ(Text(1733), L"10");
    EXPECT_EQ(Text(1734), L"40");
    EXPECT_EQ(Text(1735), L"30");
    // Zero is a real level and must be shown, unlike -1; 100 is the top of the slider's range.
    ReportRecord(3, Words({0, 100, 55}));
    EXPECT_EQ(Text(1733), L"0");
    EXPECT_EQ(State(1726).Of<stSliderState>().value, 100);
    EXPECT_EQ(Text(1735), L"55");

    // Null records, other kinds and other messages change nothing; WindowProc answers 1 throughout.
    const std::string before = m_page->DumpCtrlTree();
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 3, 0), 1);
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 10, 0), 1);
    // Valid data under a kind, or a message, that does not carry levels. If the page went by the
    // pointer alone, the texts would turn to 1, 2 and 3.
    const int32_t other[3] = {1, 2, 3};
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 2, reinterpret_cast<LPARAM>(other)), 1);
    EXPECT_EQ(m_page->WindowProc(WM_COMM_INFO, 3, reinterpret_cast<LPARAM>(other)), 1);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
}

// Column and row must both lie in 0 to 7. One of them outside is enough to hide the highlight, as
// (8, 0) and (2, -1) show, and hiding means an empty rectangle at 0, 0. Shown cells follow hidden
// ones in the table, so the highlight also has to come back.
TEST_F(TriColorPageTest, a_cell_report_moves_the_highlight_and_a_cell_off_the_grid_hides_it) {
    Open();
    const struct {
        int32_t column, row;
        bool shown;
    } cases[] = {{3, 4, true}, {255, 255, false}, {7, 0, true},   {255, 3, false},       {-1, -1, false},
                 {0, 7, true}, {8, 0, false},     {2, -1, false}, {0x7FFFFFFF, 0, false}};
    for (const auto& c : cases) {
        ReportRecord(10, Words({c.column, c.row}));
        // CellRect is worked out only for cells on the grid; for a column of 0x7FFFFFFF its
        // multiplication by 35 would overflow an int.
        const RECT expected = c.shown ? CellRect(c.column, c.row) : RECT{0, 0, 0, 0};
        EXPECT_TRUE(SameRect(Highlight(), expected)) << c.column << "," << c.row;
    }
    EXPECT_TRUE(SentCells().empty()) << "a reported cell is not sent back";
}

TEST_F(TriColorPageTest, step_buttons_send_their_keys_and_the_unit_reports_the_stepped_level) {
    SetUnitLevels(50, 0, 100);
    Open();
    SimUnit::Instance().ClearCalls();
    // The rows build on one another and must stay in this order. The first level goes from 50 to
    // 51 and back, the second stays at 0 on a step down before it rises to 1, and the third stays
    // at 100 on a step up before it falls to 99.
    const struct {
        UINT id;
        UINT key;
        UINT slider, value;
        int expected;
    } steps[] = {
        {1722, 16, 1723, 1733, 51}, {1721, 17, 1723, 1733, 50},  {1724, 19, 1726, 1734, 0},
        {1725, 18, 1726, 1734, 1},  {1728, 20, 1729, 1735, 100}, {1727, 21, 1729, 1735, 99},
    };
    for (const auto& s : steps) {
        SimUnit::Instance().ClearCalls();
        EXPECT_EQ(m_page->OnCtrlEvent(m_page->GetCtrlById(static_cast<int>(s.id)), CTRLEVT_PRESS, 0), 0);
        m_page->OnCtrlEvent(m_page->GetCtrlById(static_cast<int>(s.id)), CTRLEVT_RELEASE, 1);
        const std::string k = std::to_string(s.key);
        EXPECT_EQ(KeyCalls(Server::Setting), (std::vector<std::string>{"KeyDown " + k, "KeyUp " + k}));
        EXPECT_TRUE(KeyCalls(Server::Comm).empty());
        // The test injects no report here, so the changed slider and text come from the unit's own
        // answer to the key.
        EXPECT_EQ(State(s.slider).Of<stSliderState>().value, s.expected) << s.id;
        EXPECT_EQ(Text(s.value), std::to_wstring(s.expected)) << s.id;
    }
}

// Runs the helpers of the base fixture with the setting server missing, a choice that has to be
// made in the constructor, before SetUp builds anything.
class TriColorPageWithoutParserTest : public TriColorPageTest {
protected:
    TriColorPageWithoutParserTest() : TriColorPageTest(SettingServer::Missing) {}
};

TEST_F(TriColorPageWithoutParserTest, the_page_builds_empty_levels_and_a_hidden_highlight_and_sends_no_cell) {
    Open();
    ASSERT_EQ(m_page->m_pSettingParser, nullptr);
    for (int i = 0; i < 3; ++i) {
        // A slider has to stand somewhere and stays at 0, while the text is left empty, so an
        // unknown level is not mistaken for a level of 0.
        EXPECT_EQ(State(kSliders[i]).Of<stSliderState>().value, 0);
        EXPECT_EQ(Text(kValues[i]), L"");
    }
    EXPECT_TRUE(SameRect(Highlight(), RECT{0, 0, 0, 0}));

    // A touch still moves the highlight and reaches the common parser; nothing goes to a setting parser.
    m_page->DefWindowProcW(WM_LBUTTONUP, 0, MAKELPARAM(600, 300));
    EXPECT_TRUE(SameRect(Highlight(), CellRect(3, 4)));
    EXPECT_EQ(KeyCalls(Server::Comm), (std::vector<std::string>{"KeyDown 255", "KeyUp 255"}));
    EXPECT_TRUE(CallsOf(Server::Setting, L"SendSetting").empty());
}

TEST_F(TriColorPageTest, sub_page_10_opens_in_the_container_and_gets_its_reports_and_touches) {
    SetUnitLevels(5, 6, 7);
    TestProcessor processor;
    CQMRPage* container = nullptr;
    // Stored in m_page so that the fixture's helpers, which read the controls through it, work on
    // the page inside the container.
    m_page = OpenSubPage(container, 10, &processor);
    ASSERT_NE(m_page, nullptr);
    EXPECT_EQ(Text(1735), L"7");

    // The page's own setting parser reports reach it; a release through the container picks a cell.
    ReportRecord(3, Words({-1, -1, 66}));
    EXPECT_EQ(Text(1735), L"66");
    SimUnit::Instance().ClearCalls();
    // Sent to the container and not the page, so a picked cell proves that touches are passed on.
    // (700 - 495) / 35 gives column 5 and (150 - 126) / 35 gives row 0.
    container->DefWindowProcW(WM_LBUTTONUP, 0, MAKELPARAM(700, 150));
    EXPECT_EQ(SentCells(), (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
    EXPECT_TRUE(SameRect(Highlight(), CellRect(5, 0)));

    m_page = nullptr; // the container owns it
    CloseContainer(container);
    ForgetSettingHost();
}

} // namespace
