// The audio page through the real framework and the simulated unit's audio parser.
#include "CQMRAudioSetPage.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/CheckBoxState.h>
#include <qmr/frame/ctrl/PointGridState.h>
#include "DevicePageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

using namespace settingtest;
using devicetest::CopyWindowsFiles;
using devicetest::DevicePageTest;
using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives the audio page with injected records, values and control events, then checks the control
// dump, the control state and the calls the simulated unit recorded. The fixture installs the
// parser and the language file before the shared set-up; Open then makes the page, either with the
// controls built in code or, for DeviceFile, with the device's layout and skin. Tests that give
// AUDIO_REQUEST_ALL an empty answer keep the page without a capability record until they inject
// their own. The recorded calls include those made while opening, so tests that count later calls
// clear them first.
enum class Layout { None, DeviceFile };

// Packs several limits into single words, one per byte: dwMaxima becomes 0x280E14, and dwSeat
// becomes 0xC04 for a grid of 4. The grid must stay below 256 or it would run into item 3's
// maximum. Fields not set here are zero.
STAUDIOATBU Record(DWORD seatMode, DWORD secondTab, DWORD grid = 4) {
    STAUDIOATBU r{};
    r.dwMaxima = 20 | 14 << 8 | 40 << 16; // items 6-11: 20, items 0-2: 14
    r.dwSeat = grid | 12 << 8;            // item 3: 12
    r.bFun0 = r.bFun1 = r.bFun2 = r.bFun3 = r.bFun4 = r.bFun17 = 1;
    r.bFun5 = r.bFun6 = r.bFun7 = 1;
    r.bModeZuoyi = seatMode;
    r.bSecondTab = secondTab;
    return r;
}

// The last two numbers are the right and bottom edges, not a size: 204, 78, 246, 135 is 42 wide
// and 57 high. Four ints of up to 11 characters plus the fixed text take at most 57 bytes with the
// terminator, so the buffer is large enough.
std::string RectJson(int l, int t, int r, int b) {
    char text[64];
    std::snprintf(text, sizeof text, "\"rect\":[%d,%d,%d,%d]", l, t, r, b);
    return text;
}

class AudioPageTest : public DevicePageTest<CQMRAudioSetPage> {
protected:
    void SetUp() override {
        InstallServer(m_device, "QMRSetAudioParser.dll");
        CopyWindowsFiles(m_device, {"Audio.lng"});
        DevicePageTest::SetUp();
    }

    // The container's part: page made from the statics, kinds 0 and 2, InitPage, shown.
    CQMRAudioSetPage* Open(Layout layout = Layout::None) {
        // Layout::None only skips the copy; it does not remove files copied earlier. A test that
        // needs both variants must therefore open the code-built page first.
        if (layout == Layout::DeviceFile)
            CopyWindowsFiles(m_device, {"Audio.xml", "Gongfang.QSkin"},
                             std::filesystem::copy_options::overwrite_existing);
        return DevicePageTest::Open();
    }

    // The control's object in the page's dump.
    std::string Json(UINT id) {
        const std::string dump = m_page->DumpCtrlTree();
        // The comma closes the number, so a search for 460 cannot stop at 4608.
        const std::string head = "{\"id\":" + std::to_string(id) + ",";
        const size_t start = dump.find(head);
        if (start == std::string::npos)
            return {};
        // The text ends where the next control's entry starts. For the last control the search
        // gives npos, and substr then stops at the end of the dump. An unknown id gives an empty
        // string, so a HasSubstr check on it fails.
        return dump.substr(start, dump.find("{\"id\":", start + 1) - start);
    }
    void Report(UINT code, const STAUDIOATBU& record) {
        // Report before the :: still means the unit's class, because that lookup passes over
        // functions such as this method. A failed ASSERT leaves only this helper; the calling test
        // carries on.
        ASSERT_TRUE(SimUnit::Instance().Inject(Server::Audio, Report::RecordOf(WM_AUDIO_INFO, code, record)));
    }
    void ReportValue(UINT code, LPARAM value) {
        ASSERT_TRUE(SimUnit::Instance().Inject(Server::Audio, Report::Value(WM_AUDIO_INFO, code, value)));
    }
    std::vector<std::vector<int64_t>> RequestArgs() {
        std::vector<std::vector<int64_t>> args;
        for (const auto& call : CallsOf(Server::Audio, L"RequestInfo"))
            args.push_back(call.args);
        return args;
    }
};

