// The FXP key page through the real framework and the simulated unit's setting parser.
#include "CQMRFXPSetPage.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/MarkButtonState.h>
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

// Key buttons: id, key code (status word = key - 24).
struct KeyButton {
    UINT id;
    UINT key;
};
// Button 1709 has key 32 and so follows status word 8; 1707 with key 27 follows word 3. The keys
// run from 24 to 33 without 29, which is why word 5 belongs to no button.
const KeyButton kKeyButtons[] = {{1707, 27}, {1708, 24}, {1709, 32}, {1710, 28}, {1711, 25},
                                 {1712, 33}, {1713, 31}, {1714, 26}, {1715, 30}};

// Copies the raw memory of a record, so it suits plain structs without pointers.
std::vector<BYTE> Bytes(const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + n);
}

// The record is zeroed first, so every field but the mode has a known value.
stFXPModeInfo ModeRecord(int32_t mode) {
    stFXPModeInfo r{};
    r.nMode = mode;
    return r;
}

// Reports take the full route from the simulated unit through the setting parser to the page.
// Tests call WindowProc directly where they need a missing record or a foreign message. Answers
// the page reads while opening must be set before Open.
class FXPPageTest : public DevicePageTest<CQMRFXPSetPage> {
protected:
    explicit FXPPageTest(SettingServer setting = SettingServer::Installed) : DevicePageTest(setting) {}

    void SetUp() override {
        CopyWindowsFiles(m_device, {"SettingLang.lng"});
        DevicePageTest::SetUp();
    }
    void TearDown() override {
        DevicePageTest::TearDown();
        // The language outlives the page and one test switches it to German. Setting it again
        // after each test, once the base has deleted the page, keeps that choice from carrying
        // over.
        QMRSetCurrentLanguage(L"");
    }

    // Also checks that the key is not routed through the common parser; viaCommon starts as true
    // so that the call itself has to clear it.
    UINT Key(UINT id) {
        bool viaCommon = true;
        const UINT key = m_page->GetPageCtrlKeyID(id, viaCommon);
        EXPECT_FALSE(viaCommon) << id;
        return key;
    }
    void Inject(UINT kind, std::vector<BYTE> bytes) {
        ASSERT_TRUE(SimUnit::Instance().Inject(Server::Setting,
                                               Report::Record(WM_SETTING_INFO, kind, std::move(bytes))));
    }
    // Report kinds differ from the numbers used for reading: marks are read with GetSetting 5 but
    // reported as kind 4, and the mode is read with 8 but reported as kind 5.
    void ReportMarks(const stFXPBtnsStatus& r) { Inject(4, Bytes(&r, sizeof r)); }
    void ReportMode(int32_t mode) {
        stFXPModeInfo r = ModeRecord(mode);
        Inject(5, Bytes(&r, sizeof r));
    }
    void ReportState(BYTE state) { Inject(239, {state}); }
    // Flattens each call to numbers: 0 for GetSetting or 1 for RequestInfo, then its arguments.
    // GetSetting with 5, 1, 44 becomes {0, 5, 1, 44}. Key calls and other servers are left out.
    std::vector<std::vector<int64_t>> SettingCalls() {
        std::vector<std::vector<int64_t>> calls;
        for (const auto& call : SimUnit::Instance().Calls())
            if (call.server == Server::Setting &&
                (call.operation == L"GetSetting" || call.operation == L"RequestInfo")) {
                std::vector<int64_t> c{call.operation == L"GetSetting" ? 0 : 1};
                c.insert(c.end(), call.args.begin(), call.args.end());
                calls.push_back(c);
            }
        return calls;
    }
};

