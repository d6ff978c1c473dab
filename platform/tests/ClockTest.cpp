// The platform clock: tick count, the virtual clock, Sleep, and the process's wall time.
#include "qmr/clock.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Drives the platform clock in its virtual mode and checks that the tick count, Sleep and the wall
// time all follow one shared reading. That reading is process-wide and outlives a test, so tests
// that depend on it call UseVirtual first and, for elapsed time, compare with a reading of their
// own. The wall-time tests set a time, move on with Advance and read it back. Make builds their
// inputs with a wDayOfWeek outside 0 to 6, so a call that succeeds cannot have relied on that
// field.
SYSTEMTIME Make(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0) {
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    st.wMilliseconds = ms;
    st.wDayOfWeek = 0xbeef;
    return st;
}

TEST(Clock, the_tick_count_follows_the_virtual_clock_and_wraps_at_32_bits) {
    qmr::clock::UseVirtual();
    DWORD before = GetTickCount();
    ASSERT_TRUE(qmr::clock::Advance(3500));
    EXPECT_EQ(GetTickCount() - before, 3500u);

    // Adding the present reading keeps the target ahead of the clock, which refuses to be set
    // back.
    ASSERT_TRUE(qmr::clock::UseVirtual(0xFFFFFF00ull + qmr::clock::Now()));
    uint64_t now = qmr::clock::Now();
    DWORD start = GetTickCount();
    qmr::clock::Advance(0x200);
    // The cast keeps the difference at 32 bits: a start of 0xFFFFFF80 and an end of 0x180 still
    // give 0x200.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - start), 0x200u); // unsigned differences survive the wrap
    EXPECT_EQ(qmr::clock::Now(), now + 0x200);
    EXPECT_FALSE(qmr::clock::UseVirtual(0)); // the clock never goes back
}

TEST(Clock, the_real_clock_refuses_advance_and_continues_from_the_virtual_reading) {
    qmr::clock::UseVirtual();
    qmr::clock::Advance(60000);
    uint64_t virtualNow = qmr::clock::Now();
    qmr::clock::UseReal();
    EXPECT_FALSE(qmr::clock::IsVirtual());
    EXPECT_FALSE(qmr::clock::Advance(10));
    // Not an exact match, because real time may pass between UseReal and this reading.
    EXPECT_GE(qmr::clock::Now(), virtualNow);
    // The mode is shared by the process, so the clock is left virtual for the next test.
    qmr::clock::UseVirtual();
}

TEST(Clock, sleep_on_the_virtual_clock_moves_it_without_waiting) {
    qmr::clock::UseVirtual();
    uint64_t before = qmr::clock::Now();
    // The steady clock is independent of the platform clock, so it shows the real wait: 100000 ms
    // are asked for and less than 5 seconds may pass.
    auto realStart = std::chrono::steady_clock::now();
    Sleep(100000);
    EXPECT_EQ(qmr::clock::Now(), before + 100000);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(5));
}

