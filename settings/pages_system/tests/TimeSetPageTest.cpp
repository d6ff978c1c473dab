// The date, time and time-zone page with the real framework, the simulated unit and a zone processor.
#include "SettingTestSupport.h"
#include "SettingHostStatics.h"
#include "qmr/testing/StubProcessor.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/SpinListState.h>

#include "CQMRTimeSetPage.h"
#include "qmr/text.h"
#include "qmr/testing/CtrlStateOf.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using settingtest::CallsOf;
using settingtest::SettingDevice;
using settingtest::SettingServer;

namespace {

enum : UINT {
    kDayBack = 1624,
    kDayForward = 1625,
    kDayList = 1626,
    kMonthBack = 1627,
    kMonthForward = 1628,
    kMonthList = 1629,
    kYearList = 1632,
    kHourForward = 1634,
    kHourList = 1635,
    kMinuteList = 1638,
    kOption1 = 1642,
    kOption2 = 1643,
    kOption3 = 1644,
    kZoneBack = 1645,
    kZoneNext = 1646,
    kZoneList = 1647,
    kOption4 = 1898,
    kZoneLabel = 1907,
};

// The host's system processor with a zone list; records the zone calls.
class ZoneProcessor final : public qmr::testing::StubProcessor {
public:
    std::vector<std::wstring> zones = {L"(GMT-08:00) Pacific Time", L"(GMT) London", L"(GMT+05:45) Kathmandu",
                                       L"(GMT+08:00) Beijing"};
    std::wstring current = L"(GMT) London";
    int retrieveResult = 1;
    // 0 means the change was made. The refusal test sets 1, on which the page neither asks for the
    // new local time nor sends the zone.
    int changeResult = 0;
    // In SYSTEMTIME order this is 9 July 2031, 22:45:12, with the day of the week left 0. No test
    // sets the unit's clock to that date, so when it turns up on the lists it came from this
    // processor.
    SYSTEMTIME local = {2031, 7, 0, 9, 22, 45, 12, 0}; // what GetZoneLocalTime answers
    struct Change {
        int zone;
        SYSTEMTIME shown;
    };
    std::vector<Change> changes;
    std::vector<int> localCalls;

    // The counts are constants because the processor is a plain member or local of the test: a
    // Release by the page must not destroy it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(int) RetrieveTimeDateOptionParam(CStringArray& names, CString& cur) override {
        for (const std::wstring& z : zones)
            names.Add(CString(z.c_str()));
        cur = current.c_str();
        return retrieveResult;
    }
    STDMETHODIMP GetZoneLocalTime(SYSTEMTIME* time, int zone) override {
        localCalls.push_back(zone);
        *time = local;
        return S_OK;
    }
    // Records the call before answering, so a refused change is counted too. The time is passed
    // back as it came; the time in the new zone is asked for separately, through GetZoneLocalTime.
    STDMETHODIMP_(int) ChangeTimeZone(SYSTEMTIME* result, int zone, SYSTEMTIME shown) override {
        changes.push_back({zone, shown});
        *result = shown;
        return changeResult;
    }
};

class TestTimePage : public CQMRTimeSetPage {
public:
    using CQMRTimeSetPage::m_b24Hour;
    using CQMRTimeSetPage::m_nZoneTimer;
};

