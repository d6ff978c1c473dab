// Timers: window-less ids, firing only from the message loop, order on the virtual clock, window timers.
#include "qmr/clock.h"
#include "qmr/window.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Exercises SetTimer and KillTimer on a virtual clock, so that due times are exact. Start arms a
// window-less timer, Advance makes it due, and pumping the message loop runs its callback, which
// appends to g_fired. FiredIds reduces that record to ids in firing order. A window timer set
// without a callback arrives as WM_TIMER in TimerWindowProc and lands in g_windowTimers instead.
// Both vectors are globals shared by the tests, so SetUp has to empty them, and a test that
// switches to the real clock has to switch back.
struct Fired {
    HWND hwnd;
    UINT message;
    UINT_PTR id;
    DWORD threadId;
};

std::vector<Fired> g_fired;
std::vector<UINT_PTR> g_windowTimers;

// Stores the current thread's id with the call, so a test can check that the callback ran on the
// thread that pumps.
void CALLBACK RecordTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
    g_fired.push_back({hwnd, message, id, GetCurrentThreadId()});
}

// Kills itself on the first call, as the pages' one-shot timers do.
void CALLBACK OneShotTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
    // SetTimer makes a repeating timer, so without this kill the callback would run again after
    // each period. The hwnd is null for a window-less timer, as KillTimer expects for one.
    KillTimer(hwnd, id);
    g_fired.push_back({hwnd, message, id, GetCurrentThreadId()});
}

LRESULT CALLBACK TimerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // For WM_TIMER the wParam is the timer id. A timer with its own callback does not come through
    // here.
    if (message == WM_TIMER)
        g_windowTimers.push_back(wParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::vector<UINT_PTR> FiredIds() {
    std::vector<UINT_PTR> ids;
    for (const auto& fired : g_fired)
        ids.push_back(fired.id);
    return ids;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qmr::clock::UseVirtual();
        // Pump before clearing: a callback that still runs here writes into the vectors, and the
        // next two lines throw that away.
        qmr::PumpMessages();
        g_fired.clear();
        g_windowTimers.clear();
    }
    void TearDown() override {
        // Some ids were already killed by the test or by OneShotTimer. KillTimer then just fails,
        // and the result is not looked at.
        for (UINT_PTR id : m_timers)
            KillTimer(nullptr, id);
        if (m_window != nullptr)
            DestroyWindow(m_window);
    }
    // Later calls must use the returned id, because the 1000 asked for here is ignored when there
    // is no window.
    UINT_PTR Start(UINT elapse, TIMERPROC proc = RecordTimer) {
        UINT_PTR id = SetTimer(nullptr, 1000, elapse, proc);
        m_timers.push_back(id);
        return id;
    }
    HWND Window() {
        WNDCLASSW cls{};
        cls.lpfnWndProc = TimerWindowProc;
        cls.lpszClassName = L"QmrTimerWindow";
        RegisterClassW(&cls);
        m_window =
            CreateWindowExW(0, L"QmrTimerWindow", L"", 0, 0, 0, 800, 480, nullptr, nullptr, nullptr, nullptr);
        return m_window;
    }
    std::vector<UINT_PTR> m_timers;
    HWND m_window = nullptr;
};

TEST_F(TimerTest, window_less_timers_get_fresh_ids_and_run_only_from_the_message_loop) {
    UINT_PTR first = Start(3000);
    UINT_PTR second = Start(3000);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second); // the requested id 1000 is ignored for both

    qmr::clock::Advance(5000);
    EXPECT_TRUE(g_fired.empty()); // nothing fires until the thread pumps
    EXPECT_EQ(qmr::PumpMessages(), 2);
    ASSERT_EQ(g_fired.size(), 2u);
    EXPECT_EQ(FiredIds(), (std::vector<UINT_PTR>{first, second}));
    EXPECT_EQ(g_fired[0].hwnd, nullptr);
    EXPECT_EQ(g_fired[0].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(g_fired[0].threadId, GetCurrentThreadId());
}

