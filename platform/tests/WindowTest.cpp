// Windows and messages: creation and destruction, lookup, window longs, sending across threads, posting,
// the quit message and update areas.
#include "qmr/clock.h"
#include "qmr/debuglog.h"
#include "qmr/window.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the window and message functions against real windows whose procedure, RecordingProc, logs
// each message with the thread it ran on. A test makes windows with Make, sends, posts or
// invalidates, pumps if needed, and compares SeenMessages with the expected order. Tests with
// worker threads rely on a window belonging to the thread that created it: that thread runs the
// procedure, and a sender elsewhere waits for it. The log and the values taken from WM_CREATE are
// globals; SetUp clears the log and the WM_CREATE answer, and TearDown removes windows and queued
// messages.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD threadId;
};

// Guards g_seen, because RecordingProc also runs on a worker thread when that thread owns a window
// of the class.
std::mutex g_seenMutex;
std::vector<Seen> g_seen;
// What RecordingProc returns for WM_CREATE. -1 refuses the window; SetUp puts back 0, which
// accepts it.
LRESULT g_createAnswer = 0;
std::wstring g_createName;
LPVOID g_createParam = nullptr;
int g_createCx = 0;

std::vector<UINT> SeenMessages() {
    std::lock_guard<std::mutex> lock(g_seenMutex);
    std::vector<UINT> messages;
    for (const auto& seen : g_seen)
        messages.push_back(seen.message);
    return messages;
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        // Held just for the append. Handling a message can lead to another call of this procedure
        // on the same thread, and the mutex is not recursive.
        std::lock_guard<std::mutex> lock(g_seenMutex);
        g_seen.push_back({hwnd, message, wParam, lParam, GetCurrentThreadId()});
    }
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // Copied into a string, because the create structure is valid only while the message is
        // handled.
        g_createName = create->lpszName != nullptr ? create->lpszName : L"";
        g_createParam = create->lpCreateParams;
        g_createCx = create->cx;
        return g_createAnswer;
    }
    case WM_USER + 1:
        // The answer is odd and so cannot be mistaken for the 0 of a failed send. 20 gives 41.
        return static_cast<LRESULT>(wParam * 2 + 1);
    case WM_PAINT:
        return 0; // leaves the area for TakeUpdateRect
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSW cls{};
        cls.lpfnWndProc = RecordingProc;
        // Room for one LONG_PTR per window, reached through index 0 of the window longs.
        cls.cbWndExtra = sizeof(LONG_PTR);
        cls.lpszClassName = L"QmrRecording";
        RegisterClassW(&cls); // stays registered for every test of the suite
    }

    void SetUp() override {
        // Must come before the lock: a message dispatched here can enter RecordingProc, which
        // takes the same mutex.
        qmr::PumpMessages();
        std::lock_guard<std::mutex> lock(g_seenMutex);
        g_seen.clear();
        g_createAnswer = 0;
    }

    void TearDown() override {
        // The list can hold null from a refused creation and handles the test has already
        // destroyed, hence the IsWindow check.
        for (HWND hwnd : m_windows)
            if (IsWindow(hwnd))
                DestroyWindow(hwnd);
        MSG msg;
        // Takes messages out without dispatching them, so that none is left for the next test,
        // which runs on the same thread.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND Make(LPCWSTR name = L"win", int width = 800, int height = 480) {
        HWND hwnd = CreateWindowExW(0, L"QmrRecording", name, WS_VISIBLE, 0, 0, width, height, nullptr,
                                    nullptr, nullptr, nullptr);
        m_windows.push_back(hwnd);
        return hwnd;
    }

    std::vector<HWND> m_windows;
};