// The items that get a column on the level tab. Item i owns five ids from 4608 + 5 * i: upper
// button, lower button, slider, caption and value label. Item 6 thus has its slider at 4640 and
// its value label at 4642.
const UINT kPlacedLevelItems[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11};

TEST_F(AudioPageTest, the_first_capability_record_lays_out_the_columns_that_were_made_empty) {
    SimUnit::Instance().SetAnswer(Server::Audio, AUDIO_REQUEST_ALL, {});
    Open();
    EXPECT_EQ(RequestArgs(), (std::vector<std::vector<int64_t>>{{255, 0}, {5, 0}, {255, 0}}));
    // Until a record arrives every control keeps its creation rectangle and no item is present.
    EXPECT_THAT(Json(4608), HasSubstr(RectJson(0, 0, 0, 0)));
    EXPECT_THAT(Json(4832), HasSubstr(RectJson(670, 83, 773, 149)));
    EXPECT_THAT(Json(4670), HasSubstr(RectJson(257, 139, 541, 379)));
    EXPECT_THAT(Json(4670), HasSubstr("\"enabled\":false"));
    EXPECT_THAT(Json(4674), HasSubstr("\"text\":\"Left\""));
    EXPECT_THAT(Json(4611), HasSubstr("\"text\":\"Bass\""));
    EXPECT_TRUE(State(4671).Of<stPointGridState>().points.empty());
    EXPECT_EQ(std::count(std::begin(m_page->m_bFunAudioInfo), std::end(m_page->m_bFunAudioInfo), 0), 18);

    Report(WPARAM_AUDIO_ATBU, Record(0, 1));
    EXPECT_TRUE(qmr::debuglog::Contains(L"---PQD--Audio iCount = 10 -----\r\n"));
    // Ten columns of 57 do not fit in 470: narrowed to 42 with gaps of 4; gy 9, upper button at y 78.
    EXPECT_THAT(Json(4608), HasSubstr(RectJson(204, 78, 246, 135)));
    EXPECT_THAT(Json(4612), HasSubstr(RectJson(204, 135, 246, 165)));
    EXPECT_THAT(Json(4610), HasSubstr(RectJson(204, 174, 246, 299)));
    EXPECT_THAT(Json(4609), HasSubstr(RectJson(204, 308, 246, 365)));
    EXPECT_THAT(Json(4611), HasSubstr(RectJson(202, 365, 248, 405)));
    EXPECT_THAT(Json(4613), HasSubstr(RectJson(250, 78, 292, 135))); // item 1 one column on
    EXPECT_THAT(Json(4610), HasSubstr("\"min\":0,\"max\":14"));
    EXPECT_THAT(Json(4625), HasSubstr("\"min\":0,\"max\":12")); // item 3
    EXPECT_THAT(Json(4640), HasSubstr("\"min\":0,\"max\":20")); // item 6
    // Items 14-16 are made but never placed.
    EXPECT_THAT(Json(4678), HasSubstr(RectJson(0, 0, 0, 0)));
}

