// The system options page through the real framework and the simulated unit's setting and common parsers.
#include "SystemSetPageTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/SliderState.h>

#include <gtest/gtest.h>

#include <map>

using qmr::unit::Report;
using systest::Rect;
using systest::Server;
using systest::Show;
using systest::SimUnit;
using systest::SystemRig;

namespace {

const RECT kEmpty = {0, 0, 0, 0};
const UINT kLabels[] = {1562, 1564, 1566, 1568, 1572, 1573};
// Each switch belongs to the label at the same place in kLabels. The last two pairs break the
// pattern of the ids: 1572 goes with 1574 and 1573 with 1575.
const UINT kSwitches[] = {1563, 1565, 1567, 1569, 1574, 1575};
const UINT kPresets[] = {1894, 1895, 1896, 1897};

// Writes all 17 mask words, with 0 for the ones not named, so that none keeps the unit's default.
// {{0, 1}, {9, 1}} sets mask0 and mask9 to 1 and the other 15 to 0.
std::vector<std::pair<std::string, int64_t>> Mask(const std::map<int, int>& words) {
    std::vector<std::pair<std::string, int64_t>> settings;
    for (int n = 0; n < 17; ++n) {
        auto it = words.find(n);
        settings.emplace_back("system.mask" + std::to_string(n), it == words.end() ? 0 : it->second);
    }
    return settings;
}

std::vector<BYTE> Words(const std::vector<int32_t>& words) {
    const BYTE* p = reinterpret_cast<const BYTE*>(words.data());
    return std::vector<BYTE>(p, p + words.size() * sizeof(int32_t));
}

} // namespace

TEST(SystemSetPage, the_default_mask_lays_out_six_items_in_three_rows_and_four_presets_without_a_slider) {
    SystemRig rig;
    // Two items fill a row, with labels at x 197 and 474 and switches at 330 and 616. Rows are 90
    // apart, and a switch starts 10 below the top of its label. The presets follow every 143
    // pixels, 119 wide with a gap of 24.
    const std::map<UINT, RECT> expected = {
        {1562, Rect(197, 60, 120, 75)},  {1563, Rect(330, 70, 147, 55)},  {1564, Rect(474, 60, 130, 75)},
        {1565, Rect(616, 70, 147, 55)},  {1566, Rect(197, 150, 120, 75)}, {1567, Rect(330, 160, 147, 55)},
        {1568, Rect(474, 150, 130, 75)}, {1569, Rect(616, 160, 147, 55)}, {1572, Rect(197, 240, 120, 75)},
        {1574, Rect(330, 250, 147, 55)}, {1573, Rect(474, 240, 130, 75)}, {1575, Rect(616, 250, 147, 55)},
        {1894, Rect(214, 340, 119, 65)}, {1895, Rect(357, 340, 119, 65)}, {1896, Rect(500, 340, 119, 65)},
        {1897, Rect(643, 340, 119, 65)},
    };
    for (const auto& [id, rect] : expected) {
        ASSERT_NE(nullptr, rig.Ctrl(id)) << id;
        EXPECT_EQ(Show(rect), Show(rig.State(id).rect)) << id;
        EXPECT_EQ(Show(rect), Show(rig.State(id).textRect)) << id;
    }
    // The slider and its arrows are not made at all while word 15 is 0, unlike the labels,
    // switches and presets, which exist under every mask tested and merely stay unplaced. A lookup
    // of these three ids must expect null.
    EXPECT_EQ(nullptr, rig.Ctrl(1903));
    EXPECT_EQ(nullptr, rig.Ctrl(1904));
    EXPECT_EQ(nullptr, rig.Ctrl(1905));
}