TEST_F(WindowTest,
       creation_sends_nccreate_then_create_with_the_create_parameters_and_destruction_ends_the_handle) {
    int marker = 0;
    SetLastError(0xdeadbeef);
    // The class was registered as QmrRecording; the lower-case spelling shows that the lookup
    // ignores case.
    HWND hwnd =
        CreateWindowExW(0, L"qmrrecording", L"Page", 0, 10, 20, 300, 200, nullptr, nullptr, nullptr, &marker);
    ASSERT_NE(hwnd, nullptr);
    m_windows.push_back(hwnd);
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    EXPECT_EQ(g_createName, L"Page");
    EXPECT_EQ(g_createParam, &marker);
    EXPECT_EQ(g_createCx, 300);
    EXPECT_TRUE(IsWindow(hwnd));
    RECT rect{-1, -1, -1, -1};
    ASSERT_TRUE(GetWindowRect(hwnd, &rect));
    EXPECT_EQ(rect.left, 10);
    // The bottom edge is 20 + 200. The client rectangle starts at 0,0 and has the same size, as
    // this window has no frame.
    EXPECT_EQ(rect.bottom, 220);
    ASSERT_TRUE(GetClientRect(hwnd, &rect));
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);

    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(hwnd));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    HWND next = Make();
    EXPECT_NE(next, hwnd); // a stale handle never names a new window
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, creation_fails_for_an_unknown_class_and_when_wm_create_answers_minus_one) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

    // The refused window still gets WM_DESTROY and WM_NCDESTROY, so a procedure can release what
    // it set up before the refusal.
    g_createAnswer = -1;
    EXPECT_EQ(Make(L"refused"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, L"refused"), nullptr);
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));

    WNDCLASSW cls{};
    cls.lpfnWndProc = RecordingProc;
    // Differs from the suite's class only in case and therefore counts as the same name.
    cls.lpszClassName = L"QMRRECORDING";
    SetLastError(0xdeadbeef);
    EXPECT_EQ(RegisterClassW(&cls), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(WindowTest, find_window_matches_class_and_name_ignoring_case_and_skips_child_windows) {
    HWND dialer = Make(L"QmrDialer");
    HWND other = Make(L"Other");
    // Not added to m_windows, since it goes away with its parent.
    HWND child = CreateWindowExW(0, L"QmrRecording", L"Child", WS_CHILD, 5, 5, 10, 10, other, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(FindWindowW(nullptr, L"QmrDialer"), dialer);
    EXPECT_EQ(FindWindowW(L"QMRRECORDING", L"qmrdialer"), dialer);
    EXPECT_EQ(FindWindowW(L"QmrRecording", nullptr), other); // the newest one
    EXPECT_EQ(FindWindowW(nullptr, L"Child"), nullptr);
    EXPECT_EQ(FindWindowW(L"Elsewhere", L"QmrDialer"), nullptr);
    HWND hidden = CreateWindowExW(0, L"QmrRecording", L"Hidden", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(hidden, nullptr);
    m_windows.push_back(hidden);
    EXPECT_EQ(FindWindowW(nullptr, L"Hidden"), nullptr); // message-only windows are not looked up
    // Hidden from the lookup, but it still receives sent messages: 1 * 2 + 1 = 3.
    EXPECT_EQ(SendMessageW(hidden, WM_USER + 1, 1, 0), 3);
    EXPECT_EQ(GetParent(child), other);

    RECT rect{};
    GetWindowRect(child, &rect);
    // The parent sits at 0,0, so the child's own offset is also its screen position.
    EXPECT_EQ(rect.left, 5);
    // Destroying the parent destroys the child too.
    DestroyWindow(other);
    EXPECT_FALSE(IsWindow(child));
    SetLastError(0xdeadbeef);
    // A child window needs a parent, so WS_CHILD with a null parent is refused.
    EXPECT_EQ(CreateWindowExW(0, L"QmrRecording", L"Orphan", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
}

TEST_F(WindowTest, window_longs_keep_user_data_extra_bytes_and_the_procedure_and_refuse_unknown_indexes) {
    HWND hwnd = Make();
    // The call returns the previous value, which is 0 for a new window.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0x1234), 0);
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0x5678), 0x1234);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0x5678);
    EXPECT_EQ(SetWindowLongPtrW(hwnd, 0, -7), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 0), -7);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordingProc));
    EXPECT_NE(GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE, 0);

    SetLastError(0xdeadbeef);
    // A LONG_PTR read at offset 1 would run one byte past the extra bytes.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 1), 0); // the extra bytes end at sizeof(LONG_PTR)
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetWindowLongPtrW(reinterpret_cast<HWND>(0x42), GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    ASSERT_TRUE(SetWindowTextW(hwnd, L"Renamed"));
    // The size counts the terminator, so three characters of the new title fit and the result is
    // 3. The x filling shows that the terminator was written.
    WCHAR text[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(GetWindowTextW(hwnd, text, 4), 3);
    EXPECT_STREQ(text, L"Ren");
    EXPECT_EQ(FindWindowW(nullptr, L"Renamed"), hwnd);
}

TEST_F(WindowTest, send_message_to_a_window_of_this_thread_calls_its_procedure_at_once) {
    HWND hwnd = Make();
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 20, 0), 41);
    // 0 could also be a procedure's honest answer, so the last error is what tells the failure
    // apart.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SendMessageW(reinterpret_cast<HWND>(0x42), WM_USER + 1, 20, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, send_message_from_a_worker_waits_for_the_owner_thread_and_returns_the_procedure_result) {
    HWND hwnd = Make();
    std::atomic<bool> returned{false};
    LRESULT result = 0;
    std::thread worker([&] {
        // Blocks until the owner thread handles the message. The result is stored before the flag
        // is set, and the test reads it after the join.
        result = SendMessageW(hwnd, WM_USER + 1, 5, 0);
        returned = true;
    });
    // The owner has not looked at its queue yet, so the sender must still be waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned);
    // Pumping is what lets the owner run the procedure for the waiting worker.
    while (!returned)
        qmr::PumpMessages();
    worker.join();
    EXPECT_EQ(result, 11);
    std::lock_guard<std::mutex> lock(g_seenMutex);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back().message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(g_seen.back().threadId, GetCurrentThreadId());
}