// Every visible, non-empty control pair on screen that overlaps, as "a/b".
std::vector<std::string> Overlaps(CQMRAudioSetPage& page, const std::set<std::pair<UINT, UINT>>& allowed) {
    std::vector<std::string> found;
    // Each pair is tested once, in the order the page lists its controls. IntersectRect gives
    // false for empty rectangles and for ones that merely share an edge, so unplaced controls and
    // touching captions do not count.
    std::vector<IQMRCtrlBase*> ctrls = page.GetCtrls();
    for (size_t i = 0; i < ctrls.size(); ++i)
        for (size_t j = i + 1; j < ctrls.size(); ++j) {
            const stCtrlState* a = ctrls[i]->GetCtrlState();
            const stCtrlState* b = ctrls[j]->GetCtrlState();
            RECT both;
            if (!a->visible || !b->visible || !IntersectRect(&both, &a->rect, &b->rect))
                continue;
            // Both orders are looked up because the caller does not know which of the two controls
            // the page lists first.
            if (allowed.count({a->id, b->id}) || allowed.count({b->id, a->id}))
                continue;
            found.push_back(std::to_string(a->id) + "/" + std::to_string(b->id));
        }
    return found;
}

// The main menu's column takes x 0 to 191.
std::vector<UINT> OverMainMenu(CQMRAudioSetPage& page) {
    std::vector<UINT> found;
    for (IQMRCtrlBase* c : page.GetCtrls()) {
        const stCtrlState* s = c->GetCtrlState();
        // Unplaced controls keep an empty rectangle at 0, 0 and would otherwise all count as lying
        // over the menu. A left edge of exactly 191 is accepted.
        if (s->visible && !IsRectEmpty(&s->rect) && s->rect.left < 191)
            found.push_back(s->id);
    }
    return found;
}

TEST_F(AudioPageTest, seat_mode_0_without_a_second_tab_shows_only_the_level_tab_without_overlaps) {
    SimUnit::Instance().SetAnswer(Server::Audio, AUDIO_REQUEST_ALL, {});
    Open();
    Report(WPARAM_AUDIO_ATBU, Record(0, 0));
    EXPECT_THAT(Json(4608), HasSubstr(RectJson(204, 86, 246, 143))); // area at y 68
    // Without a second tab the toggle is taken off the page by an empty rectangle, and the columns
    // start 8 lower than with it, at 86 instead of 78.
    EXPECT_THAT(Json(4832), HasSubstr(RectJson(0, 0, 0, 0)));
    for (UINT item : kPlacedLevelItems)
        EXPECT_THAT(Json(4608 + 5 * item), Not(HasSubstr(RectJson(0, 0, 0, 0)))) << item;
    EXPECT_EQ(m_page->m_bSeatTab, 0);
    EXPECT_EQ(Overlaps(*m_page, {}), std::vector<std::string>());
    EXPECT_EQ(OverMainMenu(*m_page), std::vector<UINT>());

    // A later record with a second tab brings the toggle back.
    Report(WPARAM_AUDIO_ATBU, Record(0, 1));
    EXPECT_THAT(Json(4832), HasSubstr(RectJson(670, 83, 773, 149)));
    EXPECT_THAT(Json(4608), HasSubstr(RectJson(204, 78, 246, 135)));
}

