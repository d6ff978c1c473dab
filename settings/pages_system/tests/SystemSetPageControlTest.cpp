// The system options page's switches and skin colour controls against the simulated unit.
#include "SystemSetPageTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/SliderState.h>

#include <gtest/gtest.h>

#include <map>

using qmr::unit::Report;
using systest::Comm;
using systest::Server;
using systest::SimUnit;
using systest::SystemRig;

namespace {

const UINT kSwitches[] = {1563, 1565, 1567, 1569, 1574, 1575};
// A switch's state carries two image indexes. Both are 0 while it is on and both 1 while it is
// off, so comparing the whole list also catches a switch whose two images disagree.
const std::vector<int> kOn = {0, 0};
const std::vector<int> kOff = {1, 1};

std::vector<BYTE> Words(const std::vector<int32_t>& words) {
    const BYTE* p = reinterpret_cast<const BYTE*>(words.data());
    return std::vector<BYTE>(p, p + words.size() * sizeof(int32_t));
}

// Sets word 15 and leaves the rest of the mask at the unit's defaults, so the four presets are
// laid out as well. Both values must be in the unit before the page is built, because the slider
// is made and first placed then.
std::vector<std::pair<std::string, int64_t>> WithSlider(int hue) {
    return {{"system.mask15", 1}, {"comm.skin_color", hue}};
}

} // namespace

TEST(SystemSetPageSwitches, show_the_states_the_unit_holds_when_made) {
    // 1563 is made on and turns off from the state read right after it.
    SystemRig rig({{"system.state0", 1}, {"system.state3", 1}, {"system.state9", 1}});
    // The settings do not follow the order of the ids: state0 drives 1565, state3 drives 1567 and
    // state9 drives 1575. The other three switches have no setting turned on and must show off.
    const std::map<UINT, std::vector<int>> expected = {{1563, kOff}, {1565, kOn},  {1567, kOn},
                                                       {1569, kOff}, {1574, kOff}, {1575, kOn}};
    for (const auto& [id, images] : expected)
        EXPECT_EQ(images, rig.State(id).images) << id;
}

TEST(SystemSetPageSwitches, a_state_report_sets_each_switch_and_1563_keeps_its_images_for_other_values) {
    SystemRig rig({{"system.state1", 1}});
    struct Case {
        std::vector<int32_t> words;
        std::map<UINT, std::vector<int>> images;
    };
    const Case cases[] = {
        // Word 1 = 2 leaves 1563 as it was (on); word 0 = 2 shows 1565 on.
        {{2, 2, 0, 0, 0, 0, 0, 0, 0, 0}, {{1563, kOn}, {1565, kOn}, {1569, kOff}}},
        {{0, 0, 1, -1, 7, 1, 1, 1, 1, 0},
         {{1563, kOff}, {1565, kOff}, {1569, kOn}, {1567, kOn}, {1574, kOn}, {1575, kOff}}},
        {{0, 5, 0, 0, 0, 0, 0, 0, 0, 1}, {{1563, kOff}, {1575, kOn}}},
    };
    // One page takes the reports in turn, so the order of the cases matters. 1563 starts on from
    // state1, keeps that through the 2, goes off at the 0 of the second case and stays off when
    // the third brings a 5. A refused report ends the test because later cases build on it.
    for (const Case& c : cases) {
        ASSERT_TRUE(
            SimUnit::Instance().Inject(Server::Setting, Report::Record(WM_SETTING_INFO, 1, Words(c.words))));
        for (const auto& [id, images] : c.images)
            EXPECT_EQ(images, rig.State(id).images)
                << id << " after word " << c.words[0] << ", " << c.words[1];
    }
    // A null record changes nothing.
    rig.page->WindowProc(WM_SETTING_INFO, 1, 0);
    EXPECT_EQ(kOn, rig.State(1575).images);
}

// The path checked is the tap, the key going down and up on the setting parser, state9 changing in
// the unit, and its report setting the images. Nothing waits between tap and check, so the whole
// round must finish within the tap.
TEST(SystemSetPageSwitches, a_tap_sends_the_key_to_the_setting_parser_and_the_unit_report_flips_the_images) {
    SystemRig rig;
    ASSERT_EQ(kOff, rig.State(1575).images);
    rig.Tap(1575);
    EXPECT_EQ(std::vector<std::string>({"KeyDown 49", "KeyUp 49"}), settingtest::KeyCalls(Server::Setting));
    EXPECT_TRUE(settingtest::KeyCalls(Server::Comm).empty());
    EXPECT_EQ(1, SimUnit::Instance().IntSetting("system.state9"));
    EXPECT_EQ(kOn, rig.State(1575).images);
    rig.Tap(1575);
    EXPECT_EQ(0, SimUnit::Instance().IntSetting("system.state9"));
    EXPECT_EQ(kOff, rig.State(1575).images);
}

