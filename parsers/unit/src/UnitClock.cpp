// The unit's clock, kept as an offset from the platform's UTC time so that it runs with the platform clock
// (the virtual clock in tests) and survives a new process.
#include "UnitClock.h"

namespace qmr::unit {
namespace {

constexpr int64_t kMsPerMinute = 60 * 1000;

// The zones the date and time page knows, by the index it sends: minutes east of UTC.
constexpr int kZoneMinutes[] = {
    -720, -660, -600, -540, -480, -420, -360, -300, -270, -240, -210, -180, -120, -60, 0,   60,  120,
    180,  240,  270,  300,  330,  345,  360,  390,  420,  480,  540,  570,  600,  660, 720, 780,
};
constexpr int64_t kZoneCount = static_cast<int64_t>(sizeof kZoneMinutes / sizeof kZoneMinutes[0]);

int ZoneMinutesOf(const UnitState& state) {
    int minutes = 0;
    return ZoneIndexOffset(state.Int("time.zone"), &minutes) ? minutes : 0;
}

int64_t PlatformUtcMs() {
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    const uint64_t units = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<int64_t>(units / 10000);
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

bool ZoneIndexOffset(int64_t index, int* minutes) {
    if (index < 0 || index >= kZoneCount)
        return false;
    *minutes = kZoneMinutes[index];
    return true;
}

int64_t ZoneIndexOfOffset(int minutes) {
    for (int64_t i = 0; i < kZoneCount; ++i)
        if (kZoneMinutes[i] == minutes)
            return i;
    return -1;
}

bool SystemTimeFromMs(int64_t ms, SYSTEMTIME* time) {
    if (ms < 0)
        return false;
    const uint64_t units = static_cast<uint64_t>(ms) * 10000;
    FILETIME ft = {static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
    return FileTimeToSystemTime(&ft, time) != FALSE;
}

bool MsFromSystemTime(const SYSTEMTIME& time, int64_t* ms) {
    FILETIME ft = {};
    if (!SystemTimeToFileTime(&time, &ft))
        return false;
    *ms = static_cast<int64_t>(((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000);
    return true;
}

int64_t UnitUtcMs(const UnitState& state) {
    return PlatformUtcMs() + state.Int("time.clock_offset_ms");
}

int64_t UnitLocalMs(const UnitState& state) {
    return UnitUtcMs(state) + ZoneMinutesOf(state) * kMsPerMinute;
}

bool SetUnitLocalTime(UnitState& state, int year, int month, int day, int hour, int minute) {
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59)
        return false;
    SYSTEMTIME wanted = {};
    wanted.wYear = static_cast<WORD>(year);
    wanted.wMonth = static_cast<WORD>(month);
    wanted.wDay = static_cast<WORD>(day > DaysInMonth(year, month) ? DaysInMonth(year, month) : day);
    wanted.wHour = static_cast<WORD>(hour);
    wanted.wMinute = static_cast<WORD>(minute);
    int64_t wantedMs = 0;
    if (!MsFromSystemTime(wanted, &wantedMs))
        return false;
    const int64_t localMs = UnitLocalMs(state);
    if (localMs - localMs % kMsPerMinute == wantedMs)
        return true; // already showing that minute: its seconds run on
    state.SetInt("time.clock_offset_ms", state.Int("time.clock_offset_ms") + (wantedMs - localMs));
    return true;
}

} // namespace qmr::unit