TEST_F(AudioPageTest, seat_mode_puts_the_grid_on_the_seat_tab_and_selects_row_and_column_cells) {
    SimUnit::Instance().SetAnswer(Server::Audio, AUDIO_REQUEST_ALL, {});
    Open();
    Report(WPARAM_AUDIO_ATBU, Record(1, 1, 4));
    for (UINT item : {8u, 9u, 10u, 11u})
        EXPECT_THAT(Json(4608 + 5 * item), HasSubstr(RectJson(0, 0, 0, 0))) << item;
    // 5 x 5 points, cell 200 / 4 = 50, row-major from the grid's corner.
    const stCtrlState& grid = State(4671);
    ASSERT_EQ(grid.Of<stPointGridState>().points.size(), 25u);
    EXPECT_EQ(grid.Of<stPointGridState>().points[0].x, 303);
    EXPECT_EQ(grid.Of<stPointGridState>().points[0].y, 155);
    EXPECT_EQ(grid.Of<stPointGridState>().points[6].x, 353);
    EXPECT_EQ(grid.Of<stPointGridState>().points[6].y, 205);
    EXPECT_EQ(grid.Of<stPointGridState>().color, 0xFF8000u);

    EXPECT_EQ(m_page->OnCtrlEvent(Ctrl(4832), CTRLEVT_RELEASE, 1), 1);
    for (UINT id : {4668u, 4669u, 4673u, 4674u, 4671u, 4670u})
        EXPECT_THAT(Json(id), HasSubstr("\"visible\":true")) << id;
    for (UINT id : {4608u, 4610u, 4628u, 4630u, 4636u})
        EXPECT_THAT(Json(id), HasSubstr("\"visible\":false")) << id;

    qmr::TakeUpdateRect(m_wnd, nullptr);
    ReportValue(AUDIO_ITEM_SEATROW, 1);
    EXPECT_EQ(State(4671).Of<stPointGridState>().sel, 5);
    ReportValue(AUDIO_ITEM_SEATCOLUMN, 2);
    EXPECT_EQ(State(4671).Of<stPointGridState>().sel, 7);
    RECT dirty = {};
    EXPECT_TRUE(qmr::TakeUpdateRect(m_wnd, &dirty));
    EXPECT_EQ(dirty.left, 257);
    EXPECT_EQ(dirty.bottom, 379);
    // Outside the grid, above N or below 0: ignored.
    for (LPARAM value : {5, -1, -6}) {
        ReportValue(AUDIO_ITEM_SEATROW, value);
        ReportValue(AUDIO_ITEM_SEATCOLUMN, value);
        EXPECT_EQ(State(4671).Of<stPointGridState>().sel, 7) << value;
    }
}

TEST_F(AudioPageTest, a_record_with_the_same_grid_size_adds_no_points_and_a_new_size_replaces_them) {
    SimUnit::Instance().SetAnswer(Server::Audio, AUDIO_REQUEST_ALL, {});
    Open();
    Report(WPARAM_AUDIO_ATBU, Record(1, 1, 4));
    ReportValue(AUDIO_ITEM_SEATROW, 4);
    ReportValue(AUDIO_ITEM_SEATCOLUMN, 3);
    Report(WPARAM_AUDIO_ATBU, Record(1, 1, 4));
    EXPECT_EQ(State(4671).Of<stPointGridState>().points.size(), 25u);
    EXPECT_EQ(State(4671).Of<stPointGridState>().sel, 23);

    Report(WPARAM_AUDIO_ATBU, Record(1, 1, 2));
    const stCtrlState& grid = State(4671);
    ASSERT_EQ(grid.Of<stPointGridState>().points.size(), 9u);
    EXPECT_EQ(grid.Of<stPointGridState>().points[8].x, 303 + 200);
    // Row 4 is not in a grid of 2: back to the first row, column 0 as well.
    EXPECT_EQ(grid.Of<stPointGridState>().sel, 0);
}

