// Walking windows with GetWindow, and process handles from OpenProcess standing for the program's module.
#include "qmr/modules.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small sets of windows to check how GetWindow moves between them, then checks that a
// handle from OpenProcess works as a module handle in GetModuleFileNameW. The windows share one
// class and are recorded as they are made, so teardown can destroy them and they don't pile up
// between tests. Where the last error matters, a test first sets it to this marker, which no
// expected error equals, so "left alone" can be told from any code a call sets, zero included.
const DWORD kUntouched = 0xdeadbeef;

class WindowWalkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSW cls{};
        cls.lpfnWndProc = DefWindowProcW;
        cls.lpszClassName = L"QmrWalk";
        RegisterClassW(&cls); // stays registered for every test of the suite
    }

    void TearDown() override {
        // Newest first, so children and owned windows go before the window they were made under.
        // IsWindow skips those a test has already destroyed.
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            if (IsWindow(*it))
                DestroyWindow(*it);
    }

    // Without WS_CHILD in the style, `parent` becomes the owner of a top-level window;
    // HWND_MESSAGE makes a message-only one. A failed creation is reported but doesn't stop the
    // test, and the null handle is recorded too.
    HWND Make(DWORD style = 0, HWND parent = nullptr) {
        HWND hwnd =
            CreateWindowExW(0, L"QmrWalk", L"w", style, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        m_windows.push_back(hwnd);
        return hwnd;
    }

    std::vector<HWND> m_windows;
};

// The list from `from` downwards, following GW_HWNDNEXT.
std::vector<HWND> WalkDown(HWND from) {
    std::vector<HWND> seen;
    // The cap of 1000 ends the walk if the links ever run in a circle.
    for (HWND wnd = from; wnd != nullptr && seen.size() < 1000; wnd = GetWindow(wnd, GW_HWNDNEXT))
        seen.push_back(wnd);
    return seen;
}

TEST_F(WindowWalkTest, top_level_windows_are_listed_newest_first_with_owned_ones_but_no_children) {
    HWND older = Make();
    HWND owned = Make(0, older);
    HWND newest = Make();
    HWND child = Make(WS_CHILD, older);
    HWND messageOnly = Make(0, HWND_MESSAGE);

    SetLastError(kUntouched);
    // Whatever windows other tests left, ours are the newest top-level ones.
    EXPECT_EQ(GetWindow(older, GW_HWNDFIRST), newest);
    // Starts from the middle window, so GW_HWNDFIRST has to find the top from any place in the
    // list.
    const std::vector<HWND> list = WalkDown(GetWindow(owned, GW_HWNDFIRST));
    // Must stop the test here, since the next line reads three elements and a shorter list would
    // be overrun.
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(std::vector<HWND>(list.begin(), list.begin() + 3), (std::vector<HWND>{newest, owned, older}));
    for (HWND wnd : list) {
        EXPECT_NE(wnd, child);
        EXPECT_NE(wnd, messageOnly);
    }
    EXPECT_EQ(GetWindow(newest, GW_HWNDLAST), list.back());
    EXPECT_EQ(GetWindow(list.back(), GW_HWNDNEXT), nullptr);

    // Upwards from the bottom reaches the top, then nothing.
    EXPECT_EQ(GetWindow(older, GW_HWNDPREV), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDPREV), newest);
    EXPECT_EQ(GetWindow(newest, GW_HWNDPREV), nullptr);
    // One check covers every GetWindow call since the marker was set, both those that found a
    // window and those that answered null.
    EXPECT_EQ(GetLastError(), kUntouched); // no window in that place is not an error

    // A message-only window's list holds only message-only windows.
    HWND messageOnly2 = Make(0, HWND_MESSAGE);
    EXPECT_EQ(GetWindow(messageOnly, GW_HWNDFIRST), messageOnly2);
    EXPECT_EQ(GetWindow(messageOnly2, GW_HWNDNEXT), messageOnly);
}

TEST_F(WindowWalkTest, children_are_listed_newest_first_under_their_own_parent_only) {
    HWND parent = Make();
    HWND first = Make(WS_CHILD, parent);
    HWND second = Make(WS_CHILD, parent);
    HWND third = Make(WS_CHILD, parent);
    HWND grandchild = Make(WS_CHILD, second);
    // Newer than `third`, so GW_CHILD of the parent would answer this window if owned windows were
    // mixed in with children.
    Make(0, parent); // owned, not a child
    HWND lonely = Make();

    struct Case {
        HWND from;
        UINT cmd;
        HWND expected;
    };
    // Made in the order first, second, third, the children list as third, second, first: GW_CHILD
    // enters at third and GW_HWNDNEXT then gives second, first and null. The grandchild is alone
    // in its own list, so it is its own first window.
    const Case cases[] = {
        {parent, GW_CHILD, third},          {first, GW_HWNDFIRST, third},
        {third, GW_HWNDLAST, first},        {third, GW_HWNDNEXT, second},
        {second, GW_HWNDNEXT, first},       {first, GW_HWNDNEXT, nullptr},
        {first, GW_HWNDPREV, second},       {third, GW_HWNDPREV, nullptr},
        {second, GW_CHILD, grandchild},     {grandchild, GW_HWNDFIRST, grandchild},
        {grandchild, GW_HWNDNEXT, nullptr}, {first, GW_CHILD, nullptr},
        {lonely, GW_CHILD, nullptr},
    };
    for (const Case& c : cases) {
        SetLastError(kUntouched);
        EXPECT_EQ(GetWindow(c.from, c.cmd), c.expected) << "command " << c.cmd;
        EXPECT_EQ(GetLastError(), kUntouched) << "command " << c.cmd;
    }
}

