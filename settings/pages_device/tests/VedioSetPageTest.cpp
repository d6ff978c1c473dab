// The video picture page through the real framework, its layout file and the simulated unit's setting parser.
#include "CQMRVedioSetPage.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/SliderState.h>
#include "DevicePageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMRCtrlCmd.h>
#include <QMRPageMsg.h>

#include <fstream>

namespace {

using namespace settingtest;
using devicetest::CopyWindowsFiles;
using devicetest::DevicePageTest;
using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using ::testing::HasSubstr;

// The arrays run in parallel: slider n and value label n show level n + 1, and option n belongs to
// mode n + 1. The fifth option has no mode that a report can mark.
constexpr UINT kSliders[] = {1583, 1588, 1593};
constexpr UINT kValueLabels[] = {1584, 1589, 1594};
constexpr UINT kOptions[] = {1598, 1599, 1600, 1601, 1602};

// Injected as it stands as the level record, so the order and 32-bit size of the fields are the
// record's layout. The tests put 7, 9 or 0 in the first field, and it has no effect on what is
// shown.
struct Levels {
    int32_t unused, level1, level2, level3;
};

class VideoPageTest : public DevicePageTest<CQMRVedioSetPage> {
protected:
    explicit VideoPageTest(SettingServer setting = SettingServer::Installed) : DevicePageTest(setting) {}

    void SetUp() override {
        // The layout and skin are copied for each test, so DropFromLayout and the test that
        // deletes the layout change only this device's copy.
        CopyWindowsFiles(m_device, {"SettingLang.lng", "SettingVedio.xml", "SettingVedio.QSkin"});
        DevicePageTest::SetUp();
    }

    // Replaces the device's layout with the default one less the lines that name id.
    void DropFromLayout(UINT id) {
        const auto path = m_device.fs() / "Windows" / "SettingVedio.xml";
        std::ifstream in(path);
        std::string line, kept;
        // The closing quote is part of the tag, so an id matches only as a whole number: 158 would
        // not drop 1588. Whole lines are removed, which relies on each control having a line of
        // its own.
        const std::string tag = "<Ctrl id=\"" + std::to_string(id) + "\"";
        while (std::getline(in, line))
            if (line.find(tag) == std::string::npos)
                kept += line + "\n";
        // The input is closed before the same path is opened again and truncated for writing.
        in.close();
        std::ofstream(path, std::ios::trunc) << kept;
    }