TEST_F(AudioPageTest, a_released_slider_sends_its_value_and_a_moving_one_sends_nothing) {
    Open(); // the unit answers: max of items 6-11 from unit.ini
    // Gives the unit the same maximum for item 6 as the injected record, so 17 is in range on both
    // sides.
    SimUnit::Instance().SetIntSetting("audio.max_tone", 20);
    Report(WPARAM_AUDIO_ATBU, Record(0, 1));
    SimUnit::Instance().ClearCalls();

    IQMRCtrlBase* slider = Ctrl(4640); // item 6
    slider->SendCtrlCmd(SLIDERCMD_SETVALUE, 9, 0);
    // A moving thumb raises SCROLL and only letting go raises SCROLL_RELEASE, so one drag sends a
    // single value.
    m_page->OnCtrlEvent(slider, CTRLEVT_SCROLL, 9);
    EXPECT_TRUE(CallsOf(Server::Audio, L"SetAudioValue").empty());

    slider->SendCtrlCmd(SLIDERCMD_SETVALUE, 17, 0);
    m_page->OnCtrlEvent(slider, CTRLEVT_SCROLL_RELEASE, 17);
    const auto sent = CallsOf(Server::Audio, L"SetAudioValue");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args, (std::vector<int64_t>{6, 0, 17})); // item, wParam, value
    EXPECT_THAT(Json(4642), HasSubstr("\"text\":\"17\""));
    // The released value must arrive in three places: the label, the page's own copy and the
    // unit's setting.
    EXPECT_EQ(m_page->m_byAudioValue[6], 17);
    EXPECT_EQ(SimUnit::Instance().IntSetting("audio.item6"), 17);

    // A released thumb message naming a control that is no slider sends nothing.
    SimUnit::Instance().ClearCalls();
    // The ids test the reverse mapping from control to item. The first four belong to item 0 but
    // are not its slider, and 4605 lies below the first block. 4700 is 4608 + 5 * 18 + 2, a
    // slider's place in the block but for item 18, one past the last item.
    for (UINT id : {4608u, 4609u, 4611u, 4612u, 4605u, 4700u})
        EXPECT_EQ(m_page->DefWindowProcW(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, id), 0), 1) << id;
    EXPECT_TRUE(CallsOf(Server::Audio, L"SetAudioValue").empty());
}

TEST_F(AudioPageTest, reported_values_show_on_sliders_labels_toggles_and_the_preset_name) {
    Open();
    ReportValue(7, 11);
    EXPECT_THAT(Json(4645), HasSubstr("\"value\":11"));
    EXPECT_THAT(Json(4647), HasSubstr("\"text\":\"11\""));
    ReportValue(4, 1);
    EXPECT_EQ(State(4628).Of<stCheckBoxState>().checked, 1);
    ReportValue(17, 1);
    EXPECT_EQ(State(4630).Of<stCheckBoxState>().checked, 1);
    ReportValue(17, 0);
    EXPECT_EQ(State(4630).Of<stCheckBoxState>().checked, 0);

    const struct {
        LPARAM preset;
        const char* text;
    } presets[] = {{0, "Flat"}, {1, "Pop"}, {5, "Vocal"}, {6, "Flat"}, {9, "Flat"}, {-1, "Flat"}};
    for (const auto& p : presets) {
        ReportValue(AUDIO_ITEM_PRESET, p.preset);
        EXPECT_THAT(Json(4636), HasSubstr(std::string("\"text\":\"") + p.text + "\"")) << p.preset;
    }
}

TEST_F(AudioPageTest, the_tab_toggle_twice_returns_to_the_level_tab) {
    Open();
    // The unit's own answer has already put the page in seat mode 0, so the record injected next
    // switches a page that was laid out without the grid.
    ASSERT_EQ(SimUnit::Instance().IntSetting("audio.seat_mode"), 0);
    Report(WPARAM_AUDIO_ATBU, Record(1, 1));
    m_page->OnCtrlEvent(Ctrl(4832), CTRLEVT_RELEASE, 1);
    EXPECT_EQ(m_page->m_bSeatTab, 1);
    EXPECT_THAT(Json(4671), HasSubstr("\"visible\":true"));
    m_page->OnCtrlEvent(Ctrl(4832), CTRLEVT_RELEASE, 1);
    EXPECT_EQ(m_page->m_bSeatTab, 0);
    EXPECT_THAT(Json(4671), HasSubstr("\"visible\":false"));
    EXPECT_THAT(Json(4608), HasSubstr("\"visible\":true"));
    EXPECT_THAT(Json(4633), HasSubstr("\"visible\":true"));
}

