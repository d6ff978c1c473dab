// The settings page base's search for another program's top-level window by the program's module name.
#include "CQMRSettingBase.h"

#include "qmr/modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::wstring kProgram = L"\\QMRFlash\\Walk\\Navi.exe";

class FindWindowByModuleNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedProgram = qmr::HostProgramPath();
        qmr::SetHostProgramPath(kProgram);
        WNDCLASSW cls = {};
        cls.lpfnWndProc = ::DefWindowProcW;
        cls.lpszClassName = L"QmrWalkPage";
        RegisterClassW(&cls); // a second registration fails, the first stays
    }

    void TearDown() override {
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            if (IsWindow(*it))
                DestroyWindow(*it);
        qmr::SetHostProgramPath(m_savedProgram);
    }

    HWND Make(DWORD style = 0, HWND parent = nullptr) {
        HWND wnd = CreateWindowExW(0, L"QmrWalkPage", L"w", style, 0, 0, 800, 480, parent, nullptr, nullptr,
                                   nullptr);
        EXPECT_NE(wnd, nullptr);
        m_windows.push_back(wnd);
        return wnd;
    }

    std::wstring m_savedProgram;
    std::vector<HWND> m_windows;
    CQMRSettingBase m_page;
};

TEST_F(FindWindowByModuleNameTest, finds_the_bottom_most_unowned_window_but_the_start_ignoring_case) {
    // Every window belongs to this process, so every window's program is kProgram.
    HWND start = Make();
    Make(WS_POPUP, start); // owned by start: passed over although it is lower than the others
    HWND other = Make();
    Make(WS_CHILD, other); // not in the top-level list at all
    HWND newest = Make();
    ASSERT_EQ(GetWindow(start, GW_HWNDLAST), start) << "another test left a top-level window behind";

    struct Case {
        HWND start;
        const WCHAR* name;
        HWND expected;
    };
    const Case cases[] = {
        {start, kProgram.c_str(), other},
        {start, L"\\qmrflash\\WALK\\navi.EXE", other},
        {other, kProgram.c_str(), start}, // start only passes over the window it is given
        {newest, kProgram.c_str(), start},
        {start, L"\\Windows\\Shell.exe", nullptr},
        {start, L"\\QMRFlash\\Walk\\Navi", nullptr}, // the whole name, not a prefix
        {start, L"Navi.exe", nullptr},
        {start, L"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_page.FindWindowByModuleName(c.start, c.name), c.expected) << std::wstring(c.name).size();

    // With only the start window and its owned window left, there is nothing to find.
    ASSERT_TRUE(DestroyWindow(other));
    ASSERT_TRUE(DestroyWindow(newest));
    EXPECT_EQ(m_page.FindWindowByModuleName(start, kProgram.c_str()), nullptr);
}

TEST_F(FindWindowByModuleNameTest, a_missing_start_or_name_finds_nothing) {
    HWND start = Make();
    HWND gone = Make();
    Make();
    ASSERT_TRUE(DestroyWindow(gone));
    EXPECT_EQ(m_page.FindWindowByModuleName(nullptr, kProgram.c_str()), nullptr);
    EXPECT_EQ(m_page.FindWindowByModuleName(start, nullptr), nullptr);
    EXPECT_EQ(m_page.FindWindowByModuleName(gone, kProgram.c_str()), nullptr);
}

TEST_F(FindWindowByModuleNameTest, a_program_name_too_long_for_the_buffer_never_matches_its_cut_form) {
    const std::wstring longProgram = L"\\QMRFlash\\" + std::wstring(300, L'x') + L".exe";
    qmr::SetHostProgramPath(longProgram);
    HWND start = Make();
    Make();
    EXPECT_EQ(m_page.FindWindowByModuleName(start, longProgram.substr(0, MAX_PATH - 1).c_str()), nullptr);
    EXPECT_EQ(m_page.FindWindowByModuleName(start, longProgram.c_str()), nullptr);
}

} // namespace
