// Threads and synchronisation: thread handles and exit codes, waits with time-outs, events, critical
// sections and interlocked operations.
#include "afx.h"
#include "qmr/threads.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Checks the Win32 thread, wait, event, critical section and interlocked calls, then the
// CWinThread workers built on threads. The thread procedures are tiny and steered from the test:
// an event holds a worker in place while its running state is examined, and atomics report back
// what it did. These arguments live on the test's stack, so a test waits for its thread before it
// returns. Waits for another thread mostly have a limit of two seconds, so a fault shows as a
// failure and not as a hang.
struct WorkerArgs {
    HANDLE go = nullptr;
    std::atomic<DWORD> seenThreadId{0};
    std::atomic<bool> ran{false};
};

// Records its id and that it ran before it blocks, then stays alive until the test sets the event.
// The value 42 becomes the thread's exit code.
DWORD WINAPI WaitForGoThenReturn42(LPVOID parameter) {
    auto* args = static_cast<WorkerArgs*>(parameter);
    args->seenThreadId = GetCurrentThreadId();
    args->ran = true;
    WaitForSingleObject(args->go, INFINITE);
    return 42;
}

// Ends at once, for tests that need a finished thread or only a valid procedure. Its 7 differs
// from the 0 that a test passes to TerminateThread.
DWORD WINAPI ReturnSeven(LPVOID) {
    return 7;
}

TEST(Thread, a_thread_handle_is_signalled_when_the_thread_returns_and_keeps_its_exit_code) {
    WorkerArgs args;
    args.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(args.go, nullptr);
    DWORD id = 0xdeadbeef;
    HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn42, &args, 0, &id);
    ASSERT_NE(thread, nullptr);

    // The event is still unset, so the thread cannot have ended, and both the exit code and the
    // zero-length wait must say so.
    DWORD code = 0xdeadbeef;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    ASSERT_TRUE(SetEvent(args.go));
    EXPECT_EQ(WaitForSingleObject(thread, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    // Read after the thread has ended. The id seen inside the thread has to match the one
    // CreateThread gave out.
    EXPECT_EQ(args.seenThreadId.load(), id);
    EXPECT_NE(id, GetCurrentThreadId());
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_OBJECT_0)); // stays signalled

    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(CloseHandle(args.go));
    // The last error is preset to junk, so the code checked afterwards must come from the wait on
    // the closed handle.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Thread, a_suspended_thread_starts_only_when_resumed) {
    WorkerArgs args;
    // Created already set, so the thread would run straight through if it started. That makes the
    // suspension the only thing that can hold it back.
    args.go = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenReturn42, &args, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 30), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(args.ran);
    // Returns the suspend count from before the call: 1 means that this call lets the thread run.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(args.ran);
    CloseHandle(thread);
    CloseHandle(args.go);
}