TEST_F(FXPPageTest, opening_reads_marks_and_mode_and_asks_for_status_and_mode) {
    stFXPBtnsStatus marks{};
    marks.nMarks[0] = 1;  // 1708
    marks.nMarks[8] = -3; // 1709: any non-zero value is a mark
    marks.nCheck = 1;
    ASSERT_TRUE(SimUnit::Instance().SetGetSettingAnswer(Server::Setting, 5, Bytes(&marks, sizeof marks)));
    stFXPModeInfo mode = ModeRecord(1);
    ASSERT_TRUE(SimUnit::Instance().SetGetSettingAnswer(Server::Setting, 8, Bytes(&mode, sizeof mode)));
    Open();

    EXPECT_EQ(State(1708).Of<stMarkButtonState>().marked, 1);
    // The mark is reduced to 0 or 1, so the -3 in word 8 shows as 1.
    EXPECT_EQ(State(1709).Of<stMarkButtonState>().marked, 1);
    EXPECT_EQ(State(1707).Of<stMarkButtonState>().marked, 0);
    EXPECT_EQ(State(1716).Of<stMarkButtonState>().checked, 1);
    EXPECT_EQ(State(1716).text, L"FXP On");
    EXPECT_EQ(State(1715).text, L"MODE");
    EXPECT_EQ(std::wstring(m_page->GetTitleText()), L"Settings");
    // Marks while the controls are made; status and mode asked for; the mode read again with the language.
    const auto calls = SettingCalls();
    // Fatal, because the lines below index the first three calls. Further calls may follow, such
    // as the mode read again.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::vector<int64_t>{0, 5, 1, 44}));
    EXPECT_EQ(calls[1], (std::vector<int64_t>{1, 239, 0}));
    EXPECT_EQ(calls[2], (std::vector<int64_t>{1, 5, 0}));
}

TEST_F(FXPPageTest, every_status_word_marks_only_its_own_key_button_and_word_5_none) {
    Open();
    for (int word = 0; word < 10; ++word) {
        stFXPBtnsStatus r{};
        r.nMarks[word] = 1;
        // Each report replaces all marks: the word set in the previous pass is zero in this
        // record, so its button must lose its mark.
        ReportMarks(r);
        for (const KeyButton& b : kKeyButtons)
            EXPECT_EQ(State(b.id).Of<stMarkButtonState>().marked,
                      b.key - 24 == static_cast<UINT>(word) ? 1 : 0)
                << "word " << word << " button " << b.id;
    }
}

TEST_F(FXPPageTest,
       the_check_word_reaches_the_switch_unchanged_shows_its_state_and_a_null_record_changes_nothing) {
    Open();
    // Unlike the marks, the check word is not reduced to 0 or 1: -1 and 7 reach the control as
    // they are, and any non-zero value looks switched on.
    for (int32_t check : {0, 1, 2, -1, 7}) {
        stFXPBtnsStatus r{};
        r.nCheck = check;
        ReportMarks(r);
        EXPECT_EQ(State(1716).Of<stMarkButtonState>().checked, check);
        // On shows the pressed picture with light text, off the usual one.
        EXPECT_EQ(State(1716).images, check != 0 ? std::vector<int>({5, 5}) : std::vector<int>({6, 5}))
            << check;
        EXPECT_EQ(State(1716).colors.at(0), check != 0 ? 0xE5E5E5u : 0x080808u) << check;
    }
    stFXPBtnsStatus r{};
    // Word 3 marks button 1707, so a missing record wrongly treated as all zeros would show up as
    // a lost mark.
    r.nMarks[3] = 1;
    ReportMarks(r);
    const std::string before = m_page->DumpCtrlTree();
    // The missing record is tried twice, through the message and by calling the update method
    // directly.
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 4, 0), 1);
    m_page->UpdateBntsShow(nullptr);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
}

TEST_F(FXPPageTest, the_mode_button_follows_reported_modes_and_mode_2_keeps_the_last_key) {
    stFXPModeInfo start = ModeRecord(-1);
    ASSERT_TRUE(SimUnit::Instance().SetGetSettingAnswer(Server::Setting, 8, Bytes(&start, sizeof start)));
    // The page also asks for the mode while opening. With an empty answer no report follows, so
    // the -1 read at the start is what the checks below see.
    SimUnit::Instance().SetAnswer(Server::Setting, 5, {});
    Open();
    EXPECT_EQ(State(1717).text, L"Mode 1"); // -1 at start is mode 0
    EXPECT_EQ(Key(1717), 22u);

    struct Step {
        int32_t mode;
        const wchar_t* text;
        UINT key;
    };
    // Modes 0 and 1 set both text and key. Mode 2 changes just the text, so it sends 23 after mode
    // 1 but 22 after mode 0. Modes 3 and -1 change nothing.
    const Step steps[] = {
        {1, L"Mode 2", 23}, {2, L"Mode 3", 23}, {3, L"Mode 3", 23}, {-1, L"Mode 3", 23},
        {0, L"Mode 1", 22}, {2, L"Mode 3", 22}, {1, L"Mode 2", 23},
    };
    for (const Step& s : steps) {
        ReportMode(s.mode);
        EXPECT_EQ(State(1717).text, s.text) << s.mode;
        EXPECT_EQ(Key(1717), s.key) << s.mode;
    }
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 5, 0), 1);
    EXPECT_EQ(State(1717).text, L"Mode 2");
}