TEST_F(TimerTest, kill_timer_stops_a_pending_timer_and_refuses_an_unknown_one) {
    UINT_PTR kept = Start(1000);
    UINT_PTR killed = Start(1000);
    // Killed before it is due, so the pump at 1000 ms finds just the other timer.
    ASSERT_TRUE(KillTimer(nullptr, killed));
    qmr::clock::Advance(1000);
    qmr::PumpMessages();
    EXPECT_EQ(FiredIds(), (std::vector<UINT_PTR>{kept}));
    // A marker value, so the check below proves that the failing call itself set the last error.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(KillTimer(nullptr, killed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(TimerTest, due_timers_fire_in_due_time_order_with_ties_in_creation_order) {
    // Created out of due order on purpose. Advancing to 300 covers 100, 200, 200 and 300, and b
    // precedes d because it was created first. The timer for 301 misses by one millisecond.
    UINT_PTR c = Start(300);
    UINT_PTR a = Start(100);
    UINT_PTR b = Start(200);
    UINT_PTR d = Start(200);
    UINT_PTR late = Start(301);
    qmr::clock::Advance(300);
    qmr::PumpMessages();
    EXPECT_EQ(FiredIds(), (std::vector<UINT_PTR>{a, b, d, c}));
    g_fired.clear();
    qmr::clock::Advance(1);
    qmr::PumpMessages();
    EXPECT_EQ(FiredIds(), (std::vector<UINT_PTR>{late}));
}

TEST_F(TimerTest, a_periodic_timer_fires_once_per_pump_however_many_periods_passed_and_restarts_its_period) {
    UINT_PTR id = Start(400);
    // Three periods have passed (400, 800, 1200), yet there is one firing, at 1300. The next is
    // due at 1300 + 400 = 1700, so 399 ms more is too early and the last millisecond reaches it.
    qmr::clock::Advance(1300);
    qmr::PumpMessages();
    EXPECT_EQ(g_fired.size(), 1u);
    qmr::PumpMessages();
    EXPECT_EQ(g_fired.size(), 1u); // the next period is counted from the firing
    qmr::clock::Advance(399);
    qmr::PumpMessages();
    EXPECT_EQ(g_fired.size(), 1u);
    qmr::clock::Advance(1);
    qmr::PumpMessages();
    EXPECT_EQ(FiredIds(), (std::vector<UINT_PTR>{id, id}));
}

TEST_F(TimerTest, a_procedure_may_kill_its_own_timer_and_a_restarted_timer_counts_from_the_restart) {
    UINT_PTR shot = Start(1000, OneShotTimer);
    qmr::clock::Advance(600);
    // The first timer would be due at 1000. Its replacement starts at 600 and is due at 1600, so
    // the pump at 1200 fires nothing and the one at 1600 does.
    KillTimer(nullptr, shot);
    shot = Start(1000, OneShotTimer); // a pending timer replaced by a new one, as the zone timer is
    qmr::clock::Advance(600);
    qmr::PumpMessages();
    EXPECT_TRUE(g_fired.empty());
    qmr::clock::Advance(400);
    qmr::PumpMessages();
    qmr::clock::Advance(5000);
    qmr::PumpMessages();
    EXPECT_EQ(FiredIds(), (std::vector<UINT_PTR>{shot}));
}

