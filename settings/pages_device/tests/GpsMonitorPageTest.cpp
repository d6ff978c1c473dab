// The GPS monitor page through the real framework: controls, reports, the monitor window bind and the reset.
#include "CQMRGpsMonitorPage.h"
#include "qmr/testing/StubProcessor.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/SliderState.h>
#include <qmr/frame/ctrl/TextBoxState.h>
#include "DevicePageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMRCtrlCmd.h>
#include <QMRPageMsg.h>

#include <qmr/window.h>

#include <string>
#include <vector>

namespace {

using namespace settingtest;
using devicetest::CopyWindowsFiles;
using devicetest::DevicePageTest;
using ::testing::HasSubstr;

// The order matches kLabelTexts and the last four strings of a report, so the texts can be
// compared by position.
constexpr UINT kLabels[] = {1738, 1739, 1740, 1741};
constexpr UINT kReset = 1742;
constexpr UINT kTextArea = 1743;
constexpr UINT kOverlay = 1744;
constexpr UINT kProgress = 1745;

// The host's system processor as the page sees it: its GPS calls are logged.
class GpsProcessor final : public qmr::testing::StubProcessor {
public:
    int bindable = 0; // answer of QueryState(2)
    // Answer of BindGpsMonitorWnd; a failure must leave the page's static bind flag at 0.
    HRESULT bindResult = S_OK;
    // Calls in the order they came, so a test can check the sequence as well as the number.
    std::vector<std::string> calls;
    HWND boundWnd = nullptr;
    COLORREF boundKey = 0;
    std::vector<COLORREF> boundColors;
    RECT boundArea = {};

    // The processor is a member of the fixture and not a heap object. The counts are fixed, and
    // Release never answers 0, so references may come and go without ending its life.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(int) QueryState(int what) override {
        calls.push_back("QueryState " + std::to_string(what));
        return what == 2 ? bindable : -1;
    }
    STDMETHODIMP ResetGps() override {
        calls.push_back("ResetGps");
        return S_OK;
    }
    // The colours are taken as an array of exactly four and copied, so the checks do not depend on
    // the caller's array after the call.
    STDMETHODIMP BindGpsMonitorWnd(HWND wnd, COLORREF key, const COLORREF* colors, RECT area) override {
        calls.push_back("BindGpsMonitorWnd");
        boundWnd = wnd;
        boundKey = key;
        boundColors.assign(colors, colors + 4);
        boundArea = area;
        return bindResult;
    }
    STDMETHODIMP RefreshGpsMonitor() override {
        calls.push_back("RefreshGpsMonitor");
        return S_OK;
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
};

// The order of the arguments is the order in the record: the text area first, then a string the
// page must not show, then the values for satellites, latitude, longitude and speed.
stGpsMonDatas Record(const wchar_t* text, const wchar_t* hidden, const wchar_t* a, const wchar_t* b,
                     const wchar_t* c, const wchar_t* d) {
    stGpsMonDatas data;
    const wchar_t* strings[] = {text, hidden, a, b, c, d};
    for (int i = 0; i < 6; ++i)
        data.strings[i] = strings[i];
    return data;
}

class GpsMonitorPageTest : public DevicePageTest<CQMRGpsMonitorPage> {
protected:
    // The language and skin files are copied before the base set-up runs. The bind flag is static
    // and survives its page, so without the reset one test's bind would keep the next from asking.
    void SetUp() override {
        CopyWindowsFiles(m_device, {"SettingLang.lng", "Launcherlang.lng", "SettingMonitor.QSkin"});
        DevicePageTest::SetUp();
        CQMRGpsMonitorPage::m_bBindWnd = 0;
    }
    // The pages go first, while the page window and the processor still exist. The static
    // processor pointer is then cleared, because m_processor ends with this fixture and the next
    // test must not find its address.
    void TearDown() override {
        for (CQMRGpsMonitorPage* page : m_pages)
            delete page;
        ReleasePageWindow();
        CQMRSettingBase::m_spProcessor = nullptr;
        CQMRGpsMonitorPage::m_bBindWnd = 0;
    }