// With no parser no state is ever read, so each switch keeps the images it was made with: on for
// 1563, off for the other five. The layout is still complete, because the page has an item mask
// before the unit reports one.
TEST(SystemSetPageSwitches, without_a_setting_parser_only_1563_looks_on_and_keys_send_nothing) {
    SystemRig rig({}, settingtest::SettingServer::Missing);
    EXPECT_EQ(nullptr, rig.page->m_pSettingParser);
    EXPECT_EQ(kOn, rig.State(1563).images);
    for (UINT id : kSwitches) {
        if (id != 1563) {
            EXPECT_EQ(kOff, rig.State(id).images) << id;
        }
    }
    // The default mask: all six items laid out.
    EXPECT_EQ(6u, rig.page->m_vtItems.size());
    EXPECT_EQ(4u, rig.page->m_vtBottomBtns.size());
    EXPECT_EQ(1, rig.page->DefWindowProcW(WM_PAGE_KEY, 1565, 0));
    EXPECT_TRUE(settingtest::KeyCalls(Server::Setting).empty());
}

TEST(SystemSetPageHue, the_slider_follows_the_hue_the_common_parser_reports) {
    SystemRig rig(WithSlider(185));
    ASSERT_NE(nullptr, rig.Ctrl(1903));
    EXPECT_EQ(18, rig.State(1903).Of<stSliderState>().value)
        << "placed by the answer to the request made in the build";
    const std::pair<WPARAM, LPARAM> reports[] = {{WPARAM_COMM_SKINHUE, 360},
                                                 {WPARAM_COMM_SKINCOLOR, 370},
                                                 {WPARAM_COMM_SKINHUE, 185},
                                                 {WPARAM_COMM_SKINCOLOR, 99}};
    // The position is the hue divided by ten with the remainder dropped, so 185 gives 18 and 99
    // gives 9. A hue of 370 lies past the top of 360 and puts the slider at 0, not at its far end.
    // The reports alternate between two codes, since both must move it.
    const int positions[] = {36, 0, 18, 9};
    for (size_t i = 0; i < std::size(reports); ++i) {
        ASSERT_TRUE(SimUnit::Instance().Inject(
            Server::Comm, Report::Value(WM_COMM_INFO, reports[i].first, reports[i].second)));
        EXPECT_EQ(positions[i], rig.State(1903).Of<stSliderState>().value) << "hue " << reports[i].second;
    }
    // Other codes leave it.
    rig.page->WindowProc(WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS + 1000, 300);
    EXPECT_EQ(9, rig.State(1903).Of<stSliderState>().value);
}

TEST(SystemSetPageHue, presets_send_their_hue_to_the_unit_and_the_reported_one_shows_as_chosen) {
    SystemRig rig;
    const std::pair<UINT, int> presets[] = {{1894, 0}, {1895, 280}, {1896, 150}, {1897, 185}};
    const std::vector<int> chosen = {2, 2, 2, 2}, usual = {3, 2, 3, 2};
    for (const auto& [id, hue] : presets) {
        // HueCommands reads the whole call log, so without this the second preset would also find
        // the first one's command.
        SimUnit::Instance().ClearCalls();
        rig.Tap(id);
        EXPECT_EQ((std::vector<std::pair<int64_t, int64_t>>{{hue, hue}}), SystemRig::HueCommands()) << id;
        EXPECT_EQ(hue, SimUnit::Instance().IntSetting("comm.skin_color")) << id;
        // All four presets are checked after each tap, so the one chosen before must have returned
        // to its usual images.
        for (const auto& [other, otherHue] : presets)
            EXPECT_EQ(other == id ? chosen : usual, rig.State(other).images) << id << " then " << other;
    }
    // A hue no preset has marks none.
    ASSERT_TRUE(
        SimUnit::Instance().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SKINHUE, 90)));
    for (const auto& [id, hue] : presets)
        EXPECT_EQ(usual, rig.State(id).images) << id;
}

TEST(SystemSetPageHue, arrows_step_the_hue_within_the_range_and_the_report_moves_the_slider) {
    struct Case {
        int hue; // the unit's hue when the page is made
        UINT arrow;
        std::vector<std::pair<int64_t, int64_t>> sent;
        int slider; // after the unit's report
    };
    // An arrow moves the hue by 10 and stays within 0 to 360: from 170 it sends 180 or 160, while
    // at 360 the raising arrow and at 0 the lowering one send nothing. The slider then keeps the
    // place it got in the build.
    const Case cases[] = {
        {170, 1904, {{180, 180}}, 18},
        {360, 1904, {}, 36},
        {170, 1905, {{160, 160}}, 16},
        {0, 1905, {}, 0},
    };
    for (const Case& c : cases) {
        SystemRig rig(WithSlider(c.hue));
        rig.Tap(c.arrow);
        EXPECT_EQ(c.sent, SystemRig::HueCommands()) << c.arrow << " at hue " << c.hue;
        EXPECT_EQ(c.slider, rig.State(1903).Of<stSliderState>().value) << c.arrow << " at hue " << c.hue;
    }
}