TEST(SystemSetPage, labels_switches_and_presets_carry_their_texts_fonts_keys_and_images) {
    SystemRig rig;
    EXPECT_EQ(std::wstring(L"Settings"), rig.page->GetTitleText());
    const std::map<UINT, std::wstring> texts = {
        {1562, L"Key Beep"}, {1564, L"Mirror Cam"}, {1566, L"Brake Alert"}, {1568, L"Auto Dimming"},
        {1572, L"Nav Mix"},  {1573, L"Wheel Keys"}, {1894, L"Red"},         {1895, L"Blue"},
        {1896, L"Green"},    {1897, L"Cyan"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(text, rig.State(id).text) << id;
    for (UINT id : kLabels) {
        EXPECT_TRUE(IsEqualGUID(CTRLTYPE_LABEL, rig.State(id).type)) << id;
        EXPECT_EQ(6u, rig.State(id).textFormat) << id;
        EXPECT_EQ(24, rig.State(id).font.lfHeight) << id;
        EXPECT_EQ(500, rig.State(id).font.lfWeight) << id;
        EXPECT_EQ(std::wstring(L"Tahoma"), rig.State(id).font.lfFaceName) << id;
    }
    const std::map<UINT, UINT> keys = {{1563, 2}, {1565, 1}, {1567, 5}, {1569, 3}, {1574, 4}, {1575, 49}};
    for (const auto& [id, key] : keys) {
        // Starts as true so that the false expected below can only have been written by the call.
        // False means the key goes to the setting parser and not to the common one.
        bool viaCommon = true;
        EXPECT_EQ(key, rig.page->GetPageCtrlKeyID(id, viaCommon)) << id;
        EXPECT_FALSE(viaCommon) << id;
    }
    // The unit's hue (0) is the first preset's: it shows as chosen.
    for (UINT id : kPresets) {
        const bool chosen = id == 1894;
        EXPECT_EQ(chosen ? std::vector<int>({2, 2, 2, 2}) : std::vector<int>({3, 2, 3, 2}),
                  rig.State(id).images)
            << id;
        EXPECT_EQ(37u, rig.State(id).textFormat) << id;
        // The colours run in step with the images: wherever the image index is 2 the text is
        // white, and where it is 3 the text is dark grey. A chosen preset is therefore white
        // throughout.
        EXPECT_EQ(chosen ? std::vector<COLORREF>(4, 0xFFFFFF)
                         : std::vector<COLORREF>({0x202020, 0xFFFFFF, 0x202020, 0xFFFFFF}),
                  rig.State(id).colors)
            << id;
        EXPECT_EQ(id == 1894 ? 24 : 26, rig.State(id).font.lfHeight) << id;
    }
    EXPECT_EQ(std::wstring(L"SettingSystem.QSkin"), rig.page->m_szSkinPath);
}

struct MaskCase {
    const char* name;
    std::map<int, int> words;
    std::map<UINT, RECT> placed; // every other label, switch and preset stays at the empty rectangle
    bool slider;
};

// Each MaskCase runs as a test of its own with a fresh rig, because the page lays itself out from
// the mask during the build and not again afterwards.
class SystemSetPageMask : public testing::TestWithParam<MaskCase> {};

TEST_P(SystemSetPageMask, lays_out_only_what_the_unit_enables) {
    const MaskCase& c = GetParam();
    SystemRig rig(Mask(c.words));
    std::vector<UINT> all(std::begin(kLabels), std::end(kLabels));
    all.insert(all.end(), std::begin(kSwitches), std::end(kSwitches));
    all.insert(all.end(), std::begin(kPresets), std::end(kPresets));
    for (UINT id : all) {
        ASSERT_NE(nullptr, rig.Ctrl(id)) << id << " is made whatever the mask";
        auto it = c.placed.find(id);
        EXPECT_EQ(Show(it == c.placed.end() ? kEmpty : it->second), Show(rig.State(id).rect)) << id;
    }
    if (c.slider) {
        ASSERT_NE(nullptr, rig.Ctrl(1903));
        // The slider and its arrows form one strip without gaps: 1905 covers x 232 to 294, the
        // slider 294 to 643 and 1904 643 to 705. The range of 0 to 36 is the hue of 0 to 360 in
        // steps of ten.
        EXPECT_EQ(Show(Rect(294, 346, 349, 62)), Show(rig.State(1903).rect));
        EXPECT_EQ(0, rig.State(1903).Of<stSliderState>().min);
        EXPECT_EQ(36, rig.State(1903).Of<stSliderState>().max);
        EXPECT_EQ(std::vector<int>({9, 10}), rig.State(1903).images);
        EXPECT_EQ(Show(Rect(643, 345, 62, 64)), Show(rig.State(1904).rect));
        EXPECT_EQ(std::vector<int>({6, 5}), rig.State(1904).images);
        EXPECT_EQ(Show(Rect(232, 345, 62, 64)), Show(rig.State(1905).rect));
        EXPECT_EQ(std::vector<int>({8, 7}), rig.State(1905).images);
    } else {
        EXPECT_EQ(nullptr, rig.Ctrl(1903));
        EXPECT_EQ(nullptr, rig.Ctrl(1904));
        EXPECT_EQ(nullptr, rig.Ctrl(1905));
    }
}

// Enabled items close up from the first slot in the default layout's order: with words 0 and 9
// set, 1564 and 1565 come first and 1573 and 1575 stand beside them. Words 11 to 14 enable the
// presets, which spread with equal gaps counted from x 190: one stands at 430 after a gap of 240,
// two at 310 and 549 with gaps of 120, four from 214 with gaps of 24. Word 15 adds the slider in
// the same band; three presets are then dropped, while the full four stay.
INSTANTIATE_TEST_SUITE_P(
    Masks, SystemSetPageMask,
    testing::Values(
        MaskCase{"words_0_and_9_fill_the_first_row",
                 {{0, 1}, {9, 1}},
                 {{1564, Rect(197, 60, 120, 75)},
                  {1565, Rect(330, 70, 147, 55)},
                  {1573, Rect(474, 60, 130, 75)},
                  {1575, Rect(616, 70, 147, 55)}},
                 false},
        MaskCase{"a_single_preset_sits_in_the_middle", {{12, 1}}, {{1895, Rect(430, 340, 119, 65)}}, false},
        MaskCase{"any_non_zero_word_counts",
                 {{3, -1}, {13, 7}, {14, 2}},
                 {{1566, Rect(197, 60, 120, 75)},
                  {1567, Rect(330, 70, 147, 55)},
                  {1896, Rect(310, 340, 119, 65)},
                  {1897, Rect(549, 340, 119, 65)}},
                 false},
        MaskCase{"the_slider_with_three_presets_lays_out_no_preset",
                 {{11, 1}, {12, 1}, {13, 1}, {15, 1}},
                 {},
                 true},
        MaskCase{"the_slider_with_all_four_presets_keeps_them",
                 {{11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}},
                 {{1894, Rect(214, 340, 119, 65)},
                  {1895, Rect(357, 340, 119, 65)},
                  {1896, Rect(500, 340, 119, 65)},
                  {1897, Rect(643, 340, 119, 65)}},
                 true},
        MaskCase{"words_5_to_8_10_and_16_lay_out_nothing",
                 {{5, 1}, {6, 1}, {7, 1}, {8, 1}, {10, 1}, {16, 1}},
                 {},
                 false}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(SystemSetPage, a_mask_report_after_the_build_is_kept_but_moves_nothing) {
    SystemRig rig;
    // Word 15 alone is set. A page that laid itself out again would make the slider and take all
    // six items away, and the checks below would show it.
    std::vector<int32_t> mask(17, 0);
    mask[15] = 1;
    ASSERT_TRUE(
        SimUnit::Instance().Inject(Server::Setting, Report::Record(WM_SETTING_INFO, 32, Words(mask))));
    EXPECT_EQ(1, rig.page->m_stItemMask.nWords[15]);
    // Word 0 was on in the default mask, so a 0 here shows that the record replaced the whole mask
    // and was not merged into it.
    EXPECT_EQ(0, rig.page->m_stItemMask.nWords[0]);
    EXPECT_EQ(nullptr, rig.Ctrl(1903));
    EXPECT_EQ(Show(Rect(197, 60, 120, 75)), Show(rig.State(1562).rect));
    EXPECT_EQ(6u, rig.page->m_vtItems.size());
    // A null record is ignored.
    rig.page->WindowProc(WM_SETTING_INFO, 32, 0);
    EXPECT_EQ(1, rig.page->m_stItemMask.nWords[15]);
}
