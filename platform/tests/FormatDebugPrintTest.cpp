// The kernel debug print and the RETAILMSG / DEBUGMSG forms write formatted lines to the debug log.
#include "qmr/debuglog.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

// Prints through the wide, 8-bit and macro forms and compares the text that reached the debug log.
// The log outlives a single test, so each test clears it before printing and then checks both the
// number of entries and their order.
TEST(FormatDebugPrint, wide_and_8_bit_prints_format_one_entry_each) {
    qmr::debuglog::Clear();
    NKDbgPrintfW(L"---PQD---SettingPage    End-----time=%d----\r\n", 35);
    NKDbgPrintfW(L"Laod Dll  error = %s\n", L"QMRSettingParse.dll");
    NKDbgPrintfA("[RX]--->Create public ctrls fail!\r\n");
    // In the 8-bit form %s takes UTF-8 and %S takes wide text. The two bytes c3 a9 arrive in the
    // wide entry as one character.
    NKDbgPrintfA("%s=%d %S", "caf\xc3\xa9", 5, L"w");
    auto entries = qmr::debuglog::Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], L"---PQD---SettingPage    End-----time=35----\r\n");
    EXPECT_EQ(entries[1], L"Laod Dll  error = QMRSettingParse.dll\n");
    EXPECT_EQ(entries[2], L"[RX]--->Create public ctrls fail!\r\n");
    EXPECT_EQ(entries[3], L"caf\u00e9=5 w");
}

TEST(FormatDebugPrint, a_long_line_is_not_cut_and_a_refused_format_is_logged_as_written) {
    qmr::debuglog::Clear();
    std::wstring longText(5000, L'x');
    NKDbgPrintfW(L"[%s]", longText.c_str());
    int untouched = 7;
    NKDbgPrintfW(L"count%n", &untouched);
    auto entries = qmr::debuglog::Entries();
    ASSERT_EQ(entries.size(), 2u);
    // 5000 letters plus the two brackets.
    EXPECT_EQ(entries[0].size(), 5002u);
    EXPECT_EQ(entries[1], L"count%n");
    EXPECT_EQ(untouched, 7);
}

TEST(FormatDebugPrint, retailmsg_and_debugmsg_print_only_when_their_condition_holds) {
    qmr::debuglog::Clear();
    int evaluated = 0;
    // The inner parentheses pass the format and its arguments as one macro argument. The increment
    // counts evaluations: it is 1 after this line and must still be 1 for the DEBUGMSG condition
    // below to hold.
    RETAILMSG(1, (L"retail %d\r\n", ++evaluated));
    RETAILMSG(0, (L"never %d\r\n", ++evaluated));
    DEBUGMSG(evaluated == 1, (TEXT("debug %s\r\n"), L"on"));
    DEBUGMSG(FALSE, (TEXT("never\r\n")));
    RETAILMSGA(1, ("8-bit %d\r\n", 3));
    EXPECT_EQ(evaluated, 1); // the arguments of a false condition are not evaluated
    auto entries = qmr::debuglog::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], L"retail 1\r\n");
    EXPECT_EQ(entries[1], L"debug on\r\n");
    EXPECT_EQ(entries[2], L"8-bit 3\r\n");
}