    // The processor is handed over before InitPage. The page belongs to m_pages, so a test that
    // deletes one itself must also take it out of the list, or TearDown would delete it twice.
    CQMRGpsMonitorPage* Open(bool withProcessor = true) {
        auto* page = Attach(new CQMRGpsMonitorPage);
        m_pages.push_back(page);
        if (withProcessor)
            page->AddInterfacePointer(&m_processor, QMR_IFKIND_PROCESSOR);
        page->InitPage();
        page->ShowPage(1);
        return page;
    }
    std::vector<std::wstring> LabelTexts() {
        std::vector<std::wstring> texts;
        for (UINT id : kLabels)
            texts.push_back(State(id).text);
        return texts;
    }
    // The page must answer 1 for every report sent through here, also for a kind it ignores and
    // when it has no processor.
    void Report(const stGpsMonDatas& data, UINT kind = 254) {
        EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, kind, reinterpret_cast<LPARAM>(&data)), 1);
    }
    // The command goes straight to the page and not through the button, so it arrives even while
    // the button is disabled.
    void PressReset() { m_page->DefWindowProcW(WM_COMMAND, kReset, 0); }
    // Progress position and whether progress and overlay show and the button is enabled.
    std::tuple<int, bool, bool, bool> ResetLook() {
        return {State(kProgress).Of<stSliderState>().value, State(kProgress).visible, State(kOverlay).visible,
                State(kReset).enabled};
    }

    GpsProcessor m_processor;
    std::vector<CQMRGpsMonitorPage*> m_pages;
};

const std::vector<std::wstring> kLabelTexts = {L"Satellites", L"Latitude", L"Longitude", L"Speed"};

TEST_F(GpsMonitorPageTest, opening_makes_the_controls_and_binds_the_monitor_window_once_after_800ms) {
    Open();
    struct Expected {
        UINT id;
        GUID type;
        RECT rect;
        std::vector<int> images;
    };
    // The table holds chosen controls only; of the four labels it checks the first and the last.
    const Expected made[] = {
        {1737, CTRLTYPE_PICTURE, {206, 68, 796, 476}, {2}}, // on the screen
        {1738, CTRLTYPE_LABEL, {225, 375, 405, 420}, {}},
        {1741, CTRLTYPE_LABEL, {425, 420, 605, 465}, {}},
        {kReset, CTRLTYPE_BUTTON, {668, 373, 760, 455}, {1, 0, 1, 0}},
        {kTextArea, CTRLTYPE_TEXTBOX, {237, 80, 436, 330}, {}}, // clear of its frame
        {kOverlay, CTRLTYPE_PICTURE, {200, 65, 800, 480}, {3}},
        {kProgress, CTRLTYPE_SLIDER, {290, 245, 710, 300}, {4, 5}},
    };
    for (const Expected& e : made) {
        const stCtrlState& s = State(e.id);
        EXPECT_TRUE(IsEqualGUID(s.type, e.type)) << e.id;
        EXPECT_TRUE(EqualRect(&s.layoutRect, &e.rect)) << e.id;
        EXPECT_EQ(s.images, e.images) << e.id;
        EXPECT_EQ(s.skinPath, L"SettingMonitor.QSkin") << e.id;
    }
    EXPECT_EQ(LabelTexts(), kLabelTexts);
    for (UINT id : {1738u, 1739u, 1740u, 1741u, kTextArea}) {
        const stCtrlState& s = State(id);
        // The font fields mean nothing unless a font was set, so the loop stops here when there is
        // none.
        ASSERT_TRUE(s.hasFont) << id;
        EXPECT_EQ(std::wstring(s.font.lfFaceName), L"Tahoma");
        EXPECT_EQ(s.font.lfHeight, 22);
        EXPECT_EQ(s.font.lfWeight, 400);
        EXPECT_EQ(s.font.lfCharSet, 1);
        EXPECT_EQ(s.font.lfQuality, 5);
    }
    EXPECT_EQ(State(1739).textFormat, 36u);
    EXPECT_EQ(State(kTextArea).Of<stTextBoxState>().limit, 1000);
    EXPECT_FALSE(State(kOverlay).visible);
    EXPECT_FALSE(State(kProgress).visible);
    EXPECT_EQ(State(kProgress).Of<stSliderState>().min, 0);
    // The range ends at 6 although the reset counts to 7: the seventh step only ends the run.
    EXPECT_EQ(State(kProgress).Of<stSliderState>().max, 6);
    EXPECT_TRUE(State(kReset).enabled);
    EXPECT_THAT(m_page->DumpCtrlTree(), HasSubstr("\"title\":\"GPS Monitor\""));

    // Stopping at 799 ms and then adding 1 pins the scan to 800 ms exactly. The virtual clock
    // makes that repeatable.
    qmr::RunFor(799);
    EXPECT_TRUE(m_processor.calls.empty());
    qmr::RunFor(1);
    EXPECT_EQ(m_processor.calls, (std::vector<std::string>{"QueryState 2", "BindGpsMonitorWnd"}));
    EXPECT_EQ(m_processor.boundWnd, m_page->m_hPageWnd);
    // The comparison above would also hold if both handles were null, so this check is needed
    // beside it.
    EXPECT_NE(m_processor.boundWnd, nullptr);
    EXPECT_EQ(m_processor.boundKey, 0xFF00FFu);
    EXPECT_EQ(m_processor.boundColors, (std::vector<COLORREF>(4, 0xFFFFFF)));
    // The area begins at x = 449, to the right of the text area that ends at 436, and stays within
    // the picture's rectangle.
    const RECT area = {449, 72, 788, 337};
    EXPECT_TRUE(EqualRect(&m_processor.boundArea, &area));
    EXPECT_EQ(CQMRGpsMonitorPage::m_bBindWnd, 1);
    // The scan runs once per page object.
    qmr::RunFor(5000);
    EXPECT_EQ(m_processor.calls.size(), 2u);
}