    void ReportLevels(const Levels& levels) {
        ASSERT_TRUE(
            SimUnit::Instance().Inject(Server::Setting, Report::RecordOf(WM_SETTING_INFO, 2, levels)));
    }
    void ReportMode(int32_t mode) {
        ASSERT_TRUE(SimUnit::Instance().Inject(Server::Setting, Report::RecordOf(WM_SETTING_INFO, 7, mode)));
    }
    // Each slider's value and its label's text.
    std::vector<std::pair<int, std::wstring>> Shown() {
        std::vector<std::pair<int, std::wstring>> shown;
        for (int n = 0; n < 3; ++n)
            shown.emplace_back(State(kSliders[n]).Of<stSliderState>().value, State(kValueLabels[n]).text);
        return shown;
    }
    std::vector<bool> OptionsEnabled() {
        std::vector<bool> enabled;
        for (UINT id : kOptions)
            enabled.push_back(State(id).enabled);
        return enabled;
    }
    std::vector<std::vector<int64_t>> ArgsOf(const std::wstring& operation) {
        std::vector<std::vector<int64_t>> args;
        for (const auto& call : CallsOf(Server::Setting, operation))
            args.push_back(call.args);
        return args;
    }
    void Scroll(UINT id, WORD code) { m_page->DefWindowProcW(WM_HSCROLL, MAKEWPARAM(code, id), 0); }
};

TEST_F(VideoPageTest, opening_sets_up_the_sliders_and_shows_the_units_levels_mode_and_texts) {
    SimUnit::Instance().SetIntSetting("video.level1", 10);
    SimUnit::Instance().SetIntSetting("video.level2", 20);
    SimUnit::Instance().SetIntSetting("video.level3", 30);
    SimUnit::Instance().SetIntSetting("video.mode", 3);
    Open();

    EXPECT_EQ(ArgsOf(L"RequestInfo"), (std::vector<std::vector<int64_t>>{{2, 0}, {7, 0}}));
    for (UINT id : kSliders) {
        const stCtrlState& s = State(id);
        EXPECT_FALSE(s.enabled) << id;
        EXPECT_EQ(s.Of<stSliderState>().min, 0) << id;
        EXPECT_EQ(s.Of<stSliderState>().max, 100) << id;
        EXPECT_EQ(s.options.at(SLIDERCMD_SETUP8), std::make_pair(WPARAM{1}, LPARAM{1})) << id;
        EXPECT_EQ(s.options.at(SLIDERCMD_SETUP4), std::make_pair(WPARAM{1}, LPARAM{0})) << id;
    }
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, std::wstring>>{{10, L"10"}, {20, L"20"}, {30, L"30"}}));
    EXPECT_EQ(OptionsEnabled(), (std::vector<bool>{true, true, false, true, true}));

    EXPECT_EQ(State(1580).text, L"Brightness");
    EXPECT_EQ(State(1585).text, L"Contrast");
    EXPECT_EQ(State(1590).text, L"Colour");
    EXPECT_EQ(State(1598).text, L"Standard");
    EXPECT_EQ(State(1602).text, L"User");
    EXPECT_THAT(m_page->DumpCtrlTree(), HasSubstr("\"title\":\"Settings\""));

    const std::vector<std::wstring> steps = {
        L"---PQD---CQMRVedioSetPage::InitPage---1-\r\n",
        L"-----CQMRVedioSetPage::InitLanguage()----IDC_SETTING_VEDIOLABELBRIGHTNESS = 1580----\r\n",
        L"---PQD---CQMRVedioSetPage::InitPage---2-\r\n",
        L"---PQD---CQMRVedioSetPage::InitPage---3-\r\n",
        L"---PQD---CQMRVedioSetPage::InitPage---4-\r\n",
        L"---PQD---CQMRVedioSetPage::InitPage---5-\r\n",
    };
    std::vector<std::wstring> seen;
    for (const auto& entry : qmr::debuglog::Entries())
        if (entry.find(L"CQMRVedioSetPage") != std::wstring::npos)
            seen.push_back(entry);
    EXPECT_EQ(seen, steps);
}

TEST_F(VideoPageTest, a_level_report_sets_each_level_other_than_minus_one_and_clamps_to_the_slider_range) {
    // An empty answer to the level request keeps the opening from bringing in levels of its own,
    // so the values seen below come from the injected reports.
    SimUnit::Instance().SetAnswer(Server::Setting, 2, {});
    Open();
    using Shown = std::vector<std::pair<int, std::wstring>>;
    ReportLevels({7, 40, 41, 42});
    // The local alias Shown hides the fixture's method of that name, so the method has to be
    // called through this->.
    EXPECT_EQ(this->Shown(), (Shown{{40, L"40"}, {41, L"41"}, {42, L"42"}}));
    struct Case {
        Levels report;
        Shown shown;
    };
    // The cases run in order on one page, and each starts from the values the last one left. {9,
    // -1, 55, -1} turns 40, 41, 42 into 40, 55, 42. In the third case 250 becomes 100 and -7
    // becomes 0, so -1 is the only negative value that means "leave this level alone".
    const Case cases[] = {
        {{9, -1, 55, -1}, {{40, L"40"}, {55, L"55"}, {42, L"42"}}},
        {{0, 0, -1, 100}, {{0, L"0"}, {55, L"55"}, {100, L"100"}}},
        // Out of range: the label shows what the slider shows.
        {{0, 250, -7, -1}, {{100, L"100"}, {0, L"0"}, {100, L"100"}}},
        {{0, -1, -1, -1}, {{100, L"100"}, {0, L"0"}, {100, L"100"}}},
    };
    for (const Case& c : cases) {
        ReportLevels(c.report);
        EXPECT_EQ(this->Shown(), c.shown)
            << c.report.level1 << " " << c.report.level2 << " " << c.report.level3;
    }
}

