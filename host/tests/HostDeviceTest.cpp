// The host's storage card and real-time settling, as page tests use them through the host core.
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using hosttest::HostFixture;

namespace {

bool Signalled(HANDLE h) {
    return WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
}

// A window of the host's thread that counts what other threads post to it.
struct PostCounter {
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_APP)
            ++count;
        return DefWindowProcW(wnd, msg, wParam, lParam);
    }
    PostCounter() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW c = {};
            c.lpfnWndProc = &Proc;
            c.lpszClassName = L"HostDeviceTestPosts";
            registered = RegisterClassW(&c) != 0;
        }
        wnd = CreateWindowExW(0, L"HostDeviceTestPosts", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr);
        count = 0;
    }
    ~PostCounter() { DestroyWindow(wnd); }
    HWND wnd = nullptr;
    static inline std::atomic<int> count{0};
};

} // namespace

TEST(HostCard, out_and_in_move_the_card_folder_and_signal_watchers_above_on_and_inside_it) {
    HostFixture f;
    f.device.writeFile("Storagecard/Pictures/a.bmp", "pixels");
    f.device.makeDir("NANDFlash");
    ASSERT_TRUE(f.Load()) << f.lastError;
    HANDLE root = FindFirstChangeNotificationW(L"\\", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
    HANDLE card = FindFirstChangeNotificationW(L"\\Storagecard", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME);
    HANDLE inside =
        FindFirstChangeNotificationW(L"\\Storagecard\\Pictures", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    HANDLE other = FindFirstChangeNotificationW(L"\\NANDFlash", TRUE, FILE_NOTIFY_CHANGE_DIR_NAME);
    for (HANDLE h : {root, card, inside, other})
        ASSERT_NE(INVALID_HANDLE_VALUE, h);

    std::string error;
    ASSERT_TRUE(f.host.CardOut(L"", error)) << error;
    EXPECT_TRUE(Signalled(root));
    EXPECT_TRUE(Signalled(card));
    EXPECT_TRUE(Signalled(inside));
    EXPECT_FALSE(Signalled(other));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\Storagecard\\Pictures\\a.bmp"));
    EXPECT_TRUE(std::filesystem::exists(f.device.root() / "card-out" / "Storagecard" / "Pictures" / "a.bmp"));
    EXPECT_FALSE(f.host.CardOut(L"", error));
    EXPECT_EQ("the card \\Storagecard is out already", error);

    FindNextChangeNotification(root);
    ASSERT_TRUE(f.host.CardIn(L"storagecard", error)) << error; // the name's letter case does not matter
    EXPECT_TRUE(Signalled(root));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\Storagecard\\Pictures\\a.bmp"));
    EXPECT_FALSE(std::filesystem::exists(f.device.root() / "card-out")); // the holding folder goes too
    for (HANDLE h : {root, card, inside, other})
        FindCloseChangeNotification(h);
}

TEST(HostCard, a_card_left_out_is_back_when_the_host_stops_and_bad_folders_are_refused) {
    HostFixture f;
    f.device.writeFile("Storagecard/x.txt", "x");
    f.device.writeFile("USBDisk/y.txt", "y");
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(f.host.CardOut(L"USBDisk", error)) << error;
    ASSERT_TRUE(f.host.CardOut(L"", error)) << error;
    struct Case {
        bool out;
        const wchar_t* folder;
        const char* error;
    } cases[] = {
        {true, L"Missing", "the device has no card folder \\Missing"},
        {true, L"..", "'..' is not a folder name of the unit's root"},
        {true, L"Windows\\..\\..", "'Windows\\..\\..' is not a folder name of the unit's root"},
        {false, L"Missing", "no card \\Missing was taken out"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.out ? f.host.CardOut(c.folder, error) : f.host.CardIn(c.folder, error));
        EXPECT_EQ(c.error, error);
    }
    f.host.Stop();
    EXPECT_TRUE(std::filesystem::exists(f.device.fs() / "Storagecard" / "x.txt"));
    EXPECT_TRUE(std::filesystem::exists(f.device.fs() / "USBDisk" / "y.txt"));
}

TEST(HostSettle, waits_in_real_time_for_posts_of_other_threads_until_they_stop_or_the_time_is_up) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    PostCounter posts;
    // Three posts 60 ms apart: each gap is shorter than the quiet moment, so all three are handled.
    std::thread worker([wnd = posts.wnd] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            PostMessageW(wnd, WM_APP, 0, 0);
        }
    });
    uint64_t virtualBefore = qmr::clock::Now();
    EXPECT_TRUE(f.host.Settle(5000));
    worker.join();
    EXPECT_EQ(3, PostCounter::count.load());
    EXPECT_EQ(virtualBefore, qmr::clock::Now()); // the virtual clock stands still

    // A thread that never stops posting: settling ends when the time is up, busy.
    std::atomic<bool> stop{false};
    std::thread busy([&, wnd = posts.wnd] {
        while (!stop) {
            PostMessageW(wnd, WM_APP, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(f.host.Settle(150));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    stop = true;
    busy.join();
}
