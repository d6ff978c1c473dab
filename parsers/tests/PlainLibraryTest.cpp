// SavePath.dll and ReadVersion.dll, loaded by name as the pages load them.
#include "ServerHarness.h"

#include "qmr/debuglog.h"

#include <gtest/gtest.h>

using qmr::testing::ServerLibrary;

// The table's expected texts cover both outcomes. A TRUE kind replaces the buffer's text, while
// kinds 2 and -1 return FALSE and must leave "default" standing.
TEST(SavePath, get_path_fills_the_buffer_for_kinds_0_and_1_and_leaves_it_for_others) {
    qmr::testing::TempDevice device;
    ServerLibrary lib(device, "SavePath.dll");
    ASSERT_TRUE(lib.loaded());
    auto getPath =
        reinterpret_cast<BOOL (*)(WCHAR*, int)>(reinterpret_cast<void (*)()>(lib.symbol("GetPath")));
    ASSERT_NE(nullptr, getPath);
    struct Case {
        int kind;
        BOOL result;
        const WCHAR* after;
    };
    const Case cases[] = {
        {0, TRUE, L"HXPSoftware"},
        {1, TRUE, L"\\QMRFlash\\$QMR$"},
        {2, FALSE, L"default"},
        {-1, FALSE, L"default"},
    };
    for (const Case& c : cases) {
        WCHAR buffer[MAX_PATH];
        // The x fill makes a missing terminator visible. "default" ends at index 7 but the kind 0
        // text is 11 characters long, so if GetPath wrote no terminator of its own, the x after it
        // would join the string and the comparison would fail.
        wmemset(buffer, L'x', MAX_PATH);
        wcscpy(buffer, L"default");
        EXPECT_EQ(c.result, getPath(buffer, c.kind)) << c.kind;
        EXPECT_STREQ(c.after, buffer) << c.kind;
    }
    // Kind 0 is valid, so the FALSE here comes from the null buffer alone.
    EXPECT_FALSE(getPath(nullptr, 0));
}

TEST(ReadVersion, show_version_is_exported_and_notes_the_call_without_reading_the_argument) {
    qmr::testing::TempDevice device;
    // Emptied before the load, so a match below cannot be a line left by an earlier test in the
    // same process.
    qmr::debuglog::Clear();
    ServerLibrary lib(device, "ReadVersion.dll");
    auto showVersion =
        reinterpret_cast<void (*)(const void*)>(reinterpret_cast<void (*)()>(lib.symbol("ShowVersion")));
    // symbol() returns null when the library failed to load, so this one check covers both a
    // failed load and a missing export.
    ASSERT_NE(nullptr, showVersion);
    int opaque = 0;
    showVersion(&opaque);
    EXPECT_TRUE(qmr::debuglog::Contains(L"[ReadVersion] ShowVersion\r\n"));
}