TEST_F(AudioPageTest, keys_go_to_the_audio_parser_and_every_bound_control_answers_0) {
    Open();
    SimUnit::Instance().ClearCalls();
    // Read before the press, because the unit itself raises the value on key 1 and the label then
    // shows its report.
    const int before = static_cast<int>(SimUnit::Instance().IntSetting("audio.item0"));
    m_page->OnCtrlEvent(Ctrl(4608), CTRLEVT_PRESS, 0);
    m_page->OnCtrlEvent(Ctrl(4608), CTRLEVT_RELEASE, 1);
    m_page->OnCtrlEvent(Ctrl(4669), CTRLEVT_PRESS, 0);
    EXPECT_EQ(KeyCalls(Server::Audio), (std::vector<std::string>{"KeyDown 1", "KeyUp 1", "KeyDown 28"}));
    EXPECT_TRUE(KeyCalls(Server::Setting).empty());
    EXPECT_THAT(Json(4612), HasSubstr("\"text\":\"" + std::to_string(before + 1) + "\""));

    SimUnit::Instance().ClearCalls();
    // A bound control answers 0 even for an action it does not know, while an unbound one answers
    // 1. Neither sends a key.
    EXPECT_EQ(m_page->DefWindowProcW(WM_PAGE_KEY, 4608, 3), 0);             // unknown action
    EXPECT_EQ(m_page->DefWindowProcW(WM_PAGE_KEY, 4612, PAGEKEY_PRESS), 1); // unbound
    EXPECT_TRUE(KeyCalls(Server::Audio).empty());
}

TEST_F(AudioPageTest, without_its_audio_parser_the_page_builds_its_controls_and_sends_nothing) {
    // The fixture's SetUp has installed the parser, so it is removed before the page is opened.
    std::filesystem::remove(m_device.fs() / "Windows" / "QMRSetAudioParser.dll");
    Open();
    EXPECT_EQ(m_page->m_pAudioParser, nullptr);
    EXPECT_NE(Ctrl(4608), nullptr);
    SimUnit::Instance().ClearCalls();
    EXPECT_EQ(m_page->DefWindowProcW(WM_PAGE_KEY, 4608, PAGEKEY_PRESS), 0);
    EXPECT_EQ(m_page->DefWindowProcW(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4610), 0), 1);
    // Looks at the calls of every server, so a key sent to the setting parser instead would fail
    // here too.
    EXPECT_TRUE(SimUnit::Instance().Calls().empty());
}

TEST_F(AudioPageTest, capability_reports_without_a_record_change_nothing) {
    SimUnit::Instance().SetAnswer(Server::Audio, AUDIO_REQUEST_ALL, {});
    Open();
    const std::string before = m_page->DumpCtrlTree();
    // Calls the page directly, since a zero lParam stands for a record that is not there and must
    // not be read. Comparing whole dumps catches a change in any control.
    EXPECT_EQ(m_page->WindowProc(WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, 0), 1);
    EXPECT_EQ(m_page->WindowProc(WM_AUDIO_INFO, WPARAM_AUDIO_ATBUEX, 0), 1);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
}

// What makes two pages' controls alike: type, images and key binding.
struct CtrlShape {
    GUID type;
    std::vector<int> images;
    UINT key;
    bool viaCommon;
    // Position, text and state are left out on purpose: the layout may place a control elsewhere
    // and it still counts as the same one.
    bool operator==(const CtrlShape& o) const {
        return IsEqualGUID(type, o.type) && images == o.images && key == o.key && viaCommon == o.viaCommon;
    }
};

std::map<UINT, CtrlShape> Shapes(CQMRAudioSetPage& page) {
    std::map<UINT, CtrlShape> shapes;
    for (IQMRCtrlBase* c : page.GetCtrls()) {
        const stCtrlState* s = c->GetCtrlState();
        bool viaCommon = true;
        const UINT key = page.GetPageCtrlKeyID(s->id, viaCommon);
        // Keyed by id, so the map's size counts distinct ids and a repeated id would keep only its
        // last shape.
        shapes[s->id] = {s->type, s->images, key, viaCommon};
    }
    return shapes;
}