TEST_F(TimerTest, window_timers_reach_the_window_procedure_or_their_own_procedure_and_die_with_the_window) {
    HWND hwnd = Window();
    ASSERT_EQ(SetTimer(hwnd, 10000, 3000, nullptr), 10000u);
    ASSERT_EQ(SetTimer(hwnd, 7, 3000, RecordTimer), 7u);
    qmr::clock::Advance(2000);
    // Timer 10000 was due at 3000 and is now due at 5000, while timer 7 keeps its 3000.
    ASSERT_EQ(SetTimer(hwnd, 10000, 3000, nullptr), 10000u); // same id: replaced, the period starts again
    qmr::clock::Advance(1000);
    qmr::PumpMessages();
    EXPECT_TRUE(g_windowTimers.empty());
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].hwnd, hwnd);
    EXPECT_EQ(g_fired[0].id, 7u);
    qmr::clock::Advance(2000);
    qmr::PumpMessages();
    EXPECT_EQ(g_windowTimers, (std::vector<UINT_PTR>{10000}));

    SetLastError(0xdeadbeef);
    // Zero is also the failure result of SetTimer, so it cannot serve as the id of a window timer.
    EXPECT_EQ(SetTimer(hwnd, 0, 100, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    DestroyWindow(hwnd);
    // Keeps TearDown from destroying the same handle again.
    m_window = nullptr;
    qmr::clock::Advance(10000);
    EXPECT_EQ(qmr::PumpMessages(), 0);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetTimer(hwnd, 1, 100, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(TimerTest, a_window_of_another_thread_cannot_get_a_timer_and_a_forged_timer_message_calls_nothing) {
    HWND hwnd = Window();
    std::thread other([&] {
        // The last error is kept per thread, so it must be set and read inside this thread.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(SetTimer(hwnd, 5, 100, nullptr), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    });
    other.join();

    // A WM_TIMER message carries the callback address in lParam. No timer 99 was set, so
    // dispatching must not call the address.
    MSG forged{nullptr, WM_TIMER, 99, reinterpret_cast<LPARAM>(&RecordTimer), 0, {0, 0}};
    DispatchMessageW(&forged);
    EXPECT_TRUE(g_fired.empty());
}

TEST_F(TimerTest, get_message_wakes_when_another_thread_advances_the_virtual_clock) {
    UINT_PTR id = Start(500);
    std::thread advancer([] {
        // Gives the test thread time to block in GetMessageW, so that the advance has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        qmr::clock::Advance(500);
    });
    MSG msg{};
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    advancer.join();
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, id);
    // GetMessageW only fetches the message; the callback runs when it is dispatched.
    DispatchMessageW(&msg);
    EXPECT_EQ(FiredIds(), (std::vector<UINT_PTR>{id}));
}

TEST_F(TimerTest, on_the_real_clock_get_message_waits_for_the_next_due_timer) {
    qmr::clock::UseReal();
    DWORD before = GetTickCount();
    UINT_PTR id = Start(15);
    MSG msg{};
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, id);
    EXPECT_GE(GetTickCount() - before, 15u);
    qmr::clock::UseVirtual();
}

} // namespace

namespace {

TEST_F(TimerTest, run_for_fires_every_period_in_the_span_in_time_order) {
    UINT_PTR a = Start(300);
    UINT_PTR b = Start(500);
    ASSERT_GE(qmr::RunFor(1500), 8);
    // Both are due at 1500. The older timer a goes first, although b was last re-armed earlier, at
    // 1000 against 1200.
    EXPECT_EQ(FiredIds(),
              (std::vector<UINT_PTR>{a, b, a, a, b, a, a, b})); // 300 500 600 900 1000 1200 1500 1500

    g_fired.clear();
    KillTimer(nullptr, b);
    // Set at 1500 and due at 2500: running 999 ms stops at 2499, and one more millisecond fires
    // it.
    UINT_PTR shot = Start(1000, OneShotTimer);
    qmr::RunFor(999);
    EXPECT_EQ(FiredIds(), (std::vector<UINT_PTR>{a, a, a})); // 1800 2100 2400
    qmr::RunFor(1);
    EXPECT_EQ(FiredIds().back(), shot);

    qmr::clock::UseReal();
    // RunFor steps virtual time, so on the real clock it answers -1.
    EXPECT_EQ(qmr::RunFor(10), -1);
    qmr::clock::UseVirtual();
}

} // namespace