TEST_F(VideoPageTest, a_mode_report_disables_only_the_button_of_that_mode_the_fifth_included) {
    Open();
    struct Case {
        int32_t mode;
        std::vector<bool> enabled;
    };
    const Case cases[] = {
        {2, {true, false, true, true, true}}, {1, {false, true, true, true, true}},
        {4, {true, true, true, false, true}}, {0, {true, true, true, true, true}},
        {5, {true, true, true, true, false}}, {3, {true, true, false, true, true}},
        {6, {true, true, true, true, true}},  {-1, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        ReportMode(c.mode);
        EXPECT_EQ(OptionsEnabled(), c.enabled) << c.mode;
    }
}

TEST_F(VideoPageTest, null_records_and_other_kinds_change_nothing) {
    Open();
    ReportLevels({0, 11, 12, 13});
    ReportMode(2);
    const std::string before = m_page->DumpCtrlTree();
    // 2 and 7 are the kinds the page does act on, so these calls reach its handling of a null
    // record.
    for (WPARAM kind : {2, 7})
        EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, kind, 0), 1);
    Levels other = {0, 90, 91, 92};
    // Kind 3 is not one of this page's kinds. The next call uses a kind it does handle but under
    // another message, so both the message and the kind have to match.
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 3, reinterpret_cast<LPARAM>(&other)), 1);
    EXPECT_EQ(m_page->WindowProc(WM_COMM_INFO, 2, reinterpret_cast<LPARAM>(&other)), 1);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
}

TEST_F(VideoPageTest, every_scroll_message_of_a_level_slider_sends_its_value_with_its_kind) {
    Open();
    SimUnit::Instance().ClearCalls();
    // Each move is reported back with all three levels, so a slider is moved just before its scroll.
    auto move = [this](UINT id, int value, WORD code) {
        // Setting the value does not send anything by itself; the scroll message that follows
        // makes the page read the slider and send it.
        Ctrl(id)->SendCtrlCmd(SLIDERCMD_SETVALUE, static_cast<WPARAM>(value), 0);
        Scroll(id, code);
    };
    // The second scroll comes without a move and still sends 33, so repeated values are not
    // filtered. The other two moves use different scroll codes, including 0, because the code must
    // not matter.
    move(1583, 33, SB_THUMBTRACK);
    Scroll(1583, SB_THUMBTRACK);
    move(1588, 66, SB_THUMBPOSITION);
    move(1593, 99, 0);
    // Not a level slider, or not a horizontal scroll: nothing sent.
    Scroll(1584, SB_THUMBTRACK);
    m_page->DefWindowProcW(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1583), 0);
    // The first argument is the slider's place, 1 to 3, and the last is its value. Four scrolls
    // give four calls; the scroll on label 1584 and the vertical one add none.
    EXPECT_EQ(ArgsOf(L"SendSetting"),
              (std::vector<std::vector<int64_t>>{{1, 0, 33}, {1, 0, 33}, {2, 0, 66}, {3, 0, 99}}));
    // The unit reports the levels back; the labels follow.
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, std::wstring>>{{33, L"33"}, {66, L"66"}, {99, L"99"}}));
    EXPECT_EQ(SimUnit::Instance().IntSetting("video.level2"), 66);
}

TEST_F(VideoPageTest, a_slider_missing_from_the_layout_is_skipped_in_set_up_reports_and_scrolls) {
    DropFromLayout(1588);
    Open();
    ASSERT_EQ(Ctrl(1588), nullptr);
    EXPECT_FALSE(State(1583).enabled);
    EXPECT_EQ(State(1593).Of<stSliderState>().max, 100);
    SimUnit::Instance().ClearCalls();
    ReportLevels({0, 5, 6, 7});
    EXPECT_EQ(State(1584).text, L"5");
    EXPECT_EQ(State(1589).text, L"6"); // its label is still there
    EXPECT_EQ(State(1594).text, L"7");
    Scroll(1588, SB_THUMBTRACK);
    EXPECT_TRUE(ArgsOf(L"SendSetting").empty());
}