TEST_F(FXPPageTest, status_states_set_the_line_and_show_the_bar_except_0_5_and_above_10) {
    Open();
    struct Case {
        BYTE state;
        const wchar_t* text; // null: emptied
        bool bar;
    };
    const Case cases[] = {
        {0, nullptr, false},
        {1, L"Press the key on the wheel", true},
        {4, L"Learning failed, try again", true},
        {5, L"Release the key", false},
        {6, L"Keys cleared", true},
        {10, L"Learning stopped", true},
        {11, nullptr, false},
        {255, nullptr, false},
    };
    for (const Case& c : cases) {
        // Hiding the bar and writing a marker text first makes an untouched control differ from an
        // updated one: state 0 must empty the text, not leave "before".
        Ctrl(1719)->ShowCtrl(CTRL_HIDE);
        Ctrl(1720)->SetText(L"before");
        ReportState(c.state);
        EXPECT_EQ(State(1720).text, c.text != nullptr ? c.text : L"") << int(c.state);
        EXPECT_EQ(State(1719).visible, c.bar) << int(c.state);
    }
    // Without a record or without the status bar nothing changes.
    Ctrl(1720)->SetText(L"before");
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 239, 0), 1);
    EXPECT_EQ(State(1720).text, L"before");
    // State 1 normally sets a text, but with the bar gone the text line is left alone too.
    m_page->DeleteCtrl(1719);
    ReportState(1);
    EXPECT_EQ(State(1720).text, L"before");
}

TEST_F(FXPPageTest, other_reports_and_messages_change_nothing_and_answer_1) {
    Open();
    const std::string before = m_page->DumpCtrlTree();
    // The record is real and starts with ones, so a message handled by mistake would alter marks,
    // mode or status line.
    BYTE record[64] = {1, 1, 1, 1};
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 6, reinterpret_cast<LPARAM>(record)), 1);
    // 239 is the status kind, but it counts only under WM_SETTING_INFO.
    EXPECT_EQ(m_page->WindowProc(WM_COMM_INFO, 239, reinterpret_cast<LPARAM>(record)), 1);
    EXPECT_EQ(m_page->WindowProc(WM_USER, 4, reinterpret_cast<LPARAM>(record)), 1);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
}

TEST_F(FXPPageTest, every_button_sends_its_key_to_the_setting_parser_only) {
    Open();
    std::vector<KeyButton> buttons(std::begin(kKeyButtons), std::end(kKeyButtons));
    buttons.push_back({1716, 45});
    // Key 22 holds while the mode is 0. Releasing this button steps the unit's mode, so it comes
    // last and its key is read before the press.
    buttons.push_back({1717, 22});
    for (const KeyButton& b : buttons) {
        SimUnit::Instance().ClearCalls();
        EXPECT_EQ(Key(b.id), b.key) << b.id;
        m_page->DefWindowProcW(WM_PAGE_KEY, b.id, PAGEKEY_PRESS);
        m_page->DefWindowProcW(WM_PAGE_KEY, b.id, PAGEKEY_HOLD);
        m_page->DefWindowProcW(WM_PAGE_KEY, b.id, PAGEKEY_RELEASE);
        const std::string k = std::to_string(b.key);
        EXPECT_EQ(KeyCalls(Server::Setting),
                  (std::vector<std::string>{"KeyDown " + k, "KeyHold " + k, "KeyUp " + k}))
            << b.id;
        EXPECT_TRUE(KeyCalls(Server::Comm).empty());
    }
}