TEST_F(GpsMonitorPageTest, the_bind_is_asked_once_per_process_and_only_while_the_host_allows_it) {
    struct Case {
        const char* name;
        // The number is the host's answer and reads the other way round from its name: 0 lets the
        // page bind, 1 keeps it from binding.
        int bindable;
        HRESULT result;
        int bindsOnFirst;
        int boundAfterFirst;
        int bindsOnSecond;
    };
    const Case cases[] = {
        {"bound by the first page: the second asks nothing", 0, S_OK, 1, 1, 0},
        {"host says not now: no bind, not retried by the same page", 1, S_OK, 0, 0, 1},
        {"host refuses the bind: a later page asks again", 0, E_FAIL, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is shared by all pages of the process, so each case has to start with it
        // cleared.
        CQMRGpsMonitorPage::m_bBindWnd = 0;
        m_processor.calls.clear();
        m_processor.bindable = c.bindable;
        m_processor.bindResult = c.result;
        Open();
        qmr::RunFor(3000);
        EXPECT_EQ(m_processor.Count("BindGpsMonitorWnd"), c.bindsOnFirst);
        // Three seconds are enough for several scans at 800 ms, yet the host is asked once. A page
        // that was turned away does not try again by itself.
        EXPECT_EQ(m_processor.Count("QueryState 2"), 1);
        EXPECT_EQ(CQMRGpsMonitorPage::m_bBindWnd, c.boundAfterFirst);
        delete m_pages.back();
        m_pages.pop_back();

        // The second page always meets a willing host, so whether it binds depends only on the
        // flag the first page left behind.
        m_processor.calls.clear();
        m_processor.bindable = 0;
        m_processor.bindResult = S_OK;
        Open();
        qmr::RunFor(3000);
        EXPECT_EQ(m_processor.Count("BindGpsMonitorWnd"), c.bindsOnSecond);
        EXPECT_EQ(CQMRGpsMonitorPage::m_bBindWnd, 1);
        delete m_pages.back();
        m_pages.pop_back();
    }
}

TEST_F(GpsMonitorPageTest, a_gps_report_shows_its_text_and_four_values_after_the_labels) {
    Open();
    // No time passes in this test, so the scan never comes due and the refresh is the only call
    // expected.
    m_processor.calls.clear();
    Report(Record(L"$GPGGA,1\r\n$GPRMC,2", L"not shown", L"3", L"1.5", L"12", L"N"));
    EXPECT_EQ(State(kTextArea).Of<stTextBoxState>().text, L"$GPGGA,1\r\n$GPRMC,2");
    EXPECT_EQ(State(kTextArea).text, L"$GPGGA,1\r\n$GPRMC,2");
    // The value follows the label's text without a space, so "Satellites" and "3" give
    // "Satellites3".
    EXPECT_EQ(LabelTexts(),
              (std::vector<std::wstring>{L"Satellites3", L"Latitude1.5", L"Longitude12", L"SpeedN"}));
    EXPECT_EQ(m_processor.calls, (std::vector<std::string>{"RefreshGpsMonitor"}));
    EXPECT_THAT(m_page->DumpCtrlTree(), ::testing::Not(HasSubstr("not shown")));

    // A value with format characters is shown as it came.
    Report(Record(L"", L"", L"%s%d", L"", L"", L""));
    EXPECT_EQ(State(1738).text, L"Satellites%s%d");
    EXPECT_EQ(State(1739).text, L"Latitude");

    // A null record, other kinds and the common parser's reports change nothing.
    const std::string before = m_page->DumpCtrlTree();
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 254, 0), 1);
    const stGpsMonDatas other = Record(L"x", L"x", L"x", L"x", L"x", L"x");
    Report(other, 253);
    EXPECT_EQ(m_page->WindowProc(WM_COMM_INFO, 254, reinterpret_cast<LPARAM>(&other)), 1);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);

    // A language change puts the bare label texts back.
    m_page->InitLanguage();
    EXPECT_EQ(LabelTexts(), kLabelTexts);
}

