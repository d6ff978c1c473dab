// Wide string helpers: case rules, conversions and the bounded copies' failure results.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

// Pins the results of the Microsoft-style wide string functions, including what they do on bad
// input. The comparison, conversion and number tests compare return values and errno. The tests of
// the bounded functions also look at the destination buffer after a failure, since callers may go
// on to read it. Buffers are therefore pre-filled or hold earlier text, so that an emptied
// destination can be told from an untouched one.
TEST(WideCrt, case_insensitive_comparison_folds_only_ascii_letters) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"QMRFlash", L"qmrflash", 0},
        {L"abc", L"ABD", -1},
        {L"b", L"A", 1},
        {L"ab", L"abc", -1},
        {L"", L"", 0},
        {L"[", L"a", -1},           // '[' (0x5B) sorts before 'a', not after 'Z'
        {L"\u00c9", L"\u00e9", -1}, // letters outside ASCII keep their case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.a)) << " vs "
                                        << testing::PrintToString(std::wstring(c.b)));
        int r = _wcsicmp(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because only its sign has a meaning.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    // The first seven characters match apart from case. With eight, x against y decides.
    EXPECT_EQ(_wcsnicmp(L"SETTINGx", L"settingY", 7), 0);
    EXPECT_LT(_wcsnicmp(L"SETTINGx", L"settingY", 8), 0);
    EXPECT_EQ(_wcsnicmp(L"ab", L"AB", 10), 0); // stops at the terminators
    EXPECT_EQ(_stricmp("Tahoma", "TAHOMA"), 0);
    EXPECT_NE(_strnicmp("Tahoma", "TAHOMB", 6), 0);

    errno = 0;
    EXPECT_EQ(_wcsicmp(nullptr, L"a"), _NLSCMPERROR);
    EXPECT_EQ(errno, EINVAL);
}

TEST(WideCrt, case_conversion_and_duplication) {
    // Must be a writable array, since both conversions work in place and return their argument.
    wchar_t text[] = L"Logo.CFG \u00e4";
    EXPECT_EQ(_wcslwr(text), text);
    EXPECT_STREQ(text, L"logo.cfg \u00e4");
    EXPECT_STREQ(_wcsupr(text), L"LOGO.CFG \u00e4");

    wchar_t* copy = _wcsdup(L"copy me");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, L"copy me");
    // The copy comes from malloc, so the caller owns it and releases it with free.
    std::free(copy);
    EXPECT_EQ(_wcsdup(nullptr), nullptr);
}