// unit.ini of a unit whose clock shows this date and time now (zone GMT: the clock's offset from the
// platform's UTC time).
std::string McuTimeIni(int year, int month, int day, int hour, int minute, const std::string& more = "") {
    SYSTEMTIME wanted = {};
    wanted.wYear = static_cast<WORD>(year);
    wanted.wMonth = static_cast<WORD>(month);
    wanted.wDay = static_cast<WORD>(day);
    wanted.wHour = static_cast<WORD>(hour);
    wanted.wMinute = static_cast<WORD>(minute);
    FILETIME at = {}, now = {};
    EXPECT_TRUE(SystemTimeToFileTime(&wanted, &at));
    GetSystemTimeAsFileTime(&now);
    auto ms = [](const FILETIME& t) {
        return static_cast<long long>(((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
                                      10000);
    };
    // The unit's clock is the platform's time plus this offset, so it goes on running from the
    // wanted minute, whose seconds begin at 0. Zone 14 is the index the page itself sends for
    // (GMT). The extra lines land in the [time] section and must be keys of that section, such as
    // hour24=0.
    return "[time]\nzone=14\nclock_offset_ms=" + std::to_string(ms(at) - ms(now)) + "\n" + more;
}

// The host and the container for the page: processor, control host, the common parser (whose reports
// the container passes on), the hand-ins in the container's order and InitPage.
class TimeRig {
public:
    explicit TimeRig(const std::string& unitIni = "", bool withProcessor = true,
                     SettingServer setting = SettingServer::Installed)
        : device(setting) {
        // The file has to be written before the restart, and the unit restarted before the parser
        // and the page are made, so that the page finds the clock and options from the file. With
        // no text the unit keeps its defaults.
        if (!unitIni.empty()) {
            device.writeFile("../unit.ini", unitIni);
            SimUnit::Instance().Restart();
        }
        comm = settingtest::MakeCommParser();
        CQMRSettingBase::m_spProcessor = withProcessor ? &processor : nullptr;
    }
    // Closing comes first because a page with a zone change still pending uses the processor and
    // the setting parser as it goes. The host is forgotten last, since the shared m_spProcessor
    // points at this rig's own member, which ends with the rig.
    ~TimeRig() {
        Close();
        if (comm != nullptr)
            comm->Release();
        settingtest::ForgetSettingHost();
    }
    // Kept apart from the constructor so that a test can change the processor's zones, current
    // name or result before the page reads them. Registration comes before InitPage, so that
    // reports given during the build reach the page.
    void Start() {
        page = std::make_unique<TestTimePage>();
        page->m_nSubPageId = 7;
        Register(true);
        page->AddInterfacePointer(&host, QMR_IFKIND_IMAGELOADER);
        page->AddInterfacePointer(comm, QMR_IFKIND_COMMPARSER);
        page->InitPage();
    }
    // Can be called twice: the destructor calls it again after a test has closed the page itself.
    // The page is taken off the report list while its pointer is still valid, and only then
    // destroyed.
    void Close() {
        if (!page)
            return;
        page->ClosePage();
        Register(false);
        page.reset();
    }
    void Register(bool on) { settingtest::SetReportRegistration(comm, page.get(), on); }
    const stCtrlState& State(UINT id) {
        return qmr::testing::CtrlStateOf(page->GetCtrlById(static_cast<int>(id)), id);
    }
    std::wstring Shown(UINT id) {
        const stCtrlState& s = State(id);
        return s.Of<stSpinListState>().cur >= 0
                   ? s.Of<stSpinListState>().items[static_cast<size_t>(s.Of<stSpinListState>().cur)]
                   : L"";
    }
    void Press(UINT id) { page->DefWindowProcW(WM_COMMAND, id, 0); }
    // The date and time records sent with setting kind 4, as six int32.
    std::vector<std::array<int32_t, 6>> SentTimes() {
        std::vector<std::array<int32_t, 6>> out;
        for (const auto& call : CallsOf(Server::Setting, L"SendSetting")) {
            if (call.args.empty() || call.args[0] != 4)
                continue;
            std::array<int32_t, 6> t{};
            EXPECT_EQ(sizeof t, call.bytes.size());
            // The size check above does not stop the test, so the copy is limited to the smaller
            // of the two sizes; a short record leaves zeros at the end.
            std::memcpy(t.data(), call.bytes.data(), std::min(sizeof t, call.bytes.size()));
            out.push_back(t);
        }
        return out;
    }
    // The zone indexes sent with setting kind 6 (both arguments).
    std::vector<int64_t> SentZones() {
        std::vector<int64_t> out;
        for (const auto& call : CallsOf(Server::Setting, L"SendSetting"))
            if (call.args.size() >= 3 && call.args[0] == 6) {
                EXPECT_EQ(call.args[1], call.args[2]);
                out.push_back(call.args[1]);
            }
        return out;
    }

    SettingDevice device;
    ZoneProcessor processor;
    settingtest::TestImageLoader host;
    IQMRCommParser* comm = nullptr;
    std::unique_ptr<TestTimePage> page;
};

std::vector<std::wstring> Numbered(int first, int last, const wchar_t* format) {
    std::vector<std::wstring> out;
    for (int n = first; n <= last; ++n) {
        wchar_t text[16];
        std::swprintf(text, 16, format, n);
        out.push_back(text);
    }
    return out;
}

} // namespace

TEST(TimeSetPage, shows_the_units_date_and_time_on_five_lists_and_sends_nothing_back) {
    TimeRig rig(McuTimeIni(2010, 3, 4, 5, 6));
    rig.Start();

    EXPECT_EQ(Numbered(2000, 2048, L"%d"), rig.State(kYearList).Of<stSpinListState>().items);
    EXPECT_EQ(Numbered(1, 12, L"%02d"), rig.State(kMonthList).Of<stSpinListState>().items);
    EXPECT_EQ(Numbered(1, 31, L"%02d"), rig.State(kDayList).Of<stSpinListState>().items);
    EXPECT_EQ(Numbered(0, 23, L"%02d"), rig.State(kHourList).Of<stSpinListState>().items);
    EXPECT_EQ(Numbered(0, 59, L"%02d"), rig.State(kMinuteList).Of<stSpinListState>().items);

    // These are positions, not values. The year list starts at 2000 and month and day at 1, so
    // 2010-03-04 gives 10, 2 and 3, while hour and minute start at 0 and equal their positions.
    EXPECT_EQ(10, rig.State(kYearList).Of<stSpinListState>().cur);
    EXPECT_EQ(2, rig.State(kMonthList).Of<stSpinListState>().cur);
    EXPECT_EQ(3, rig.State(kDayList).Of<stSpinListState>().cur);
    EXPECT_EQ(5, rig.State(kHourList).Of<stSpinListState>().cur);
    EXPECT_EQ(6, rig.State(kMinuteList).Of<stSpinListState>().cur);
    EXPECT_TRUE(rig.SentTimes().empty());
    EXPECT_TRUE(rig.SentZones().empty());

    // A record of the wrong size never reaches the page.
    EXPECT_FALSE(SimUnit::Instance().Inject(
        Server::Comm, Report::Record(WM_COMM_INFO, WPARAM_COMM_DATETIME, std::vector<BYTE>(19))));
    // A report outside the lists' range leaves them as they are.
    const int32_t odd[5] = {1999, 13, 0, 24, 60};
    // Handed directly to the page because its values are wrong, not its size. Each lies just
    // outside its list: 1999 before 2000, month 13, day 0, hour 24, minute 60. The record is five
    // 32-bit numbers, 20 bytes, which is why 19 bytes were refused above.
    rig.page->WindowProc(WM_COMM_INFO, WPARAM_COMM_DATETIME, reinterpret_cast<LPARAM>(odd));
    EXPECT_EQ(10, rig.State(kYearList).Of<stSpinListState>().cur);
    EXPECT_EQ(2, rig.State(kMonthList).Of<stSpinListState>().cur);
    EXPECT_EQ(3, rig.State(kDayList).Of<stSpinListState>().cur);
    EXPECT_EQ(5, rig.State(kHourList).Of<stSpinListState>().cur);
    EXPECT_EQ(6, rig.State(kMinuteList).Of<stSpinListState>().cur);
}

TEST(TimeSetPage, a_new_unit_shows_the_platforms_utc_time_in_its_zone) {
    TimeRig rig;
    rig.Start();
    FILETIME utc = {};
    GetSystemTimeAsFileTime(&utc);
    ULARGE_INTEGER t = {{utc.dwLowDateTime, utc.dwHighDateTime}};
    // Eight hours are 28,800 seconds of ten million 100-nanosecond steps. The sum is made on the
    // 64-bit value so that a carry from the low half reaches the high one.
    t.QuadPart += 8ULL * 3600 * 10000000; // the unit's zone: (GMT+08:00), as the processor's
    FILETIME beijing = {t.LowPart, t.HighPart};
    SYSTEMTIME now = {};
    FileTimeToSystemTime(&beijing, &now);
    EXPECT_EQ(static_cast<int>(now.wYear) - 2000, rig.State(kYearList).Of<stSpinListState>().cur);
    EXPECT_EQ(static_cast<int>(now.wMonth) - 1, rig.State(kMonthList).Of<stSpinListState>().cur);
    EXPECT_EQ(static_cast<int>(now.wDay) - 1, rig.State(kDayList).Of<stSpinListState>().cur);
    EXPECT_EQ(static_cast<int>(now.wHour), rig.State(kHourList).Of<stSpinListState>().cur);
}

TEST(TimeSetPage, date_steps_send_the_whole_date_and_keep_the_day_inside_the_month) {
    struct Step {
        UINT button;
        int day, month; // sent after the step
    };
    struct Case {
        int year, month, day;
        std::vector<Step> steps;
    };
    // A day step wraps inside the month and leaves the month alone: 1 February 2024 back gives 29
    // February, and 30 April forward gives 1 April. A month step wraps inside the year: January
    // back gives December of the same year.
    const Case cases[] = {
        {2024, 2, 1, {{kDayBack, 29, 2}}},
        {2023, 2, 1, {{kDayBack, 28, 2}}},
        {2000, 2, 1, {{kDayBack, 29, 2}}},
        {2048, 2, 28, {{kDayForward, 29, 2}, {kDayForward, 1, 2}}},
        {2024, 4, 30, {{kDayForward, 1, 4}}},
        {2024, 4, 10, {{kDayBack, 9, 4}, {kDayForward, 10, 4}}},
        // A month step to a shorter month brings the day to the month's last day.
        {2024, 3, 31, {{kMonthForward, 30, 4}, {kDayForward, 1, 4}, {kDayBack, 30, 4}}},
        {2024, 3, 31, {{kMonthBack, 29, 2}}},
        {2024, 1, 31, {{kMonthBack, 31, 12}}},
    };
    for (const Case& c : cases) {
        TimeRig rig(McuTimeIni(c.year, c.month, c.day, 15, 30));
        rig.Start();
        SimUnit::Instance().ClearCalls();
        for (const Step& s : c.steps) {
            rig.Press(s.button);
            // The log is read again after each step without clearing, so the newest record is the
            // last one. The count after the loop then shows one record per step, even when a month
            // step also had to shorten the day.
            auto sent = rig.SentTimes();
            ASSERT_FALSE(sent.empty());
            // The year goes as its offset from 2000, while month and day go as the real numbers:
            // 29 February 2024 at 15:30 is {24, 2, 29, 15, 30, -1}.
            EXPECT_EQ((std::array<int32_t, 6>{c.year - 2000, s.month, s.day, 15, 30, -1}), sent.back())
                << c.year << "-" << c.month << "-" << c.day << " button " << s.button;
        }
        EXPECT_EQ(c.steps.size(), rig.SentTimes().size());
    }
}

TEST(TimeSetPage, monthdays_counts_leap_years_and_gives_30_outside_the_year) {
    // Leap years follow the full Gregorian rule: 2000 divides by 400 and has 29 days in February,
    // 2100 divides by 100 but not by 400 and has 28. Months 0 and 13 do not exist and give 30.
    const unsigned cases[][3] = {{2024, 2, 29}, {2023, 2, 28},  {2000, 2, 29}, {2100, 2, 28}, {2023, 1, 31},
                                 {2023, 4, 30}, {2023, 12, 31}, {2023, 0, 30}, {2023, 13, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(c[2], CQMRTimeSetPage::Monthdays(c[0], c[1])) << c[0] << "/" << c[1];
}

TEST(TimeSetPage, twelve_hour_form_names_the_hours_and_still_sends_the_index) {
    TimeRig rig(McuTimeIni(2024, 5, 6, 14, 0, "hour24=0\n"));
    rig.Start();
    // The position in the list is the 24-hour value in both forms: AM 12 is 0, PM 12 is 12 and PM
    // 2 is 14. The position can therefore be sent as the hour without turning the text back into a
    // number.
    std::vector<std::wstring> expected = {L"AM 12"};
    for (int h = 1; h <= 11; ++h)
        expected.push_back(L"AM " + std::to_wstring(h));
    expected.push_back(L"PM 12");
    for (int h = 1; h <= 11; ++h)
        expected.push_back(L"PM " + std::to_wstring(h));
    EXPECT_EQ(expected, rig.State(kHourList).Of<stSpinListState>().items);
    EXPECT_EQ(14, rig.State(kHourList).Of<stSpinListState>().cur);
    EXPECT_EQ((std::vector<int>{6, 6}), rig.State(kOption1).images);

    SimUnit::Instance().ClearCalls();
    rig.Press(kHourForward);
    EXPECT_EQ(L"PM 3", rig.Shown(kHourList));
    ASSERT_EQ(1u, rig.SentTimes().size());
    EXPECT_EQ(15, rig.SentTimes()[0][3]);

    // The option key flips the form in the unit; its report rebuilds the list on the same hour.
    rig.page->DefWindowProcW(WM_PAGE_KEY, kOption1, 0);
    EXPECT_EQ((std::vector<std::string>{"KeyUp 15"}), settingtest::KeyCalls(Server::Setting));
    EXPECT_EQ(1, rig.page->m_b24Hour);
    // The list is refilled with other texts, so the selection has to be kept by position: entry 15
    // read PM 3 before and reads 15 now.
    EXPECT_EQ(Numbered(0, 23, L"%02d"), rig.State(kHourList).Of<stSpinListState>().items);
    EXPECT_EQ(L"15", rig.Shown(kHourList));
    EXPECT_EQ((std::vector<int>{5, 5}), rig.State(kOption1).images);
}

TEST(TimeSetPage, option_buttons_show_the_units_values_and_its_option_count) {
    {
        // Each rig has a block of its own, so that the first is gone, with its hold on the shared
        // host settings, before the second restarts the unit with another file.
        TimeRig rig("[time]\noption2=1\noption3=0\noption4=1\nfour_options=1\n");
        rig.Start();
        EXPECT_EQ((std::vector<int>{5, 5}), rig.State(kOption2).images);
        EXPECT_EQ((std::vector<int>{6, 6}), rig.State(kOption3).images);
        EXPECT_EQ((std::vector<int>{5, 5}), rig.State(kOption4).images);
        EXPECT_TRUE(rig.State(kOption4).visible);
        EXPECT_EQ(20, rig.State(kOption1).font.lfHeight);
        EXPECT_EQ(630, rig.State(kOption4).rect.left);

        // Option 3's key goes to the setting parser; the unit's report turns its images over.
        rig.page->DefWindowProcW(WM_PAGE_KEY, kOption3, 0);
        EXPECT_EQ((std::vector<int>{5, 5}), rig.State(kOption3).images);
    }
    {
        TimeRig rig("[time]\nfour_options=0\n");
        rig.Start();
        EXPECT_FALSE(rig.State(kOption4).visible);
        EXPECT_EQ(24, rig.State(kOption1).font.lfHeight);
        // The columns are the id, the left edge and the left edge of the text, which begins 50
        // pixels into the button, as with 210 and 260.
        const int lefts[][3] = {{kOption1, 210, 260}, {kOption2, 374, 424}, {kOption3, 594, 644}};
        for (const auto& l : lefts) {
            EXPECT_EQ(l[1], rig.State(static_cast<UINT>(l[0])).rect.left) << l[0];
            EXPECT_EQ(l[2], rig.State(static_cast<UINT>(l[0])).textRect.left) << l[0];
        }
    }
}

TEST(TimeSetPage, zone_names_come_from_the_processor_and_the_current_one_is_shown) {
    TimeRig rig;
    rig.processor.zones.insert(rig.processor.zones.begin() + 1, L""); // an empty name is left out
    rig.Start();
    EXPECT_EQ((std::vector<std::wstring>{L"(GMT-08:00) Pacific Time", L"(GMT) London",
                                         L"(GMT+05:45) Kathmandu", L"(GMT+08:00) Beijing"}),
              rig.State(kZoneList).Of<stSpinListState>().items);
    // London is third in the processor's list because of the empty name, yet it is at position 1
    // here. List positions and processor indexes part ways once a name is left out.
    EXPECT_EQ(1, rig.State(kZoneList).Of<stSpinListState>().cur);
    EXPECT_FALSE(rig.State(kZoneList).visible);
    EXPECT_EQ(L"(GMT) London", rig.State(kZoneLabel).text);
}

TEST(TimeSetPage, zone_steps_apply_the_zone_once_a_second_after_the_last_step) {
    TimeRig rig(McuTimeIni(2024, 5, 6, 15, 30, "hour24=0\n"));
    rig.Start();
    SimUnit::Instance().ClearCalls();

    // The steps fall at 0, 400 and 800 ms, and each one starts the second again. At 1790 ms
    // nothing has been applied, though the first step is well over a second old; 20 ms later the
    // timer has fired.
    rig.Press(kZoneNext);
    qmr::RunFor(400);
    rig.Press(kZoneNext);
    qmr::RunFor(400);
    rig.Press(kZoneNext); // Kathmandu, Beijing, then round to Pacific
    EXPECT_EQ(L"(GMT-08:00) Pacific Time", rig.State(kZoneLabel).text);
    qmr::RunFor(990);
    EXPECT_TRUE(rig.processor.changes.empty());
    EXPECT_TRUE(rig.SentTimes().empty());

    qmr::RunFor(20);
    ASSERT_EQ(1u, rig.processor.changes.size());
    EXPECT_EQ(0, rig.processor.changes[0].zone);
    const SYSTEMTIME& shown = rig.processor.changes[0].shown;
    EXPECT_EQ((std::array<int, 8>{2024, 5, 0, 6, 15, 30, 0, 0}),
              (std::array<int, 8>{shown.wYear, shown.wMonth, shown.wDayOfWeek, shown.wDay, shown.wHour,
                                  shown.wMinute, shown.wSecond, shown.wMilliseconds}));
    EXPECT_EQ((std::vector<int>{0}), rig.processor.localCalls);
    // Two numberings meet here: the processor was told zone 0, the position in its list, while the
    // unit gets 4, the index that belongs to (GMT-08:00).
    EXPECT_EQ((std::vector<int64_t>{4}), rig.SentZones());
    // The zone's local time is shown and sent.
    EXPECT_EQ(L"2031", rig.Shown(kYearList));
    EXPECT_EQ(L"09", rig.Shown(kDayList));
    EXPECT_EQ(L"PM 10", rig.Shown(kHourList));
    EXPECT_EQ(L"45", rig.Shown(kMinuteList));
    // One record goes out, although all five lists were reset. The 12 seconds of the local time
    // are not passed on; the last number is -1 as in the other records.
    ASSERT_EQ(1u, rig.SentTimes().size());
    EXPECT_EQ((std::array<int32_t, 6>{31, 7, 9, 22, 45, -1}), rig.SentTimes()[0]);
    EXPECT_EQ(0u, rig.page->m_nZoneTimer);

    qmr::RunFor(5000);
    EXPECT_EQ(1u, rig.processor.changes.size());
}

TEST(TimeSetPage, zone_steps_pass_over_names_that_differ_only_in_case) {
    TimeRig rig;
    rig.processor.zones = {L"(GMT) London", L"(gmt) LONDON", L"(GMT+01:00) Berlin"};
    rig.processor.current = L"(GMT) London";
    rig.Start();
    // Position 1 equals the current name apart from case and is passed over. On the way back the
    // same entry differs from Berlin and is taken, so the comparison is with the zone shown now,
    // not with the other names in the list.
    rig.Press(kZoneNext);
    EXPECT_EQ(L"(GMT+01:00) Berlin", rig.State(kZoneLabel).text);
    rig.Press(kZoneBack);
    EXPECT_EQ(L"(gmt) LONDON", rig.State(kZoneLabel).text);
    EXPECT_TRUE(qmr::debuglog::Contains(
        L"----IDC_SETTING_TIMEBTNTIMEZONELEFT----nIndex=2   strCur=(GMT+01:00) Berlin"));

    // Every name alike: the steps end after one round and the timer still starts.
    TimeRig same;
    // No entry ever differs here, so the walk has to end after one round; without that limit this
    // press would not return.
    same.processor.zones = {L"(GMT) London", L"(GMT) LONDON"};
    same.Start();
    same.Press(kZoneNext);
    EXPECT_NE(0u, same.page->m_nZoneTimer);
}

TEST(TimeSetPage, leaving_the_page_within_the_second_applies_the_zone_during_destruction) {
    TimeRig rig(McuTimeIni(2024, 5, 6, 15, 30));
    rig.Start();
    SimUnit::Instance().ClearCalls();
    rig.Press(kZoneBack); // Pacific
    qmr::RunFor(500);
    // Half a second is still left on the timer, so the change and both sends come from closing the
    // page and not from the timer.
    rig.Close();
    ASSERT_EQ(1u, rig.processor.changes.size());
    EXPECT_EQ(0, rig.processor.changes[0].zone);
    EXPECT_EQ((std::vector<int64_t>{4}), rig.SentZones());
    EXPECT_EQ(1u, rig.SentTimes().size());

    // The timer went with the page: nothing more happens, and a late call of the procedure finds no page.
    qmr::RunFor(3000);
    CQMRTimeSetPage::TimerProc(nullptr, WM_TIMER, 1, 0);
    EXPECT_EQ(1u, rig.processor.changes.size());
}

TEST(TimeSetPage, a_refused_zone_change_keeps_the_lists_and_still_sends_the_time) {
    TimeRig rig(McuTimeIni(2024, 5, 6, 15, 30));
    rig.processor.changeResult = 1;
    rig.Start();
    SimUnit::Instance().ClearCalls();
    rig.Press(kZoneNext);
    qmr::RunFor(1000);
    EXPECT_EQ(1u, rig.processor.changes.size());
    EXPECT_TRUE(qmr::debuglog::Contains(L"ChangeTimeZone Fail"));
    EXPECT_TRUE(rig.processor.localCalls.empty());
    EXPECT_TRUE(rig.SentZones().empty());
    // The time on the lists still goes to the unit, unchanged at 15:30 on 6 May 2024, while the
    // zone index is held back so that the unit does not take a zone the processor refused.
    ASSERT_EQ(1u, rig.SentTimes().size());
    EXPECT_EQ((std::array<int32_t, 6>{24, 5, 6, 15, 30, -1}), rig.SentTimes()[0]);
}

TEST(TimeSetPage, a_zone_name_sends_the_index_of_the_offset_it_begins_with) {
    struct Case {
        const wchar_t* name;
        std::vector<int64_t> sent;
    };
    // The beginning must match exactly as spelled: -4:30 gives 8, but -04:30 matches nothing and
    // sends nothing, while -04:00 is known with its zero and gives 9. Lower-case (gmt) and missing
    // brackets fail in the same way.
    const Case cases[] = {
        {L"(GMT-12:00) Date Line", {0}},
        {L"(GMT-4:30) Caracas", {8}},
        {L"(GMT-04:00) Atlantic", {9}},
        {L"(GMT-3:30) Newfoundland", {10}},
        {L"(GMT) London", {14}},
        {L"(GMT+05:45) Kathmandu", {22}},
        {L"(GMT+09:30) Darwin", {28}},
        {L"(GMT+13:00) Nuku'alofa", {32}},
        {L"(GMT-04:30) Caracas", {}},
        {L"(gmt) London", {}},
        {L"GMT London", {}},
        {L"", {}},
    };
    TimeRig rig;
    rig.Start();
    for (const Case& c : cases) {
        SimUnit::Instance().ClearCalls();
        rig.page->SendTimeZoneToMcu(CQMRString(c.name));
        EXPECT_EQ(c.sent, rig.SentZones()) << qmr::Utf8FromWide(c.name);
    }
}

TEST(TimeSetPage, without_processor_or_setting_parser_the_page_skips_what_it_lacks) {
    {
        TimeRig rig(McuTimeIni(2024, 5, 6, 15, 30), false);
        rig.Start();
        EXPECT_TRUE(rig.State(kZoneList).Of<stSpinListState>().items.empty());
        EXPECT_EQ(L"", rig.State(kZoneLabel).text);
        SimUnit::Instance().ClearCalls();
        // With no zones to step through, the press still starts the timer. When it fires there is
        // no zone to apply, and the time on the lists is sent alone.
        rig.Press(kZoneNext);
        qmr::RunFor(1000);
        EXPECT_TRUE(rig.SentZones().empty());
        EXPECT_EQ(1u, rig.SentTimes().size());
    }
    {
        TimeRig rig("", true, SettingServer::Missing);
        rig.Start();
        // Two different images mean that no value has arrived yet; a value from the unit gives {5,
        // 5} or {6, 6}.
        EXPECT_EQ((std::vector<int>{6, 5}), rig.State(kOption2).images);
        rig.Press(kDayForward);
        rig.Press(kZoneNext);
        qmr::RunFor(1000);
        // The zone change needs the processor and not the setting parser, so it still happens,
        // while the sends to the unit are dropped.
        EXPECT_EQ(1u, rig.processor.changes.size());
        EXPECT_TRUE(CallsOf(Server::Setting, L"SendSetting").empty());
    }
}

TEST(TimeSetPage, the_container_makes_the_page_for_sub_page_7_and_passes_it_the_units_reports) {
    SettingDevice device;
    ZoneProcessor processor;
    settingtest::TestImageLoader host;
    IQMRCommParser* comm = settingtest::MakeCommParser();
    CQMRSettingBase* container = new CQMRSettingBase;
    // Set by hand here; ClosePage has to clear it again, which the check near the end confirms.
    CQMRSettingBase::m_spContainer = container;
    container->AddInterfacePointer(&host, QMR_IFKIND_IMAGELOADER);
    container->AddInterfacePointer(comm, QMR_IFKIND_COMMPARSER);
    container->AddInterfacePointer(&processor, QMR_IFKIND_PROCESSOR);
    container->InitPage();
    container->SwitchSubPage(7);

    auto* page = dynamic_cast<CQMRTimeSetPage*>(container->m_pSubPage);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(7u, page->m_nSubPageId);
    EXPECT_EQ(L"(GMT) London", page->GetCtrlById(kZoneLabel)->GetCtrlState()->text);

    // A date and time report of the common parser reaches the page through the container.
    const int32_t report[5] = {2030, 12, 24, 18, 5};
    // The report goes to the container, not to the page. The year 2030 and day 24 must end up as
    // positions 30 and 23 in the sub-page's lists.
    container->WindowProc(WM_COMM_INFO, WPARAM_COMM_DATETIME, reinterpret_cast<LPARAM>(report));
    EXPECT_EQ(30, page->GetCtrlById(kYearList)->GetCtrlState()->Of<stSpinListState>().cur);
    EXPECT_EQ(23, page->GetCtrlById(kDayList)->GetCtrlState()->Of<stSpinListState>().cur);

    container->ClosePage();
    EXPECT_EQ(nullptr, CQMRSettingBase::m_spContainer);
    // The parser was handed to the container, so the test gives up its own reference only after
    // the container has closed.
    comm->Release();
    settingtest::ForgetSettingHost();
}