TEST_F(FXPPageTest, a_released_key_comes_back_as_the_units_mark_and_mode_reports) {
    Open();
    m_page->OnCtrlEvent(Ctrl(1708), CTRLEVT_PRESS, 0);
    // Pressing alone marks nothing: the mark appears when the unit reports it after the release.
    EXPECT_EQ(State(1708).Of<stMarkButtonState>().marked, 0);
    m_page->OnCtrlEvent(Ctrl(1708), CTRLEVT_RELEASE, 1);
    EXPECT_EQ(State(1708).Of<stMarkButtonState>().marked, 1);
    m_page->OnCtrlEvent(Ctrl(1716), CTRLEVT_PRESS, 0);
    m_page->OnCtrlEvent(Ctrl(1716), CTRLEVT_RELEASE, 1);
    EXPECT_EQ(State(1716).Of<stMarkButtonState>().checked, 1);
    // The unit steps the mode 0 -> 1: the button now sends key 23.
    m_page->OnCtrlEvent(Ctrl(1717), CTRLEVT_PRESS, 0);
    m_page->OnCtrlEvent(Ctrl(1717), CTRLEVT_RELEASE, 1);
    EXPECT_EQ(State(1717).text, L"Mode 2");
    EXPECT_EQ(Key(1717), 23u);
}

TEST_F(FXPPageTest, a_language_change_rereads_the_mode_and_asks_for_the_status_again) {
    Open();
    // The unit's status is state 2 from now on: the page's request brings it in the new language.
    SimUnit::Instance().SetAnswer(Server::Setting, 239, {Report::Record(WM_SETTING_INFO, 239, {2})});
    SimUnit::Instance().ClearCalls();
    QMRSetCurrentLanguage(L"German");
    // The page takes up the new language in this call, which reloads its texts and queries the
    // unit.
    m_page->InitLanguage();
    EXPECT_EQ(State(1716).text, L"FXP ein");
    EXPECT_EQ(State(1717).text, L"Modus 1");
    EXPECT_EQ(State(1720).text, L"Taste wird gelernt...");
    // The mode is read before the status is requested, and the marks, which do not depend on the
    // language, are not read again.
    EXPECT_EQ(SettingCalls(), (std::vector<std::vector<int64_t>>{{0, 8, 1, 32}, {1, 239, 0}}));
}

class FXPPageWithoutParserTest : public FXPPageTest {
protected:
    // Passes the missing server up to the device, which is built before SetUp runs.
    FXPPageWithoutParserTest() : FXPPageTest(SettingServer::Missing) {}
};

TEST_F(FXPPageWithoutParserTest, the_page_is_built_reads_nothing_and_drops_keys) {
    Open();
    EXPECT_EQ(m_page->m_pSettingQuery, nullptr);
    for (const KeyButton& b : kKeyButtons)
        EXPECT_EQ(State(b.id).Of<stMarkButtonState>().marked, 0);
    // With no parser to read from, the page falls back to mode 0 and its key 22.
    EXPECT_EQ(State(1717).text, L"Mode 1");
    EXPECT_EQ(Key(1717), 22u);
    SimUnit::Instance().ClearCalls();
    m_page->DefWindowProcW(WM_PAGE_KEY, 1708, PAGEKEY_PRESS);
    // With a parser this would read the mode and request the status; here it must make no call at
    // all.
    m_page->InitLanguage();
    EXPECT_TRUE(SimUnit::Instance().Calls().empty());
}

TEST_F(FXPPageTest, sub_page_9_opens_in_the_container_with_its_menu_button_highlighted) {
    // Declared before the container is opened and still alive when it is closed, since the
    // container is given a pointer to it.
    TestProcessor processor;
    CQMRPage* container = nullptr;
    // The container made this page, so m_page stays null: Ctrl, State and Key cannot be used here,
    // and TearDown has no page to delete.
    auto* page = OpenSubPage(container, 9, &processor);
    ASSERT_NE(page, nullptr);
    // A fatal failure inside the helper would not stop this test by itself, so it is checked here.
    ASSERT_NO_FATAL_FAILURE(ExpectMenuButtonHighlighted(1544));

    SimUnit::Instance().ClearCalls();
    // The press enters through the host's callback with the container as its target, and must
    // reach the sub-page's key: 1711 sends 25.
    HostCtrlCallBack(page->GetCtrlById(1711), CTRLTYPE_MARKBUTTON, CTRLEVT_PRESS, container, 0);
    EXPECT_EQ(KeyCalls(Server::Setting), (std::vector<std::string>{"KeyDown 25"}));

    // The container has to close while the window and the common parser it was given still exist;
    // TearDown releases both.
    CloseContainer(container);
    ForgetSettingHost();
}

} // namespace