TEST(WideCrt, decimal_text_to_numbers_skips_blanks_and_clamps) {
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"42", 42},
        {L"  -17xyz", -17},
        {L"\t+8", 8},
        {L"abc", 0},
        {L"", 0},
        {L"2147483647", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},
        {L"0x10", 0},
    };
    // One table serves both functions because LONG has the range of a 32-bit int here: _wtol also
    // clamps 99999999999 to INT_MAX.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(_wtoi(c.text), c.value);
        EXPECT_EQ(_wtol(c.text), c.value);
    }
    // A successful call does not reset errno, so it is cleared first. 3000000000 lies above
    // 2147483647 and is clamped with ERANGE.
    errno = 0;
    _wtoi(L"3000000000");
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(_wtoi64(L"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(_wtoi64(L"12345678901"), 12345678901LL);
    EXPECT_EQ(_wtoi(nullptr), 0);
    EXPECT_DOUBLE_EQ(_wtof(L" 87.50MHz"), 87.5);
}

TEST(WideCrt, numbers_to_text_in_any_radix) {
    // Enough for the longest result, 64 binary digits with a sign and the terminator.
    wchar_t buffer[70];
    EXPECT_STREQ(_itow(-123, buffer, 10), L"-123");
    EXPECT_STREQ(_itow(-1, buffer, 16), L"ffffffff"); // other radixes read the bits as unsigned
    EXPECT_STREQ(_itow(INT_MIN, buffer, 10), L"-2147483648");
    EXPECT_STREQ(_itow(5, buffer, 2), L"101");
    EXPECT_STREQ(_ltow(35, buffer, 36), L"z");
    EXPECT_STREQ(_ultow(4000000000u, buffer, 10), L"4000000000");
    EXPECT_STREQ(_i64tow(INT64_MIN, buffer, 10), L"-9223372036854775808");
    EXPECT_STREQ(_ui64tow(0xFFFFFFFFFFFFFFFFULL, buffer, 16), L"ffffffffffffffff");
    EXPECT_STREQ(_itow(0, buffer, 10), L"0");

    wchar_t small[4];
    wmemset(small, L'#', 4);
    // Four digits and the terminator need five characters, so the call fails and empties the
    // buffer. 123 fits exactly.
    EXPECT_EQ(_itow_s(1234, small, 4, 10), ERANGE);
    EXPECT_EQ(small[0], L'\0');
    EXPECT_EQ(_itow_s(123, small, 4, 10), 0);
    EXPECT_STREQ(small, L"123");
    // A radix must lie between 2 and 36.
    EXPECT_EQ(_itow_s(1, small, 4, 99), EINVAL);
}

TEST(WideCrt, bounded_copies_empty_the_destination_on_failure) {
    wchar_t dest[6];
    wmemset(dest, L'#', 6);
    // Five characters and the terminator fill the six places exactly.
    EXPECT_EQ(wcscpy_s(dest, L"hello"), 0);
    EXPECT_STREQ(dest, L"hello");
    EXPECT_EQ(wcscpy_s(dest, L"toolong"), ERANGE);
    EXPECT_EQ(dest[0], L'\0');
    wcscpy_s(dest, L"ab");
    EXPECT_EQ(wcscpy_s(dest, 6, nullptr), EINVAL);
    EXPECT_EQ(dest[0], L'\0');
    // There is no destination to empty here, so just the error code is checked.
    EXPECT_EQ(wcscpy_s(nullptr, 6, L"x"), EINVAL);

    wcscpy_s(dest, L"ab");
    // 2 + 3 characters and the terminator fill the buffer, so appending one more below fails and
    // empties it.
    EXPECT_EQ(wcscat_s(dest, L"cde"), 0);
    EXPECT_STREQ(dest, L"abcde");
    EXPECT_EQ(wcscat_s(dest, L"f"), ERANGE);
    EXPECT_EQ(dest[0], L'\0');
    wmemset(dest, L'#', 6); // no terminator inside the buffer
    EXPECT_EQ(wcscat_s(dest, 6, L"x"), EINVAL);
    EXPECT_EQ(dest[0], L'\0');

    EXPECT_EQ(wcsncpy_s(dest, L"abcdef", 3), 0);
    EXPECT_STREQ(dest, L"abc");
    // _TRUNCATE turns the overflow into a cut copy with its own result, STRUNCATE. An explicit
    // count of 7 does not fit either, but fails and empties the buffer.
    EXPECT_EQ(wcsncpy_s(dest, L"abcdefgh", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(dest, L"abcde");
    EXPECT_EQ(wcsncpy_s(dest, L"abcdefgh", 7), ERANGE);
    EXPECT_EQ(dest[0], L'\0');
    wcscpy_s(dest, L"ab");
    EXPECT_EQ(wcsncat_s(dest, 6, L"xyz", 2), 0);
    EXPECT_STREQ(dest, L"abxy");

    char narrow[4];
    EXPECT_EQ(strcpy_s(narrow, "abc"), 0);
    EXPECT_EQ(strcpy_s(narrow, "abcd"), ERANGE);
}

TEST(WideCrt, memcpy_s_clears_a_destination_that_cannot_take_the_copy) {
    unsigned char dest[4] = {1, 2, 3, 4};
    const unsigned char src[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(memcpy_s(dest, 4, src, 6), ERANGE);
    // The OR is zero only if all four bytes were cleared.
    EXPECT_EQ(dest[0] | dest[1] | dest[2] | dest[3], 0);
    EXPECT_EQ(memcpy_s(dest, 4, src, 4), 0);
    EXPECT_EQ(dest[3], 9);
    EXPECT_EQ(memcpy_s(dest, 4, nullptr, 2), EINVAL);
    EXPECT_EQ(dest[0], 0);
    EXPECT_EQ(memcpy_s(nullptr, 0, nullptr, 0), 0); // nothing to copy

    unsigned char overlap[5] = {1, 2, 3, 4, 5};
    // The ranges overlap by three bytes. The result is 1 1 2 3 4; a plain forward byte copy would
    // spread the 1 to the end.
    EXPECT_EQ(memmove_s(overlap + 1, 4, overlap, 4), 0);
    EXPECT_EQ(overlap[4], 4);
    EXPECT_EQ(memmove_s(overlap, 2, src, 3), ERANGE);
    EXPECT_EQ(overlap[0], 1); // memmove_s leaves the destination as it was
}
