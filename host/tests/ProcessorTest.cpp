// The host's system processor: device data with defaults, bounded buffers, languages and zones.
#include "CHostProcessor.h"
#include "LanguageListOf.h"

#include <afx.h>

#include <QMRPage.h>
#include <qmr/clock.h>
#include <qmr/debuglog.h>
#include <qmr/testing/TempDevice.h>
#include <qmr/text.h>
#include <qmr/unit/SimUnit.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

using qmr::host::CHostProcessor;

namespace {
// Stores one text value under the shell's system key, creating the key if needed. The tests call
// it after the TempDevice is made and before the processor they check.
void SetSystemValue(const WCHAR* name, DWORD type, const std::wstring& data) {
    HKEY key = nullptr;
    // ASSERT in a helper leaves the helper, not the test that called it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\QMR\\Shell\\System", 0, nullptr, 0, 0, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and counts the terminator. For a REG_MULTI_SZ whose last text already
    // ends in a null, this extra null is the one that closes the list.
    RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}
} // namespace

// The stored path has 13 + 260 + 4 = 277 characters and can't fit a buffer of MAX_PATH (260), so
// the read must fail without writing a shortened path.
TEST(Processor, texts_are_written_only_when_they_fit_the_callers_buffer) {
    qmr::testing::TempDevice device;
    SetSystemValue(L"NaviPath", REG_SZ, L"\\Storagecard\\" + std::wstring(MAX_PATH, L'a') + L".exe");
    CHostProcessor processor;
    // Four characters more than the processor is told about; filled with '#' below, they show a
    // write past the end.
    WCHAR path[MAX_PATH + 4];
    WCHAR second[MAX_PATH];
    std::wmemset(path, L'#', MAX_PATH + 4);
    int kind = 0xdead;
    EXPECT_EQ(processor.GetNaviPath(&kind, path, second), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    // A refused read leaves an empty text, so a caller that ignores the result sees no old or
    // partial path.
    EXPECT_EQ(path[0], L'\0');
    EXPECT_EQ(path[MAX_PATH], L'#'); // nothing beyond the caller's 260 characters
    // 260 characters need a 261st for the terminator, so a path that could not be read back is
    // refused when it is set.
    EXPECT_EQ(processor.SetNaviPath(0, std::wstring(MAX_PATH, L'b').c_str()), E_INVALIDARG);
    ASSERT_EQ(processor.SetNaviPath(0, L"\\Storagecard\\Navi\\Go.exe"), S_OK);
    EXPECT_EQ(processor.GetNaviPath(&kind, path, second), S_OK);
    EXPECT_STREQ(path, L"\\Storagecard\\Navi\\Go.exe");
    EXPECT_EQ(kind, 0);
    // The path is kept on the device.
    CHostProcessor again;
    // A second processor object shares no members with the first, so the path it returns must come
    // from the device.
    EXPECT_EQ(again.GetNaviPath(&kind, path, second), S_OK);
    EXPECT_STREQ(path, L"\\Storagecard\\Navi\\Go.exe");
}

TEST(Processor, languages_come_from_the_device_and_a_change_switches_the_framework_texts) {
    qmr::testing::TempDevice device;
    // The length 16 is given because the text holds nulls: "English" and "Deutsch" are 7
    // characters each plus a null. Without it the string would stop after "English".
    SetSystemValue(L"Languages", REG_MULTI_SZ, std::wstring(L"English\0Deutsch\0", 16));
    CHostProcessor processor;
    const hosttest::LanguageList list = hosttest::LanguageListOf(processor);
    ASSERT_EQ(list.result, S_OK);
    ASSERT_EQ(list.names.size(), 2u);
    EXPECT_EQ(list.names[1], L"Deutsch");
    EXPECT_EQ(list.flags.size(), 2u);
    EXPECT_EQ(list.current, L"English");

    // A name that isn't in the device's list is refused, and the framework's language must stay as
    // it was.
    EXPECT_EQ(processor.ChangeLanguage(L"Klingon"), E_INVALIDARG);
    EXPECT_STREQ(QMRGetCurrentLanguage(), L"English");
    EXPECT_EQ(processor.ChangeLanguage(L"Deutsch"), S_OK);
    EXPECT_STREQ(QMRGetCurrentLanguage(), L"Deutsch");
    CStringArray scratch;
    // The caller sizes this buffer with the processor's own constant, as GetCurLanguage is passed
    // no length.
    WCHAR name[CHostProcessor::kLanguageNameChars];
    EXPECT_EQ(processor.GetCurLanguage(scratch, name), S_OK);
    EXPECT_STREQ(name, L"Deutsch");
    IQMRProcessorCmd* cmd = nullptr;
    ASSERT_EQ(processor.QueryInterface(IID_IQMRProcessorCmd, reinterpret_cast<void**>(&cmd)), S_OK);
    // One command number is handled and another gets E_NOTIMPL, so a caller can tell an
    // unsupported command from one that worked.
    EXPECT_EQ(cmd->SendProcessorCmd(1003, 0, 0), S_OK);
    EXPECT_EQ(cmd->SendProcessorCmd(77, 0, 0), E_NOTIMPL);
    cmd->Release();
}

TEST(Processor, zone_offsets_are_read_from_the_zone_names) {
    // The sign covers hours and minutes: -05:30 is -(5 * 60 + 30) = -330. The hour may have one
    // digit, and a name with no offset or an unreadable one counts as 0.
    struct Case {
        const wchar_t* name;
        int minutes;
    } cases[] = {{L"(GMT+08:00) Beijing", 480}, {L"(UTC-05:30) Somewhere", -330},
                 {L"(GMT-4:30) Caracas", -270}, {L"(GMT) London", 0},
                 {L"(GMT+0x:00) Broken", 0},    {L"Beijing", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CHostProcessor::ZoneOffsetMinutes(c.name), c.minutes) << qmr::Utf8FromWide(c.name);
}

TEST(Processor, a_time_zone_change_checks_the_index_and_keeps_the_choice) {
    qmr::testing::TempDevice device;
    CHostProcessor processor;
    CStringArray zones;
    CString current;
    // Return values differ here: this call gives non-zero on success, ChangeTimeZone gives 0 on
    // success, and GetZoneLocalTime gives an HRESULT.
    ASSERT_NE(processor.RetrieveTimeDateOptionParam(zones, current), 0);
    // The test picks index 1 below, so the list must hold at least two zones.
    ASSERT_GT(zones.GetSize(), 1);
    SYSTEMTIME shown = {};
    shown.wYear = 2026;
    shown.wHour = 9;
    SYSTEMTIME result = {};
    // The list's size is the first index past its end; with -1 below, both edges of the range are
    // tried.
    EXPECT_NE(processor.ChangeTimeZone(&result, static_cast<int>(zones.GetSize()), shown), 0);
    EXPECT_NE(processor.ChangeTimeZone(&result, -1, shown), 0);
    EXPECT_EQ(processor.GetZoneLocalTime(&result, static_cast<int>(zones.GetSize())), E_INVALIDARG);
    ASSERT_EQ(processor.ChangeTimeZone(&result, 1, shown), 0);
    // The hour the page showed comes back unchanged: choosing a zone keeps the shown time and
    // doesn't convert it.
    EXPECT_EQ(result.wHour, 9);
    EXPECT_EQ(processor.CurrentZone(), std::wstring(static_cast<LPCWSTR>(zones[1])));
    EXPECT_EQ(processor.GetZoneLocalTime(&result, 1), S_OK);
}

TEST(Processor, zone_times_come_from_the_units_clock_and_the_unit_follows_the_zone) {
    qmr::testing::TempDevice device;
    SetSystemValue(L"TimeZones", REG_MULTI_SZ,
                   std::wstring(L"(GMT-04:30) Caracas\0(GMT+08:00) Beijing\0", 41));
    SYSTEMTIME real = {};
    GetSystemTime(&real);
    // SYSTEMTIME's third field is the day of the week, so this is Monday 4 January 2027, 05:04:20
    // UTC.
    const SYSTEMTIME utc = {2027, 1, 1, 4, 5, 4, 20, 0};
    ASSERT_TRUE(SetSystemTime(&utc));
    qmr::unit::SimUnit& unit = qmr::unit::SimUnit::Instance();
    CHostProcessor processor;
    EXPECT_EQ(unit.IntSetting("time.zone"), 26); // told the shell's zone: (GMT+08:00)
    // What the date and time page set on the unit (an hour ahead) moves every zone's time.
    unit.SetIntSetting("time.clock_offset_ms", 3600 * 1000);
    SYSTEMTIME local = {};
    ASSERT_EQ(processor.GetZoneLocalTime(&local, 1), S_OK);
    // 05:04 UTC plus the unit's hour is 06:04, and eight hours more is 14:04, written here as 14 *
    // 100 + 4.
    EXPECT_EQ(local.wHour * 100 + local.wMinute, 1404);
    // A zone the page has no index for in its own table still reaches the unit, by its offset.
    SYSTEMTIME shown = {};
    ASSERT_EQ(processor.ChangeTimeZone(&local, 0, shown), 0);
    EXPECT_EQ(unit.IntSetting("time.zone"), 8);
    ASSERT_EQ(processor.GetZoneLocalTime(&local, 0), S_OK);
    // The same 06:04 less four and a half hours is 01:34. The unit's hour still counts after the
    // zone change.
    EXPECT_EQ(local.wHour * 100 + local.wMinute, 134);
    ASSERT_TRUE(SetSystemTime(&real));
}

TEST(Processor, the_gps_monitor_binds_to_a_live_window_only) {
    qmr::testing::TempDevice device;
    CHostProcessor processor;
    COLORREF colors[4] = {1, 2, 3, 4};
    EXPECT_EQ(processor.QueryState(2), 0);
    // The handle is made up and names no window, so binding must fail and leave nothing for the
    // refresh below to draw on.
    EXPECT_EQ(processor.BindGpsMonitorWnd(reinterpret_cast<HWND>(0x1234), 0, colors, RECT{0, 0, 10, 10}),
              HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_NE(processor.RefreshGpsMonitor(), S_OK);
    EXPECT_EQ(processor.ResetGps(), S_OK); // the receiver resets whether or not a window is bound
}

namespace {
// The number counterpart of SetSystemValue: same key, but the value goes in as its four raw bytes.
void SetSystemDword(const WCHAR* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\QMR\\Shell\\System", 0, nullptr, 0, 0, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}
} // namespace

// Each case sets up its own device and then checks the state before a reset, during the search and
// at the exact millisecond it ends. The satellite count is capped at 32, and a count of 0 never
// gives a fix.
TEST(Processor, a_gps_reset_searches_without_a_fix_until_the_acquire_time_has_passed) {
    struct Case {
        const char* name;
        int satellites; // -1: the device names none
        int acquireMs;  // -1: the device names none
        int fixSatellites;
        DWORD searchMs;
    };
    const Case cases[] = {
        {"defaults", -1, -1, 8, 30000},
        {"device values", 5, 2000, 5, 2000},
        {"too many satellites", 200, 100, 32, 100},
        {"no satellites: never a fix", 0, 100, 0, 100},
    };
    // The first search runs across the 32-bit tick wrap.
    ASSERT_TRUE(qmr::clock::UseVirtual(0xFFFFFFFFull - 50));
    // The virtual clock runs on from case to case. The first starts 50 ms short of the wrap and
    // searches for 30000 ms, so its end tick is smaller than its start tick.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmr::testing::TempDevice device;
        if (c.satellites >= 0)
            SetSystemDword(L"GpsSatellites", static_cast<DWORD>(c.satellites));
        if (c.acquireMs >= 0)
            SetSystemDword(L"GpsAcquireMs", static_cast<DWORD>(c.acquireMs));
        CHostProcessor processor;
        const int fix = c.fixSatellites > 0 ? 1 : 0;
        // A new processor that hasn't been reset reports its fix at once, without a search.
        EXPECT_EQ(processor.QueryState(CHostProcessor::kStateGpsFix), fix);
        EXPECT_EQ(processor.QueryState(CHostProcessor::kStateGpsSatellites), c.fixSatellites);

        // Clearing the log for each case makes the count of 1 below belong to this reset alone.
        qmr::debuglog::Clear();
        ASSERT_EQ(processor.ResetGps(), S_OK);
        EXPECT_EQ(qmr::debuglog::Count(L"[host] GPS receiver reset: searching, no fix"), 1u);
        EXPECT_EQ(processor.QueryState(CHostProcessor::kStateGpsFix), 0);
        EXPECT_EQ(processor.QueryState(CHostProcessor::kStateGpsSatellites), 0);
        qmr::clock::Advance(c.searchMs - 1);
        EXPECT_EQ(processor.QueryState(CHostProcessor::kStateGpsFix), 0);
        // A second reset starts the search again.
        ASSERT_EQ(processor.ResetGps(), S_OK);
        // By now 2 * searchMs - 2 has passed since the first reset, for example 3998 ms of a 2000
        // ms search. There is still no fix, which shows that the second reset moved the end.
        qmr::clock::Advance(c.searchMs - 1);
        EXPECT_EQ(processor.QueryState(CHostProcessor::kStateGpsFix), 0);
        qmr::clock::Advance(1);
        EXPECT_EQ(processor.QueryState(CHostProcessor::kStateGpsFix), fix);
        EXPECT_EQ(processor.QueryState(CHostProcessor::kStateGpsSatellites), c.fixSatellites);
        EXPECT_EQ(processor.Gps().Resets(), 2);
    }
    // A state number the processor doesn't know gives -1, which can't be mistaken for "no fix"
    // (0).
    EXPECT_EQ(CHostProcessor().QueryState(99), -1);
}
