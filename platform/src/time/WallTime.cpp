// Tick count and wall time on the platform clock; setting the time moves an offset of this process only.
#include "sysinfoapi.h"

#include "errhandlingapi.h"
#include "qmr/clock.h"

#include <ctime>
#include <mutex>

namespace {

// Keeps wall time as a base reading of the host clock plus the platform clock's progress since
// then, plus an offset that the set calls change. Times are handled as milliseconds since
// 1601-01-01 UTC; ToMs and FromMs convert them to and from calendar fields, and FILETIME values
// are the same count times 10000. The shared WallState is created on first use, and the clock
// calls lock its mutex before reading or changing it. Because progress comes from qmr::clock, a
// virtual clock moves the wall time as well.
constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kDays1601To1970 = 134774;
constexpr int64_t kMaxMs = (INT64_MAX / 10000); // the largest FILETIME, in milliseconds

struct WallState {
    std::mutex mutex;
    int64_t baseWallMs = 0; // milliseconds since 1601-01-01 UTC when baseTick was read
    uint64_t baseTick = 0;
    int64_t systemOffsetMs = 0;
    int64_t localBiasMs = 0; // local minus UTC, from the host's zone at start
};

WallState& TheWall() {
    static WallState* wall = [] {
        auto* state = new WallState; // never destroyed: threads may read the time during exit
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        state->baseTick = qmr::clock::Now();
        // Shifts the host's 1970 epoch to 1601: a tv_sec of 0 becomes 11644473600000 ms.
        state->baseWallMs =
            (static_cast<int64_t>(now.tv_sec) + kDays1601To1970 * 86400) * 1000 + now.tv_nsec / 1000000;
        tm local{};
        time_t seconds = now.tv_sec;
        localtime_r(&seconds, &local);
        state->localBiasMs = static_cast<int64_t>(local.tm_gmtoff) * 1000;
        return state;
    }();
    return *wall;
}

// The caller holds wall.mutex, since the offset may be changed by another thread.
int64_t SystemMs(const WallState& wall) {
    return wall.baseWallMs + static_cast<int64_t>(qmr::clock::Now() - wall.baseTick) + wall.systemOffsetMs;
}

// 2000 is a leap year, 1900 is not.
bool IsLeap(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int64_t year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month arithmetic regular.
    y -= m <= 2;
    // An era is 400 years, or 146097 days; the adjustment for negative years makes the division
    // round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March as 0. For 2000-03-01 the era is 5 and both yoe and doy
    // are 0, so the result is 5 * 146097 - 719468 = 11017.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same eras and years that start in March.
void CivilFromDays(int64_t z, int64_t* year, unsigned* month, unsigned* day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this
    // gives (146096 - 100 + 4 - 1) / 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int64_t>(yoe) + era * 400 + (*month <= 2);
}

// Checks each field used, including the day against the month's length; wDayOfWeek is ignored. The
// year limit also keeps the result small enough to be multiplied by 10000 within 64 bits.
bool ToMs(const SYSTEMTIME* st, int64_t* ms) {
    if (st == nullptr || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 ||
        st->wDay < 1 || st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
        st->wSecond > 59 || st->wMilliseconds > 999)
        return false;
    int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kDays1601To1970;
    *ms = days * kMsPerDay + ((st->wHour * 60 + st->wMinute) * 60 + st->wSecond) * 1000LL + st->wMilliseconds;
    return true;
}

bool FromMs(int64_t ms, SYSTEMTIME* st) {
    if (ms < 0 || ms > kMaxMs)
        return false;
    int64_t days = ms / kMsPerDay;
    int64_t rest = ms % kMsPerDay;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days - kDays1601To1970, &year, &month, &day);
    // kMaxMs itself falls in the year 30828, so the range check above does not cover this limit.
    // The structure has not been written yet.
    if (year > 30827)
        return false;
    st->wYear = static_cast<WORD>(year);
    st->wMonth = static_cast<WORD>(month);
    st->wDay = static_cast<WORD>(day);
    st->wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    st->wHour = static_cast<WORD>(rest / 3600000);
    st->wMinute = static_cast<WORD>(rest / 60000 % 60);
    st->wSecond = static_cast<WORD>(rest / 1000 % 60);
    st->wMilliseconds = static_cast<WORD>(rest % 1000);
    return true;
}

} // namespace

extern "C" DWORD WINAPI GetTickCount(void) {
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(qmr::clock::Now());
}

extern "C" void WINAPI GetSystemTime(LPSYSTEMTIME time) {
    if (time == nullptr)
        return;
    WallState& wall = TheWall();
    std::lock_guard<std::mutex> lock(wall.mutex);
    FromMs(SystemMs(wall), time);
}

extern "C" void WINAPI GetLocalTime(LPSYSTEMTIME time) {
    if (time == nullptr)
        return;
    WallState& wall = TheWall();
    std::lock_guard<std::mutex> lock(wall.mutex);
    // The bias was read once, when the wall state was created, so a later change of the host's
    // zone has no effect.
    FromMs(SystemMs(wall) + wall.localBiasMs, time);
}

extern "C" BOOL WINAPI SetSystemTime(const SYSTEMTIME* time) {
    int64_t target = 0;
    if (!ToMs(time, &target)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WallState& wall = TheWall();
    std::lock_guard<std::mutex> lock(wall.mutex);
    // SystemMs already includes the old offset, so adding the difference makes the clock read the
    // target. With an offset of 2000, a reading of 10000 and a target of 15000, the offset becomes
    // 7000.
    wall.systemOffsetMs += target - SystemMs(wall);
    return TRUE;
}

extern "C" BOOL WINAPI SetLocalTime(const SYSTEMTIME* time) {
    int64_t target = 0;
    if (!ToMs(time, &target)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WallState& wall = TheWall();
    std::lock_guard<std::mutex> lock(wall.mutex);
    // The target is local time, so the bias comes off first: with a bias of one hour, 12:00 sets
    // the system clock to 11:00.
    wall.systemOffsetMs += target - wall.localBiasMs - SystemMs(wall);
    return TRUE;
}

extern "C" void WINAPI GetSystemTimeAsFileTime(LPFILETIME time) {
    if (time == nullptr)
        return;
    WallState& wall = TheWall();
    std::lock_guard<std::mutex> lock(wall.mutex);
    uint64_t units = static_cast<uint64_t>(SystemMs(wall)) * 10000;
    time->dwLowDateTime = static_cast<DWORD>(units);
    time->dwHighDateTime = static_cast<DWORD>(units >> 32);
}

extern "C" BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
    int64_t ms = 0;
    if (fileTime == nullptr || !ToMs(systemTime, &ms)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t units = static_cast<uint64_t>(ms) * 10000;
    fileTime->dwLowDateTime = static_cast<DWORD>(units);
    fileTime->dwHighDateTime = static_cast<DWORD>(units >> 32);
    return TRUE;
}

extern "C" BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
    if (fileTime == nullptr || systemTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t units = (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // The first test keeps the value within the signed range; the division then drops what is
    // below a millisecond, so 15000 units become 1 ms.
    if (units > static_cast<uint64_t>(INT64_MAX) ||
        !FromMs(static_cast<int64_t>(units / 10000), systemTime)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