// A window on a worker that, when asked, sends to the main thread's window before it answers.
LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The nested send answers 100 * 2 + 1 = 201, and adding 1 makes 202, so the final value shows
    // that both procedures ran.
    if (message == WM_USER + 2)
        return SendMessageW(reinterpret_cast<HWND>(wParam), WM_USER + 1, 100, 0) + 1;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, two_threads_sending_to_each_other_do_not_deadlock) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = RelayProc;
    cls.lpszClassName = L"QmrRelay";
    RegisterClassW(&cls);
    HWND mine = Make();
    std::atomic<HWND> relay{nullptr};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        // Created on the worker, so that this thread owns the window. It must therefore also do
        // the pumping and the destroying.
        relay = CreateWindowExW(0, L"QmrRelay", L"relay", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        while (!stop) {
            qmr::PumpMessages();
            std::this_thread::yield();
        }
        DestroyWindow(relay);
    });
    // The handle doubles as the signal that the worker's window exists.
    while (relay == nullptr)
        std::this_thread::yield();
    // The worker's procedure sends back to this thread while this thread waits for it.
    EXPECT_EQ(SendMessageW(relay, WM_USER + 2, reinterpret_cast<WPARAM>(mine), 0), 202);
    stop = true;
    worker.join();
}

TEST_F(WindowTest, a_thread_that_ends_takes_its_windows_and_releases_waiting_senders) {
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<bool> leave{false};
    std::thread owner([&] {
        hwnd = CreateWindowExW(0, L"QmrRecording", L"short-lived", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
        // The owner spins without pumping, so the send below cannot be answered while it lives.
        while (!leave)
            std::this_thread::yield();
    });
    while (hwnd == nullptr)
        std::this_thread::yield();
    DWORD processId = 0xdeadbeef;
    DWORD ownerId = GetWindowThreadProcessId(hwnd, &processId);
    EXPECT_NE(ownerId, 0u);
    EXPECT_NE(ownerId, GetCurrentThreadId());
    EXPECT_EQ(processId, GetCurrentProcessId());
    // If the procedure had run, the answer would be 3; 0 shows that the send ended without one.
    std::thread sender([&] { EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 1, 0), 0); });
    // Gives the sender time to start waiting before the owner leaves.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    leave = true;
    owner.join();
    sender.join();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, posted_messages_arrive_in_order_and_get_message_answers_false_for_the_quit_message) {
    HWND hwnd = Make();
    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 10, 1, 0));
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 11, 2, 0)); // a thread message
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 12, 3, 0));
    // Posted ahead of the last message on purpose, to show that the quit message does not keep its
    // place in the queue.
    PostQuitMessage(7);
    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 13, 4, 0));

    std::vector<UINT> order;
    MSG msg{};
    BOOL got = 0;
    // GetMessageW answers 0 for WM_QUIT and -1 for an error. Comparing with > 0 ends the loop on
    // both, and the check after it tells them apart.
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        order.push_back(msg.message);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(got, FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    // Posted messages go first, WM_QUIT only when none is left.
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 10, WM_USER + 11, WM_USER + 12, WM_USER + 13}));
    // The two thread messages have no window, so dispatching them reaches no procedure.
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_USER + 10, WM_USER + 13}));

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x42), WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(PostThreadMessageW(0xFFFFFFF0u, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(WindowTest, peek_message_filters_by_window_and_range_and_can_leave_the_message_queued) {
    HWND a = Make(L"a");
    HWND b = Make(L"b");
    PostMessageW(a, WM_USER + 20, 0, 0);
    PostMessageW(b, WM_USER + 21, 0, 0);
    MSG msg{};
    // The window filter passes over the older message for a. PM_NOREMOVE keeps the message for b
    // queued, so the next call can take it by its range.
    ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 21));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 21, WM_USER + 30, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_FALSE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);

    // Messages posted to a window that is then destroyed are dropped with it.
    PostMessageW(a, WM_USER + 22, 0, 0);
    DestroyWindow(a);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
}