TEST_F(GpsMonitorPageTest, a_reset_shows_the_progress_1_to_7_at_400ms_and_then_frees_the_button) {
    Open();
    // Once the scan has run, it cannot add its own calls to those of the reset.
    qmr::RunFor(1000); // the scan is over
    Report(Record(L"t", L"", L"3", L"1.5", L"12", L"N"));
    m_processor.calls.clear();
    qmr::debuglog::Clear();

    PressReset();
    // The press shows step 1 at once, without waiting for the timer, and the values of the last
    // report disappear from the labels.
    EXPECT_EQ(ResetLook(), std::make_tuple(1, true, true, false));
    EXPECT_EQ(LabelTexts(), kLabelTexts);
    EXPECT_EQ(m_processor.calls, (std::vector<std::string>{"ResetGps"}));
    EXPECT_TRUE(qmr::debuglog::Contains(L"IDC_SETTING_MONITORBTNRESET IDC_SETTING_MONITORBTNRESET "
                                        L"IDC_SETTING_MONITORBTNRESET3 \r\n"));
    // Steps 2 to 6 fall at 400, 800, 1200, 1600 and 2000 ms after the press, and step 7 ends the
    // run at 2400 ms. The split into 399 and 1 ms catches a timer that fires early.
    for (int step = 2; step <= 6; ++step) {
        qmr::RunFor(399);
        EXPECT_EQ(std::get<0>(ResetLook()), step - 1);
        qmr::RunFor(1);
        EXPECT_EQ(ResetLook(), std::make_tuple(step, true, true, false)) << step;
    }
    qmr::RunFor(400);
    EXPECT_EQ(ResetLook(), std::make_tuple(6, false, false, true)); // 7 is past the range's end
    EXPECT_EQ(m_page->m_nResetStep, 0);
    EXPECT_EQ(m_page->m_nResetTimer, 0u);
    // A timer left running would start moving the progress again in this time.
    qmr::RunFor(2000);
    EXPECT_EQ(ResetLook(), std::make_tuple(6, false, false, true));
    EXPECT_EQ(m_processor.Count("ResetGps"), 1);
}