TEST_F(AudioPageTest, the_device_layout_makes_the_same_controls_as_the_code_plus_the_layout_only_ones) {
    std::map<UINT, CtrlShape> code = Shapes(*Open());
    delete m_page;
    // TearDown deletes m_page, so it must not go on pointing at the deleted page if the second
    // Open fails.
    m_page = nullptr;
    std::map<UINT, CtrlShape> layout = Shapes(*Open(Layout::DeviceFile));

    std::vector<UINT> extra;
    for (const auto& [id, shape] : layout) {
        auto it = code.find(id);
        if (it == code.end())
            extra.push_back(id);
        else
            EXPECT_TRUE(it->second == shape) << id;
    }
    // The map runs in ascending id order, which makes this list comparable as it stands. Exactly
    // four extra ids together with a size four larger also prove that no control made in code is
    // absent from the layout.
    EXPECT_EQ(extra, (std::vector<UINT>{4629, 4717, 4719, 4831}));
    EXPECT_EQ(layout.size(), code.size() + 4);
    EXPECT_EQ(layout.at(4629).key, 14u);
    EXPECT_THAT(Json(4629), HasSubstr("\"text\":\"Default\""));
}

TEST_F(AudioPageTest, the_device_layout_gives_a_page_without_overlaps_on_either_tab) {
    Open(Layout::DeviceFile); // unit.ini: seat mode 0 with a second tab, every item present
    // The level area and the effect row are size sources; the preset name is drawn on its frame.
    for (UINT id : {4717u, 4719u})
        Ctrl(id)->ShowCtrl(CTRL_HIDE);
    // Level sizes from the layout: 42 x 50 buttons, 42 x 110 sliders, 28 high value labels; gy 12.
    EXPECT_THAT(Json(4608), HasSubstr(RectJson(204, 84, 246, 134)));
    // The caption's top follows from the layout's sizes: 84 + 50 + 28 + 12 + 110 + 12 + 50 = 346.
    EXPECT_THAT(Json(4611), HasSubstr(RectJson(202, 346, 248, 386)));
    EXPECT_THAT(Json(4612), HasSubstr("\"text\":\"7\""));
    EXPECT_THAT(Json(4636), HasSubstr("\"text\":\"Flat\""));
    EXPECT_EQ(Overlaps(*m_page, {{4635, 4636}}), std::vector<std::string>());
    EXPECT_EQ(OverMainMenu(*m_page), std::vector<UINT>());

    SimUnit::Instance().SetIntSetting("audio.seat_mode", 1);
    // Asks the unit again instead of injecting a record, so seat mode changes while every other
    // field keeps the unit's own values.
    ASSERT_EQ(m_page->m_pAudioParser->RequestInfo(AUDIO_REQUEST_ALL, 0), S_OK);
    m_page->OnCtrlEvent(Ctrl(4832), CTRLEVT_RELEASE, 1);
    // A hidden toggle would be skipped by the overlap check, so it has to be on screen for that
    // check to cover it.
    ASSERT_THAT(Json(4831), HasSubstr("\"visible\":true"));
    // The step buttons sit on the seat frame's edges and the grid inside it.
    std::set<std::pair<UINT, UINT>> onFrame;
    for (UINT id : {4668u, 4669u, 4671u, 4673u, 4674u})
        onFrame.insert({4670, id});
    EXPECT_EQ(Overlaps(*m_page, onFrame), std::vector<std::string>());
    EXPECT_EQ(OverMainMenu(*m_page), std::vector<UINT>());
}