// A refused call must leave the running thread able to finish normally, which it does once the
// event is set. On an ended thread the call succeeds, but the exit code stays 7.
TEST(Thread, terminate_thread_refuses_a_running_thread_and_leaves_an_ended_one_as_it_was) {
    WorkerArgs args;
    args.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE running = CreateThread(nullptr, 0, WaitForGoThenReturn42, &args, 0, nullptr);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(TerminateThread(running, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    SetEvent(args.go);
    ASSERT_EQ(WaitForSingleObject(running, 2000), static_cast<DWORD>(WAIT_OBJECT_0));

    HANDLE ended = CreateThread(nullptr, 0, ReturnSeven, nullptr, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(ended, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(TerminateThread(ended, 0));
    DWORD code = 0;
    GetExitCodeThread(ended, &code);
    EXPECT_EQ(code, 7u);
    for (HANDLE h : {running, ended, args.go})
        CloseHandle(h);
}

TEST(Thread, creation_fails_as_often_as_a_test_asks_and_then_works_again) {
    // The next two creations fail and use up the count, so the third one has to succeed.
    qmr::FailThreadCreations(2);
    for (int i = 0; i < 2; ++i) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(CreateThread(nullptr, 0, ReturnSeven, nullptr, 0, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    }
    HANDLE thread = CreateThread(nullptr, 0, ReturnSeven, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(thread);
}

// The thread is created suspended so that it cannot end while its priority is being changed.
// Refused levels, just outside the range at -1 and 8 and far outside at 251, give
// ERROR_INVALID_PARAMETER.
TEST(Thread, priorities_use_the_unit_levels_and_are_kept) {
    HANDLE thread = CreateThread(nullptr, 0, ReturnSeven, nullptr, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    EXPECT_EQ(THREAD_PRIORITY_NORMAL, 3);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_LOWEST);
    for (int bad : {-1, 8, 251}) {
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SetThreadPriority(thread, bad)) << bad;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
    // Puts the level back, because later tests may run on this same thread.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    // A suspended thread never ends, so it has to be resumed before the wait.
    ResumeThread(thread);
    WaitForSingleObject(thread, 2000);
    CloseHandle(thread);
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Hands the window back through the parameter and returns without destroying it, leaving that to
// the end of the thread.
DWORD WINAPI MakeWindowAndReturn(LPVOID parameter) {
    *static_cast<HWND*>(parameter) =
        CreateWindowExW(0, L"QmrThreadWindow", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    return 0;
}

// Order matters here: the window must be gone before the handle is signalled, since IsWindow is
// asked right after the wait. The check for a non-null handle proves that there was a window at
// all.
TEST(Thread, the_windows_of_a_thread_are_gone_once_its_handle_is_signalled) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = PlainProc;
    cls.lpszClassName = L"QmrThreadWindow";
    RegisterClassW(&cls);
    HWND hwnd = nullptr;
    HANDLE thread = CreateThread(nullptr, 0, MakeWindowAndReturn, &hwnd, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_NE(hwnd, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    CloseHandle(thread);
}

TEST(Wait, a_wait_on_an_unsignalled_event_times_out_after_about_the_time_asked) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 40), static_cast<DWORD>(WAIT_TIMEOUT));
    auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound is strict, as a wait may not end early. The upper one is generous to allow
    // for a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(40));
    EXPECT_LT(waited, std::chrono::seconds(2));
    CloseHandle(event);
}

TEST(Wait, bad_arguments_fail_the_wait) {
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    // One entry more than the limit, all holding the same valid event, so the oversized count is
    // refused for its number and not for a bad handle.
    HANDLE handles[MAXIMUM_WAIT_OBJECTS + 1];
    for (auto& h : handles)
        h = event;
    struct Case {
        DWORD count;
        const HANDLE* list;
        BOOL all;
        DWORD error;
    } cases[] = {
        {0, handles, FALSE, ERROR_INVALID_PARAMETER},
        {MAXIMUM_WAIT_OBJECTS + 1, handles, FALSE, ERROR_INVALID_PARAMETER},
        {1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
        {2, handles, TRUE, ERROR_INVALID_PARAMETER}, // the same object twice in a wait for all
    };
    for (const auto& c : cases) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.list, c.all, 0), WAIT_FAILED) << c.count;
        EXPECT_EQ(GetLastError(), c.error);
    }
    SetLastError(0xdeadbeef);
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7777), 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The same handle twice is accepted when waiting for any one object, unlike the last row
    // above. The event is set, so the first index is returned.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(event);
}

TEST(Event, auto_reset_lets_one_wait_through_and_manual_reset_stays_signalled_until_reset) {
    // Both kinds let the first wait through. That wait resets an automatic event, so a second one
    // times out, whereas a manual event stays set until ResetEvent.
    struct Case {
        BOOL manual;
        DWORD secondWait;
    } cases[] = {{FALSE, WAIT_TIMEOUT}, {TRUE, WAIT_OBJECT_0}};
    for (const auto& c : cases) {
        HANDLE event = CreateEventW(nullptr, c.manual, FALSE, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        ASSERT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait) << c.manual;
        ASSERT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        CloseHandle(event);
    }
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetEvent(reinterpret_cast<HANDLE>(0x7777)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0xdeadbeef);
    // Named events are refused with null and an error of their own.
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, L"Shared"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST(Event, a_set_from_another_thread_ends_a_wait_and_wait_any_names_the_first_signalled) {
    HANDLE events[3] = {CreateEventW(nullptr, FALSE, FALSE, nullptr),
                        CreateEventW(nullptr, FALSE, FALSE, nullptr),
                        CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetEvent(events[2]);
    });
    // Returns the index of the event that was set, here 2, and resets it because it is automatic.
    // That is why the wait for all three below lacks this one.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 2000), static_cast<DWORD>(WAIT_OBJECT_0 + 2));
    setter.join();

    SetEvent(events[0]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 30), static_cast<DWORD>(WAIT_TIMEOUT));
    // A wait for all that timed out took nothing: both are still set.
    SetEvent(events[2]);
    // The third event completes the set, so the wait succeeds at once and resets all three. The
    // next wait for any of them finds nothing.
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    for (HANDLE h : events)
        CloseHandle(h);
}

TEST(CriticalSection, is_recursive_for_its_owner_and_excludes_other_threads_until_fully_left) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section)); // the owner enters again
    // Tries from a separate thread, because the owner could enter again at any time. If it gets
    // in, it leaves again, so the section is free afterwards. The join makes the result ready to
    // read.
    auto otherTry = [&] {
        BOOL got = FALSE;
        std::thread other([&] {
            got = TryEnterCriticalSection(&section);
            if (got)
                LeaveCriticalSection(&section);
        });
        other.join();
        return got;
    };
    EXPECT_FALSE(otherTry());
    LeaveCriticalSection(&section);
    EXPECT_FALSE(otherTry()); // still held once
    LeaveCriticalSection(&section);
    EXPECT_TRUE(otherTry());
    DeleteCriticalSection(&section);
}