TEST_F(GpsMonitorPageTest, a_press_during_a_reset_starts_again_from_1_with_a_single_timer) {
    Open();
    PressReset();
    qmr::RunFor(800);
    // 1 + 800 / 400 = 3.
    EXPECT_EQ(std::get<0>(ResetLook()), 3);
    PressReset();
    EXPECT_EQ(ResetLook(), std::make_tuple(1, true, true, false));
    // If the first timer were still running beside the second, the step would be 3 here and not 2.
    qmr::RunFor(400);
    EXPECT_EQ(std::get<0>(ResetLook()), 2);
    qmr::RunFor(2000);
    EXPECT_EQ(ResetLook(), std::make_tuple(6, false, false, true));
    EXPECT_EQ(m_processor.Count("ResetGps"), 2);
}

TEST_F(GpsMonitorPageTest, a_page_destroyed_during_a_reset_leaves_no_timer_behind) {
    Open();
    PressReset();
    // At 400 ms the reset is at step 2 and the scan, due at 800 ms, has not run yet. Both timers
    // are pending when the page is deleted.
    qmr::RunFor(400);
    delete m_pages.back();
    m_pages.pop_back();
    EXPECT_EQ(CQMRGpsMonitorPage::m_pMonitor, nullptr);
    m_processor.calls.clear();
    qmr::RunFor(5000); // neither the reset nor the scan timer reaches the gone page
    EXPECT_TRUE(m_processor.calls.empty());
}

TEST_F(GpsMonitorPageTest, without_the_processor_nothing_is_bound_or_shown_and_the_button_stays_usable) {
    Open(false);
    qmr::RunFor(2000);
    Report(Record(L"text", L"", L"3", L"1.5", L"12", L"N"));
    EXPECT_EQ(State(kTextArea).Of<stTextBoxState>().text, L"");
    EXPECT_EQ(LabelTexts(), kLabelTexts);
    // The labels are already bare, so one is changed by hand first. Otherwise the check could not
    // tell whether the press restored them.
    m_page->GetCtrlById(1738)->SetText(L"changed");
    PressReset();
    EXPECT_EQ(LabelTexts(), kLabelTexts);
    // Value 0 means the progress never started: the press puts the labels back and then leaves the
    // button enabled.
    EXPECT_EQ(ResetLook(), std::make_tuple(0, false, false, true));
    EXPECT_EQ(m_page->m_nResetTimer, 0u);
    EXPECT_EQ(CQMRGpsMonitorPage::m_bBindWnd, 0);
}

// The page is made by the container here and does not enter m_pages, so closing the container has
// to end it, not TearDown.
TEST_F(GpsMonitorPageTest, sub_page_6_opens_in_the_container_and_its_reset_button_resets_the_receiver) {
    CQMRPage* container = nullptr;
    auto* page = OpenSubPage(container, 6, &m_processor);
    ASSERT_NE(page, nullptr);
    qmr::RunFor(800);
    EXPECT_EQ(m_processor.Count("BindGpsMonitorWnd"), 1);

    IQMRCtrlBase* reset = page->GetCtrlById(static_cast<int>(kReset));
    ASSERT_NE(reset, nullptr);
    // Press and release together must make a single reset. No time has passed when the button is
    // checked, so the reset is still at its first step and keeps it disabled.
    HostCtrlCallBack(reset, CTRLTYPE_BUTTON, CTRLEVT_PRESS, container, 0);
    HostCtrlCallBack(reset, CTRLTYPE_BUTTON, CTRLEVT_RELEASE, container, 1);
    EXPECT_EQ(m_processor.Count("ResetGps"), 1);
    EXPECT_FALSE(reset->GetCtrlState()->enabled);

    CloseContainer(container);
    ForgetSettingHost();
}

} // namespace