TEST_F(VideoPageTest, a_page_made_without_a_layout_file_has_no_controls_and_survives_reports) {
    // With the file gone no control exists, so every lookup the page makes by id finds nothing.
    // The reports and the scroll below must pass without a crash and without sending anything.
    std::filesystem::remove(m_device.fs() / "Windows" / "SettingVedio.xml");
    Open();
    EXPECT_EQ(Ctrl(1583), nullptr);
    EXPECT_EQ(Ctrl(1598), nullptr);
    ReportLevels({0, 1, 2, 3});
    ReportMode(1);
    Scroll(1583, SB_THUMBTRACK);
    EXPECT_TRUE(ArgsOf(L"SendSetting").empty());
}

// Repeats the set-up with the setting parser missing, so the page has to work from its layout file
// alone.
class VideoPageWithoutParserTest : public VideoPageTest {
protected:
    VideoPageWithoutParserTest() : VideoPageTest(SettingServer::Missing) {}
};

TEST_F(VideoPageWithoutParserTest, without_the_setting_parser_nothing_is_requested_or_sent) {
    Open();
    EXPECT_EQ(m_page->m_pSettingParser, nullptr);
    EXPECT_EQ(State(1589).text, L"");
    EXPECT_EQ(State(1588).Of<stSliderState>().max, 100);
    Scroll(1588, SB_THUMBTRACK);
    m_page->DefWindowProcW(WM_PAGE_KEY, 1599, PAGEKEY_RELEASE);
    EXPECT_TRUE(CallsOf(Server::Setting, L"RequestInfo").empty());
    EXPECT_TRUE(CallsOf(Server::Setting, L"SendSetting").empty());
    EXPECT_TRUE(KeyCalls(Server::Setting).empty());
}

TEST_F(VideoPageTest, sub_page_4_opens_in_the_container_and_its_controls_reach_the_unit) {
    TestProcessor processor;
    CQMRPage* container = nullptr;
    auto* page = OpenSubPage(container, 4, &processor);
    ASSERT_NE(page, nullptr);
    EXPECT_THAT(page->DumpCtrlTree(),
                HasSubstr("\"skin\":\"SettingVedio.QSkin\",\"layout\":\"SettingVedio.xml\""));

    // A slider move (disabled sliders still report) goes to the unit and comes back on the label.
    SimUnit::Instance().ClearCalls();
    IQMRCtrlBase* slider = page->GetCtrlById(1593);
    ASSERT_NE(slider, nullptr);
    slider->SendCtrlCmd(SLIDERCMD_SETVALUE, 12, 0);
    HostCtrlCallBack(slider, CTRLTYPE_SLIDER, CTRLEVT_SCROLL, container, 12);
    EXPECT_EQ(ArgsOf(L"SendSetting"), (std::vector<std::vector<int64_t>>{{3, 0, 12}}));
    EXPECT_EQ(page->GetCtrlById(1594)->GetCtrlState()->text, L"12");

    // An option button's key: the unit takes the mode and the page marks its button.
    IQMRCtrlBase* option = page->GetCtrlById(1599);
    ASSERT_NE(option, nullptr);
    HostCtrlCallBack(option, CTRLTYPE_BUTTON, CTRLEVT_PRESS, container, 0);
    HostCtrlCallBack(option, CTRLTYPE_BUTTON, CTRLEVT_RELEASE, container, 1);
    EXPECT_EQ(KeyCalls(Server::Setting), (std::vector<std::string>{"KeyDown 91", "KeyUp 91"}));
    EXPECT_EQ(SimUnit::Instance().IntSetting("video.mode"), 2);
    EXPECT_FALSE(option->GetCtrlState()->enabled);
    EXPECT_TRUE(page->GetCtrlById(1598)->GetCtrlState()->enabled);

    CloseContainer(container);
    // The page's registration went with it: a later report reaches nobody.
    ReportMode(1);
    ForgetSettingHost();
}

} // namespace