TEST_F(AudioPageTest, the_extended_record_shows_the_extra_toggle_on_the_seat_tab_only_when_present) {
    SimUnit::Instance().SetAnswer(Server::Audio, AUDIO_REQUEST_ALL, {});
    Open(Layout::DeviceFile);
    Report(WPARAM_AUDIO_ATBU, Record(1, 1));
    STAUDIOATBUEX ex{};
    ex.bExToggle = 1;
    ex.bExToggleOn = 1;
    ASSERT_TRUE(
        SimUnit::Instance().Inject(Server::Audio, Report::RecordOf(WM_AUDIO_INFO, WPARAM_AUDIO_ATBUEX, ex)));
    EXPECT_THAT(Json(4831), HasSubstr("\"visible\":false")); // level tab
    EXPECT_EQ(State(4831).Of<stCheckBoxState>().checked, 1);
    m_page->OnCtrlEvent(Ctrl(4832), CTRLEVT_RELEASE, 1);
    EXPECT_THAT(Json(4831), HasSubstr("\"visible\":true"));

    ex.bExToggle = 0;
    ex.bExToggleOn = 0;
    ASSERT_TRUE(
        SimUnit::Instance().Inject(Server::Audio, Report::RecordOf(WM_AUDIO_INFO, WPARAM_AUDIO_ATBUEX, ex)));
    EXPECT_THAT(Json(4831), HasSubstr("\"visible\":false"));
    EXPECT_EQ(State(4831).Of<stCheckBoxState>().checked, 0);
}

TEST_F(AudioPageTest, the_effect_row_shares_its_free_width_between_buttons_name_and_toggles) {
    SimUnit::Instance().SetAnswer(Server::Audio, AUDIO_REQUEST_ALL, {});
    Open(); // no layout: row 206, 383, 594 wide; buttons 60, name 200, toggles 53 x 54
    // The six gaps of 28 are one before the first button, two inside the name's frame (200 + 56 =
    // 256), one before each toggle and one after the last. The row thus ends at 772 + 28 = 800,
    // which is 206 + 594.
    m_page->MoveYinXiaoCtrls(true, true, true);
    // g = (594 - 120 - 200 - 106) / 6 = 28.
    EXPECT_THAT(Json(4634), HasSubstr(RectJson(234, 0, 294, 60)));
    EXPECT_THAT(Json(4635), HasSubstr(RectJson(294, 0, 550, 40)));
    EXPECT_THAT(Json(4633), HasSubstr(RectJson(550, 0, 610, 60)));
    EXPECT_THAT(Json(4628), HasSubstr(RectJson(638, 0, 691, 54)));
    EXPECT_THAT(Json(4630), HasSubstr(RectJson(719, 0, 772, 54)));
    const std::string before = m_page->DumpCtrlTree();
    // With the first flag false nothing moves, whatever the other two say.
    m_page->MoveYinXiaoCtrls(false, true, true);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
}

TEST_F(AudioPageTest, sub_page_15_opens_in_the_container_and_takes_touches_through_it) {
    CopyWindowsFiles(m_device, {"Audio.xml", "Gongfang.QSkin"});
    TestProcessor processor;
    CQMRPage* container = nullptr;
    auto* page = OpenSubPage(container, 15, &processor);
    ASSERT_NE(page, nullptr);
    const std::string dump = page->DumpCtrlTree();
    EXPECT_THAT(dump, HasSubstr("{\"id\":4612,"));
    EXPECT_THAT(dump,
                HasSubstr("\"skin\":\"Gongfang.QSkin\",\"layout\":\"Audio.xml\",\"language\":\"Audio.lng\""));

    // A touch reports to the container, which hands it to the sub-page.
    SimUnit::Instance().ClearCalls();
    IQMRCtrlBase* up = page->GetCtrlById(4608);
    ASSERT_NE(up, nullptr);
    HostCtrlCallBack(up, CTRLTYPE_BUTTON, CTRLEVT_PRESS, container, 0);
    EXPECT_EQ(KeyCalls(Server::Audio), (std::vector<std::string>{"KeyDown 1"}));
    EXPECT_THAT(page->DumpCtrlTree(), HasSubstr("\"text\":\"8\""));

    CloseContainer(container);
    // The page's registration went with it: a later report reaches nobody.
    ReportValue(0, 3);
    ForgetSettingHost();
}

} // namespace