TEST(WallTime, set_local_time_is_read_back_and_moves_on_with_the_virtual_clock) {
    qmr::clock::UseVirtual();
    SYSTEMTIME set = Make(2024, 2, 29, 23, 59, 30, 0);
    SetLastError(0xdeadbeef);
    ASSERT_TRUE(SetLocalTime(&set));
    SYSTEMTIME got{};
    GetLocalTime(&got);
    EXPECT_EQ(got.wYear, 2024);
    EXPECT_EQ(got.wMonth, 2);
    EXPECT_EQ(got.wDay, 29);
    // Days count from Sunday as 0. The value is worked out from the date, since Make supplied
    // 0xbeef.
    EXPECT_EQ(got.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(got.wHour, 23);
    EXPECT_EQ(got.wMinute, 59);
    EXPECT_EQ(got.wSecond, 30);

    // 31 seconds after 23:59:30 is 00:00:01 on the next day, which after 29 February is 1 March.
    qmr::clock::Advance(31000);
    GetLocalTime(&got);
    EXPECT_EQ(got.wMonth, 3);
    EXPECT_EQ(got.wDay, 1);
    EXPECT_EQ(got.wHour, 0);
    EXPECT_EQ(got.wMinute, 0);
    EXPECT_EQ(got.wSecond, 1);
}

TEST(WallTime, set_system_time_keeps_the_local_offset) {
    qmr::clock::UseVirtual();
    SYSTEMTIME local{};
    SYSTEMTIME system{};
    GetLocalTime(&local);
    GetSystemTime(&system);
    FILETIME lf{}, sf{};
    SystemTimeToFileTime(&local, &lf);
    SystemTimeToFileTime(&system, &sf);
    // Joins the two 32-bit halves and makes the result signed, because local time can be behind
    // system time and the difference then is negative.
    auto units = [](const FILETIME& f) {
        return static_cast<int64_t>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
    };
    int64_t bias = units(lf) - units(sf);

    SYSTEMTIME set = Make(2030, 6, 15, 12, 0, 0);
    ASSERT_TRUE(SetSystemTime(&set));
    GetSystemTime(&system);
    EXPECT_EQ(system.wYear, 2030);
    EXPECT_EQ(system.wHour, 12);
    GetLocalTime(&local);
    SystemTimeToFileTime(&local, &lf);
    SystemTimeToFileTime(&system, &sf);
    // Exact equality works because the virtual clock stands still between the two readings. The
    // offset must also stay the same although the date has moved to June 2030.
    EXPECT_EQ(units(lf) - units(sf), bias);
}

TEST(WallTime, impossible_times_are_refused_and_change_nothing) {
    qmr::clock::UseVirtual();
    // Each entry breaks one limit, such as 29 February in a common year, hour 24 or millisecond
    // 1000. The last is the day before file times begin.
    const SYSTEMTIME bad[] = {
        Make(2023, 2, 29, 0, 0, 0), Make(2024, 13, 1, 0, 0, 0),      Make(2024, 0, 1, 0, 0, 0),
        Make(2024, 4, 31, 0, 0, 0), Make(2024, 1, 1, 24, 0, 0),      Make(2024, 1, 1, 0, 60, 0),
        Make(2024, 1, 1, 0, 0, 60), Make(2024, 1, 1, 0, 0, 0, 1000), Make(1600, 12, 31, 0, 0, 0),
    };
    // A known time is set first, so the reading after the loop can show that no refused call
    // changed it.
    SYSTEMTIME good = Make(2025, 1, 1, 8, 0, 0);
    ASSERT_TRUE(SetLocalTime(&good));
    for (const auto& st : bad) {
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SetLocalTime(&st)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        FILETIME ft{0xdeadbeef, 0xdeadbeef};
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
    }
    EXPECT_FALSE(SetLocalTime(nullptr));
    SYSTEMTIME got{};
    GetLocalTime(&got);
    EXPECT_EQ(got.wYear, 2025);
    EXPECT_EQ(got.wHour, 8);
}

TEST(WallTime, file_times_count_100_nanosecond_units_from_1601) {
    // The 1970 row is 116444736000000000 units for the whole days plus 1.5 seconds, which is
    // 15000000 units.
    struct Case {
        SYSTEMTIME st;
        uint64_t units;
    } cases[] = {
        {Make(1601, 1, 1, 0, 0, 0), 0},
        {Make(2000, 1, 1, 0, 0, 0), 125911584000000000ull},
        {Make(1970, 1, 1, 0, 0, 1, 500), 116444736015000000ull},
    };
    for (const auto& c : cases) {
        // Both halves start non-zero, so the expected 0 for 1601 has to be written by the call.
        FILETIME ft{0xdeadbeef, 0xdeadbeef};
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
        EXPECT_EQ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, c.units);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wSecond, c.st.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
    }
    // File times with the top bit set are out of range for the conversion.
    FILETIME huge{0xFFFFFFFF, 0xFFFFFFFF};
    SYSTEMTIME out{};
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FileTimeToSystemTime(&huge, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