// The total is a plain variable, so the section alone protects it. Updates that overlapped would
// be lost and leave less than 4 × 20000 = 80000.
TEST(CriticalSection, serialises_updates_from_several_threads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    long total = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                EnterCriticalSection(&section);
                total = total + 1;
                LeaveCriticalSection(&section);
            }
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(total, 80000);
    DeleteCriticalSection(&section);
}

// Increment and decrement return the new value, whereas the exchange calls return the old one. The
// value goes 5, 6, 5, 9, 12, and then 1 once the comparison matches.
TEST(Interlocked, operations_return_the_values_the_unit_documents) {
    LONG volatile value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(value, 12);
    // The new value comes before the one compared with: 12 is not 7, so 1 is not stored.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 12); // no match: unchanged
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
    EXPECT_EQ(value, 1);
    // The largest positive LONG wraps round to the smallest negative one.
    LONG volatile wrap = 0x7FFFFFFF;
    EXPECT_EQ(InterlockedIncrement(&wrap), static_cast<LONG>(0x80000000u));

    LONG volatile counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                InterlockedIncrement(&counter);
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(counter, 40000);
}

} // namespace

namespace {

// Adds five to the shared counter and returns 5 as the exit code, so a test can check both
// effects.
UINT __cdecl CountTo(LPVOID parameter) {
    auto* counter = static_cast<std::atomic<int>*>(parameter);
    for (int i = 0; i < 5; ++i)
        ++*counter;
    return 5;
}

TEST(WinThread, a_kept_worker_thread_runs_its_procedure_at_the_asked_priority_and_keeps_its_handle) {
    std::atomic<int> counter{0};
    CWinThread* thread = AfxBeginThread(CountTo, &counter, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(thread->m_hThread, nullptr);
    EXPECT_NE(thread->m_nThreadID, 0u);
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
    // Set while the thread is still suspended. Once it runs it could end and delete its object
    // before the flag took effect, and the uses of the object below need it to exist.
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(counter, 0);
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(*thread, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(counter, 5);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 5u);
    // With automatic deletion off, the test owns the object and has to delete it.
    delete thread;
}

TEST(WinThread, an_auto_deleting_worker_thread_deletes_itself_and_closes_its_handle_when_it_ends) {
    std::atomic<int> counter{0};
    CWinThread* thread = AfxBeginThread(CountTo, &counter, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Copied before the thread starts, because the member cannot be read once the object has
    // deleted itself.
    HANDLE handle = thread->m_hThread;
    thread->ResumeThread(); // from here on the object may be gone
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Polls without blocking until the handle turns invalid, which shows that it was closed, and
    // gives up after two seconds. The wait is then repeated so that the last error read belongs to
    // that call.
    while (WaitForSingleObject(handle, 0) != WAIT_FAILED && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(counter, 5);
}

} // namespace