TEST_F(WindowWalkTest, the_owner_is_the_parent_a_top_level_window_was_made_with) {
    HWND owner = Make();
    HWND owned = Make(WS_POPUP, owner);
    HWND child = Make(WS_CHILD, owner);
    SetLastError(kUntouched);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(child, GW_OWNER), nullptr); // a child has a parent, not an owner
    EXPECT_EQ(GetLastError(), kUntouched);
}

TEST_F(WindowWalkTest, a_destroyed_window_leaves_the_list) {
    HWND bottom = Make();
    HWND middle = Make();
    HWND top = Make();
    // Both neighbours are checked afterwards, as the links down and up must each close over the
    // gap.
    ASSERT_TRUE(DestroyWindow(middle));
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), bottom);
    EXPECT_EQ(GetWindow(bottom, GW_HWNDPREV), top);
}

TEST_F(WindowWalkTest, bad_handles_and_unknown_commands_are_refused) {
    HWND window = Make();
    HWND gone = Make();
    ASSERT_TRUE(DestroyWindow(gone));
    struct Case {
        HWND hwnd;
        UINT cmd;
        DWORD error;
    };
    // Each row has one thing wrong: bad handles come with valid commands, and unknown commands
    // with a live window, so the expected error can have only one cause.
    const Case cases[] = {
        {nullptr, GW_HWNDFIRST, ERROR_INVALID_WINDOW_HANDLE},
        {gone, GW_HWNDNEXT, ERROR_INVALID_WINDOW_HANDLE},
        {reinterpret_cast<HWND>(0x1234), GW_CHILD, ERROR_INVALID_WINDOW_HANDLE},
        {window, 6, ERROR_INVALID_GW_COMMAND},
        {window, 0xFFFFFFFF, ERROR_INVALID_GW_COMMAND},
    };
    for (const Case& c : cases) {
        SetLastError(kUntouched);
        EXPECT_EQ(GetWindow(c.hwnd, c.cmd), nullptr) << "command " << c.cmd;
        EXPECT_EQ(GetLastError(), c.error) << "command " << c.cmd;
    }
}

class ProcessHandleTest : public ::testing::Test {
protected:
    // The program path outlives a test, so it is set to a fixed value here to keep one test's path
    // from reaching the next.
    void TearDown() override { qmr::SetHostProgramPath(L"\\Windows\\Shell.exe"); }
};

TEST_F(ProcessHandleTest, a_handle_to_the_calling_process_names_its_program_until_it_is_closed) {
    const std::wstring program = L"\\QMRFlash\\Walk\\Navi.exe";
    qmr::SetHostProgramPath(program);
    SetLastError(kUntouched);
    HANDLE process = OpenProcess(0, FALSE, GetCurrentProcessId());
    ASSERT_NE(process, nullptr);
    // Other access and inherit arguments are accepted as well, and a second open gives a separate
    // handle that must be closed on its own.
    HANDLE again = OpenProcess(0x0400, TRUE, GetCurrentProcessId());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, process);
    EXPECT_EQ(GetLastError(), kUntouched);

    WCHAR path[MAX_PATH];
    // Filled with a non-zero character so that a missing terminator would show up in the string
    // comparison. The path has 23 characters, so the call answers 23 and the terminator belongs at
    // index 23.
    std::fill(std::begin(path), std::end(path), L'\xdead');
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(process), path, MAX_PATH), program.size());
    EXPECT_EQ(std::wstring(path), program);
    // A process handle is signalled when the process ends, so a zero wait on the caller's own
    // process times out.
    EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)); // it is still running

    ASSERT_TRUE(CloseHandle(process));
    SetLastError(kUntouched);
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(process), path, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // Closing the first handle must not affect the second, which still names the program.
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(again), path, MAX_PATH), program.size());
    EXPECT_TRUE(CloseHandle(again));
    EXPECT_FALSE(CloseHandle(again));
}

TEST_F(ProcessHandleTest, other_process_ids_are_refused_and_other_handles_name_no_module) {
    for (DWORD id : {0u, GetCurrentProcessId() + 1, 0xFFFFFFFFu}) {
        SetLastError(kUntouched);
        EXPECT_EQ(OpenProcess(0, FALSE, id), nullptr) << id;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << id;
    }

    // An open handle of another kind, so the refusal comes from what it refers to and not from its
    // being closed.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    WCHAR path[MAX_PATH] = {0};
    SetLastError(kUntouched);
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(event), path, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    CloseHandle(event);
}

} // namespace