TEST(SystemSetPageHue, moving_the_slider_sends_its_value_times_ten_on_every_scroll) {
    SystemRig rig(WithSlider(0));
    IQMRCtrlBase* slider = rig.Ctrl(1903);
    ASSERT_NE(nullptr, slider);
    RECT r;
    slider->GetCtrlRect(&r);
    // Two pixels inside the right edge, so the touch falls near the top of the 0 to 36 range. The
    // slider stands at 0 beforehand, and the last hue sent must then exceed 300.
    POINT pt = {r.right - 2, (r.top + r.bottom) / 2};
    slider->OnTouchDown(pt);
    slider->OnTouchUp(pt);
    const auto sent = SystemRig::HueCommands();
    ASSERT_FALSE(sent.empty());
    for (const auto& [wParam, lParam] : sent) {
        EXPECT_EQ(wParam, lParam);
        EXPECT_EQ(0, wParam % 10);
    }
    // The last one is the slider's value as the report then places it.
    EXPECT_EQ(sent.back().first / 10, rig.State(1903).Of<stSliderState>().value);
    EXPECT_GT(sent.back().first, 300);
    // A scroll of another slider sends nothing.
    SimUnit::Instance().ClearCalls();
    rig.page->DefWindowProcW(WM_HSCROLL, MAKEWPARAM(5, 1904), 3);
    EXPECT_TRUE(SystemRig::HueCommands().empty());
}

TEST(SystemSetPageHue, without_a_common_parser_the_colour_controls_send_nothing) {
    SystemRig rig(WithSlider(170), settingtest::SettingServer::Installed, Comm::None);
    ASSERT_NE(nullptr, rig.Ctrl(1903));
    // The unit holds 170, which would be position 17, but without the common parser no report
    // brings it and the slider stays at 0.
    EXPECT_EQ(0, rig.State(1903).Of<stSliderState>().value);
    // With all four presets and the slider the rows overlap, so the presses go to the page directly.
    for (UINT id : {1894u, 1897u, 1904u, 1905u})
        rig.page->DefWindowProcW(WM_COMMAND, id, 0);
    rig.page->DefWindowProcW(WM_HSCROLL, MAKEWPARAM(5, 1903), 0);
    EXPECT_TRUE(settingtest::CallsOf(Server::Comm, L"SendCommand").empty());
}

TEST(SystemSetPage, a_control_that_cannot_be_made_is_skipped_by_the_layout) {
    // 1563 and 1895 are taken by controls made first, so the page's own are refused.
    SystemRig rig({}, settingtest::SettingServer::Installed, Comm::HandedIn, {1563, 1895});
    EXPECT_EQ(99u, rig.State(1563).subPageId);
    // The neighbours stand where the default layout puts them: 1565 keeps x 616 and 1896 keeps x
    // 500. A refused control leaves its slot empty and the others do not close up.
    EXPECT_EQ(systest::Show(systest::Rect(197, 60, 120, 75)), systest::Show(rig.State(1562).rect));
    EXPECT_EQ(systest::Show(systest::Rect(616, 70, 147, 55)), systest::Show(rig.State(1565).rect));
    EXPECT_EQ(systest::Show(systest::Rect(214, 340, 119, 65)), systest::Show(rig.State(1894).rect));
    EXPECT_EQ(systest::Show(systest::Rect(500, 340, 119, 65)), systest::Show(rig.State(1896).rect));
    // The taken controls are not moved.
    EXPECT_EQ(systest::Show(systest::Rect(700, 0, 10, 10)), systest::Show(rig.State(1895).rect));
}

TEST(SystemSetPage, close_hides_the_page_and_show_sets_the_title) {
    SystemRig rig;
    EXPECT_TRUE(rig.page->IsPageShown());
    EXPECT_EQ(0, rig.page->ClosePage());
    EXPECT_FALSE(rig.page->IsPageShown());
    // Another title is set first, since the page already shows Settings and the check after
    // ShowPage would otherwise pass without it setting anything. Closing only hides the page: the
    // same object is shown again.
    rig.page->SetTitleText(L"other");
    rig.page->ShowPage(1);
    EXPECT_EQ(std::wstring(L"Settings"), rig.page->GetTitleText());
    EXPECT_TRUE(rig.page->IsPageShown());
}