TEST_F(WindowTest, invalidated_rectangles_are_united_clipped_to_the_client_area_and_taken_once) {
    HWND hwnd = Make(L"paint", 800, 480);
    RECT area{-1, -1, -1, -1};
    bool erase = true;
    // With nothing to update, the call answers false and also overwrites the rectangle with an
    // empty one.
    EXPECT_FALSE(qmr::TakeUpdateRect(hwnd, &area, &erase));
    EXPECT_TRUE(IsRectEmpty(&area));

    RECT menu{200, 0, 800, 480};
    RECT tip{100, 400, 300, 600};
    ASSERT_TRUE(InvalidateRect(hwnd, &menu, FALSE));
    // The union of both is 100,0 to 800,600. Clipping to the client height of 480 gives the
    // expected 100,0 to 800,480.
    ASSERT_TRUE(InvalidateRect(hwnd, &tip, FALSE));
    RECT pending{};
    // Reads the area without consuming it, so TakeUpdateRect below still finds it.
    EXPECT_TRUE(GetUpdateRect(hwnd, &pending, FALSE));
    ASSERT_TRUE(qmr::TakeUpdateRect(hwnd, &area, &erase));
    RECT expected{100, 0, 800, 480};
    EXPECT_TRUE(EqualRect(&area, &expected));
    EXPECT_FALSE(erase);
    EXPECT_FALSE(qmr::TakeUpdateRect(hwnd, &area, &erase));

    // A null rectangle means the whole client area, and TRUE asks for the background to be erased.
    ASSERT_TRUE(InvalidateRect(hwnd, nullptr, TRUE));
    ASSERT_TRUE(qmr::TakeUpdateRect(hwnd, &area, &erase));
    RECT whole{0, 0, 800, 480};
    EXPECT_TRUE(EqualRect(&area, &whole));
    EXPECT_TRUE(erase);

    RECT outside{900, 0, 1000, 10};
    // The call succeeds, but clipping leaves nothing, so no update is pending.
    ASSERT_TRUE(InvalidateRect(hwnd, &outside, FALSE));
    EXPECT_FALSE(GetUpdateRect(hwnd, &pending, FALSE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(InvalidateRect(reinterpret_cast<HWND>(0x42), nullptr, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, paint_comes_after_posted_messages_and_update_window_sends_it_at_once) {
    HWND hwnd = Make();
    RECT area{0, 0, 10, 10};
    // Invalidated before the message is posted, yet painted after it: WM_PAINT waits until the
    // queue has no posted messages.
    InvalidateRect(hwnd, &area, FALSE);
    PostMessageW(hwnd, WM_USER + 30, 0, 0);
    {
        std::lock_guard<std::mutex> lock(g_seenMutex);
        // Drops the creation messages, so the checks see just what the pump delivers.
        g_seen.clear();
    }
    // The procedure leaves the area valid-less, yet one pump paints it once only.
    EXPECT_EQ(qmr::PumpMessages(), 2);
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_USER + 30, WM_PAINT}));
    // RecordingProc does not validate on WM_PAINT, so the area is still pending and can be taken
    // here.
    EXPECT_TRUE(qmr::TakeUpdateRect(hwnd, &area));

    EXPECT_TRUE(UpdateWindow(hwnd)); // nothing to paint: no message
    EXPECT_EQ(SeenMessages().size(), 2u);
    InvalidateRect(hwnd, nullptr, FALSE);
    // The message reaches the procedure inside this call, without a pump.
    EXPECT_TRUE(UpdateWindow(hwnd));
    EXPECT_EQ(SeenMessages().back(), static_cast<UINT>(WM_PAINT));

    // DefWindowProcW validates on WM_PAINT.
    DefWindowProcW(hwnd, WM_PAINT, 0, 0);
    EXPECT_FALSE(GetUpdateRect(hwnd, &area, FALSE));
}

TEST_F(WindowTest, get_message_wakes_for_a_message_posted_by_another_thread) {
    HWND hwnd = Make();
    std::thread poster([hwnd] {
        // Lets the test thread block in GetMessageW first, so that the post has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageW(hwnd, WM_USER + 40, 9, 0);
    });
    MSG msg{};
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 40));
    EXPECT_EQ(msg.wParam, 9u);
    poster.join();
}

TEST(MessageBoxLog, writes_caption_and_text_to_the_debug_log_and_answers_the_first_button) {
    // Empties the log, so that text from earlier calls cannot satisfy the checks below.
    qmr::debuglog::Clear();
    EXPECT_EQ(MessageBoxW(nullptr, L"Card missing", L"Navi", MB_OK), IDOK);
    EXPECT_TRUE(qmr::debuglog::Contains(L"Navi"));
    EXPECT_TRUE(qmr::debuglog::Contains(L"Card missing"));
    // Nobody presses a button: the call returns at once with the first one of the set, here Yes.
    EXPECT_EQ(MessageBoxW(nullptr, L"Sure?", L"Q", MB_YESNO), IDYES);
}

} // namespace
