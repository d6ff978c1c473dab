// Debug output reaches the one debug log that tests read.
#include "qmr/debuglog.h"
#include "windows.h"

#include <gtest/gtest.h>

// Sends text through OutputDebugStringW and OutputDebugStringA and reads it back through
// qmr::debuglog. The log is shared, so each test clears it before writing.
TEST(DebugLog, output_debug_string_lines_are_kept_in_order_and_can_be_cleared) {
    qmr::debuglog::Clear();
    OutputDebugStringW(L"first line\r\n");
    OutputDebugStringA("second \xc3\xa9\n");
    auto entries = qmr::debuglog::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], L"first line\r\n");
    // The bytes C3 A9 come back as the one character U+00E9: the narrow text is read as UTF-8.
    EXPECT_EQ(entries[1], L"second \u00e9\n");
    EXPECT_TRUE(qmr::debuglog::Contains(L"second"));
    EXPECT_EQ(qmr::debuglog::Count(L"line"), 1u);
    qmr::debuglog::Clear();
    EXPECT_TRUE(qmr::debuglog::Entries().empty());
}

TEST(DebugLog, a_null_text_is_an_empty_entry) {
    qmr::debuglog::Clear();
    OutputDebugStringW(nullptr);
    ASSERT_EQ(qmr::debuglog::Entries().size(), 1u);
    EXPECT_TRUE(qmr::debuglog::Entries()[0].empty());
}

TEST(DebugLog, keeps_only_the_latest_entries_up_to_its_limit) {
    qmr::debuglog::Clear();
    qmr::debuglog::EchoOff();
    qmr::debuglog::KeepLast(3);
    for (int i = 0; i < 5; ++i)
        OutputDebugStringW((L"line " + std::to_wstring(i)).c_str());
    EXPECT_EQ(qmr::debuglog::Entries(), (std::vector<std::wstring>{L"line 2", L"line 3", L"line 4"}));
    qmr::debuglog::KeepLast(1); // a lower limit drops the oldest at once
    EXPECT_EQ(qmr::debuglog::Entries(), (std::vector<std::wstring>{L"line 4"}));
    // Limit and echo setting outlast the test, so both are put back for later tests.
    qmr::debuglog::KeepLast(qmr::debuglog::kDefaultLimit);
    qmr::debuglog::EchoToStderr();
    qmr::debuglog::Clear();
}
