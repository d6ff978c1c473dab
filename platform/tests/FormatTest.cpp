// Wide and 8-bit formatting: the target's conversions and each function's buffer rules.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>

namespace {

// Checks formatted text, return values and what is left in the buffer. F and N send variable
// arguments through the va_list functions and return the result as a string, or a failure marker
// when the count is negative. Tables of WideCase pair such results with the expected text and go
// to Check. The tests of buffer limits call the functions directly instead, because they must see
// the terminator, the characters beyond it and the error code.
std::wstring F(const wchar_t* format, ...) {
    wchar_t buffer[512];
    // The fill makes a missing terminator visible in the check of buffer[n]. Formats passed here
    // must give fewer than 512 characters, since an exactly full buffer gets no terminator.
    wmemset(buffer, L'#', 512);
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, 512, format, args);
    va_end(args);
    if (n < 0)
        return L"<failed>";
    EXPECT_EQ(buffer[n], L'\0');
    return std::wstring(buffer, static_cast<size_t>(n));
}

std::string N(const char* format, ...) {
    char buffer[512];
    memset(buffer, '#', sizeof buffer);
    va_list args;
    va_start(args, format);
    int n = _vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return "<failed>";
    // The string is built from the returned count and not from the terminator, so a wrong count
    // shows up as a wrong result.
    return std::string(buffer, static_cast<size_t>(n));
}

// The text is already formatted when a row is built, so Check only compares. The row owns it,
// because the buffer inside F is gone by then.
struct WideCase {
    std::wstring got;
    const wchar_t* want;
};

void Check(const WideCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // All rows share one EXPECT line, so the index is what tells a failing row from the
        // others.
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(cases[i].got, cases[i].want);
    }
}

} // namespace

TEST(Format, the_example_of_the_issue_formats_wide_text_and_a_number) {
    wchar_t buffer[32];
    wmemset(buffer, L'#', 32);
    EXPECT_EQ(_snwprintf(buffer, 32, L"%s-%d", L"x", 7), 3);
    EXPECT_STREQ(buffer, L"x-7");
}

TEST(Format, string_and_character_conversions_follow_the_target_kinds) {
    // In the wide functions plain %s is wide and %S is 8-bit, while an h, l or w prefix fixes the
    // kind whatever the case of the letter. Precision cuts before width pads: %5.1s turns xyz into
    // x and then adds four spaces.
    const WideCase cases[] = {
        {F(L"[%s]", L"wide"), L"[wide]"},
        {F(L"[%ls|%ws]", L"a", L"b"), L"[a|b]"},
        {F(L"[%S|%hs]", "eight", "bit"), L"[eight|bit]"},
        {F(L"[%hS]", "x"), L"[x]"},
        {F(L"[%S]", "gr\xc3\xbc\xc3\x9f"), L"[gr\u00fc\u00df]"}, // UTF-8 is decoded
        {F(L"[%S]", "a\xff"
                    "b"),
         L"[a\uFFFDb]"}, // invalid byte
        {F(L"[%c%C%hc%lc]", L'\u00e9', 'B', 'C', L'D'), L"[\u00e9BCD]"},
        {F(L"[%s]", static_cast<const wchar_t*>(nullptr)), L"[(null)]"},
        {F(L"[%S]", static_cast<const char*>(nullptr)), L"[(null)]"},
        {F(L"[%5s|%-5s|%.2s|%5.1s]", L"ab", L"ab", L"abcd", L"xyz"), L"[   ab|ab   |ab|    x]"},
        {F(L"[%05s]", L"ab"), L"[000ab]"}, // the target pads text with zeros for the 0 flag
        {F(L"[%*s|%-*s]", 4, L"a", 3, L"b"), L"[   a|b  ]"},
        {F(L"[%*s]", -3, L"a"), L"[a  ]"}, // a negative * width means left-justified
        {F(L"[%.*s]", 2, L"abcdef"), L"[ab]"},
        {F(L"[%3c|%-3c]", L'x', L'y'), L"[  x|y  ]"},
        {F(L"100%%"), L"100%"},
    };
    Check(cases, std::size(cases));
}

TEST(Format, a_precision_bounds_how_much_of_an_unterminated_text_is_read) {
    const char bytes[3] = {'a', 'b', 'c'}; // no terminator: only the precision may be read
    const wchar_t wide[2] = {L'x', L'y'};
    // Each precision equals the length of its array, so reading one more element to look for a
    // terminator would leave the array.
    EXPECT_EQ(F(L"%.3S|%.2s", bytes, wide), L"abc|xy");
    EXPECT_EQ(N("%.3s|%.1ls", bytes, wide), "abc|x");
}

TEST(Format, integer_conversions_with_flags_width_precision_and_sizes) {
    // Short sizes keep only the low bits: 70000 - 65536 = 4464 for h, and 300 - 256 = 44 for hh. A
    // zero with precision 0 prints no digits, though %#.0o still gives its leading 0. The width of
    // %#010x includes the 0x prefix, which leaves eight digits.
    const WideCase cases[] = {
        {F(L"%d|%i|%u", -42, 17, 3000000000u), L"-42|17|3000000000"},
        {F(L"%5d|%-5d|%05d|%+d|% d", 42, 42, -42, 42, 42), L"   42|42   |-0042|+42| 42"},
        {F(L"%.3d|%8.3d|%08.3d", 7, 7, 7), L"007|     007|     007"}, // 0 flag ignored with a precision
        {F(L"%.0d|%.0x|[%3.0d]", 0, 0, 0), L"||[   ]"},
        {F(L"%x|%X|%#x|%#X|%#x", 255, 255, 255, 255, 0), L"ff|FF|0xff|0XFF|0"},
        {F(L"%o|%#o|%#o|%#.0o", 8, 8, 0, 0), L"10|010|0|0"},
        {F(L"%#010x", 255), L"0x000000ff"},
        {F(L"%I64d|%lld|%I64u", -9000000000LL, 9000000000LL, 18446744073709551615ULL),
         L"-9000000000|9000000000|18446744073709551615"},
        {F(L"%I64x|%I32d|%Id", 0x123456789abcULL, -5, static_cast<INT_PTR>(-6)), L"123456789abc|-5|-6"},
        {F(L"%ld|%lu|%lx", static_cast<LONG>(-7), static_cast<DWORD>(4000000000u),
           static_cast<DWORD>(0xbeef)),
         L"-7|4000000000|beef"},
        {F(L"%hd|%hu|%hhd|%hhu", 70000, 70000, 300, 300), L"4464|4464|44|44"},
        {F(L"%d|%I64d", INT_MIN, static_cast<__int64>(INT64_MIN)), L"-2147483648|-9223372036854775808"},
        {F(L"%*d|%-*d|%.*d", 4, 1, 4, 2, 3, 3), L"   1|2   |003"},
        {F(L"%.*d", -1, 5), L"5"}, // a negative * precision counts as none
        {F(L"%02d:%02d", 5, 9), L"05:09"},
    };
    Check(cases, std::size(cases));
}

TEST(Format, floating_point_conversions) {
    // 3.25 is exact in binary, so one decimal is a true tie and goes to the even digit, 3.2. With
    // the 0 flag the sign comes before the zeros and counts towards the width. The NaN row only
    // looks for the letters nan, leaving the rest of the spelling open.
    const WideCase cases[] = {
        {F(L"%f|%.2f|%0.2f|%8.3f|%-8.1f|", 1.5, 3.14159, 87.5, 2.0, 2.0),
         L"1.500000|3.14|87.50|   2.000|2.0     |"},
        {F(L"%*.*f", 7, 1, 3.25), L"    3.2"},
        {F(L"%e|%E|%.1e", 12345.678, 0.00012, 1.0), L"1.234568e+04|1.200000E-04|1.0e+00"},
        {F(L"%g|%G|%g", 0.0001, 1e-10, 100000.0), L"0.0001|1E-10|100000"},
        {F(L"%+.1f|% .1f|%010.2f", 1.0, 1.0, -3.5), L"+1.0| 1.0|-000003.50"},
        {F(L"%a", 1.0), L"0x1.0000000000000p+0"},
        {F(L"%Lf|%lf", 2.5, 2.5), L"2.500000|2.500000"}, // L means double on the target
        {F(L"%.1f", std::nan("")).find(L"nan") != std::wstring::npos ? std::wstring(L"ok") : L"no", L"ok"},
    };
    Check(cases, std::size(cases));
}

TEST(Format, pointers_print_every_hexadecimal_digit_in_capitals) {
    // Six significant digits are padded to sixteen, the full width of a 64-bit pointer, with no 0x
    // prefix.
    void* p = reinterpret_cast<void*>(static_cast<uintptr_t>(0xabc123));
    EXPECT_EQ(F(L"%p", p), L"0000000000ABC123");
}

TEST(Format, invalid_or_refused_conversions_fail_the_call_without_writing_through_arguments) {
    // This address is handed to every format below, so a conversion that stored through its
    // argument would change the marker value checked at the end.
    int written = 0xdeadbeef;
    wchar_t buffer[16];
    // The list mixes a storing conversion, a format that ends inside a conversion, letters that
    // are not accepted, and size prefixes that do not fit text. For the second one the valid text
    // before the percent sign must not remain in the buffer either.
    const wchar_t* formats[] = {L"%n", L"ab%", L"%k", L"%Z", L"%Ls", L"%I64s"};
    for (const wchar_t* format : formats) {
        SCOPED_TRACE(testing::Message() << "format " << testing::PrintToString(std::wstring(format)));
        wmemset(buffer, L'#', 16);
        errno = 0;
        EXPECT_EQ(_snwprintf(buffer, 16, format, &written), -1);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(buffer[0], L'\0');
        EXPECT_EQ(swprintf_s(buffer, 16, format, &written), -1);
        EXPECT_EQ(_scwprintf(format, &written), -1);
    }
    EXPECT_EQ(written, static_cast<int>(0xdeadbeef));
}

TEST(Format, snwprintf_leaves_a_full_or_overflowing_buffer_unterminated) {
    wchar_t buffer[8];
    wmemset(buffer, L'#', 8);
    EXPECT_EQ(_snwprintf(buffer, 4, L"%d", 1234), 4); // exactly full: no terminator
    // The fifth character is still the fill, so nothing was written past the count of 4.
    EXPECT_EQ(std::wstring(buffer, 5), L"1234#");

    wmemset(buffer, L'#', 8);
    // Overflow keeps the first four characters but returns -1, which is how a caller tells it from
    // the exactly full case that returns 4.
    EXPECT_EQ(_snwprintf(buffer, 4, L"%s", L"abcdef"), -1);
    EXPECT_EQ(std::wstring(buffer, 5), L"abcd#");

    wmemset(buffer, L'#', 8);
    EXPECT_EQ(_snwprintf(buffer, 4, L"ab"), 2);
    EXPECT_EQ(std::wstring(buffer, 4), std::wstring(L"ab\0#", 4));

    EXPECT_EQ(_snwprintf(nullptr, 0, L"%s=%d", L"key", 100), 7); // size query
    errno = 0;
    // A null buffer is accepted only together with a count of zero. With a nonzero count it is an
    // invalid argument.
    EXPECT_EQ(_snwprintf(nullptr, 4, L"x"), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_snwprintf(buffer, 8, nullptr), -1);
}

TEST(Format, swprintf_s_always_terminates_and_empties_the_buffer_on_overflow) {
    wchar_t buffer[6];
    wmemset(buffer, L'#', 6);
    // Five digits and the terminator fill the six places exactly; one more digit below is already
    // an overflow.
    EXPECT_EQ(swprintf_s(buffer, 6, L"%d", 12345), 5);
    EXPECT_STREQ(buffer, L"12345");

    wmemset(buffer, L'#', 6);
    errno = 0;
    EXPECT_EQ(swprintf_s(buffer, 6, L"%d", 123456), -1); // no room for the terminator
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(buffer[0], L'\0');

    wmemset(buffer, L'#', 6);
    EXPECT_EQ(swprintf_s(buffer, L"%s!", L"hi"), 3); // the array form takes the size from the array
    EXPECT_STREQ(buffer, L"hi!");
    // Seven letters need eight places and the array has six. This form empties the buffer as well,
    // where _snwprintf would keep the cut text.
    EXPECT_EQ(_swprintf(buffer, L"%s", L"toolong"), -1);
    EXPECT_EQ(buffer[0], L'\0');

    errno = 0;
    EXPECT_EQ(swprintf_s(nullptr, 6, L"x"), -1);
    EXPECT_EQ(swprintf_s(buffer, 0, L"x"), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST(Format, the_length_estimate_counts_exactly_what_formatting_writes) {
    // 3 letters, a dash, 5 for the padded number, a dash and 1 for the two UTF-8 bytes that decode
    // to one character make 11.
    EXPECT_EQ(_scwprintf(L"%s-%5d-%S", L"abc", 7, "\xc3\xa9"), 11);
    EXPECT_EQ(_scwprintf(L""), 0);
    // One digit, the point and 100 decimals.
    EXPECT_EQ(_scwprintf(L"%.*f", 100, 1.0), 102); // longer than any small scratch buffer
    wchar_t big[200];
    EXPECT_EQ(_snwprintf(big, 200, L"%.*f", 100, 1.0), 102);
    EXPECT_EQ(std::wstring(big).substr(0, 4), L"1.00");
}

TEST(Format, wsprintf_stops_at_1024_characters_and_has_no_floating_point) {
    static wchar_t buffer[2048];
    wmemset(buffer, L'#', 2048);
    std::wstring longText(1500, L'a');
    // Text that is too long is cut, not refused: the return value is the 1023 characters kept and
    // the terminator takes place 1023. The buffer is larger than the limit, so the untouched fill
    // behind it can be checked.
    EXPECT_EQ(wsprintfW(buffer, L"%s", longText.c_str()), 1023);
    EXPECT_EQ(buffer[1023], L'\0');
    EXPECT_EQ(buffer[1024], L'#');

    EXPECT_EQ(wsprintfW(buffer, L"%s %d %S %c", L"w", -3, "n", L'c'), 8);
    EXPECT_STREQ(buffer, L"w -3 n c");

    SetLastError(0xdeadbeef);
    // A refused format returns 0 here instead of -1, reports through the last error instead of
    // errno, and leaves an empty string.
    EXPECT_EQ(wsprintfW(buffer, L"%f", 1.0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_STREQ(buffer, L"");
}

TEST(Format, eight_bit_functions_read_plain_s_and_c_as_8_bit) {
    // The roles of %s and %S are swapped against the wide functions, and wide arguments are
    // written out as UTF-8, so a single %C can produce three bytes.
    EXPECT_EQ(N("[%s|%S|%ls|%c|%C|%hs]", "utf8 \xc3\xa9", L"w\u00e9", L"x", 'q', L'\u20ac', "h"),
              "[utf8 \xc3\xa9|w\xc3\xa9|x|q|\xe2\x82\xac|h]");
    // The double nearest to 1.005 lies slightly below it, so two decimals give 1.00.
    EXPECT_EQ(N("%5.2f|%-4d|%I64d", 1.005, 3, 1LL << 40), " 1.00|3   |1099511627776");
    EXPECT_EQ(N("raw \xff byte"), "raw \xff byte"); // literal bytes pass through untouched

    char buffer[4];
    memset(buffer, '#', sizeof buffer);
    // The 8-bit pair keeps the same split: _snprintf fills all four bytes without a terminator,
    // while sprintf_s fails and empties the buffer.
    EXPECT_EQ(_snprintf(buffer, 4, "%s", "abcdef"), -1);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(sprintf_s(buffer, "%d", 12345), -1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(sprintf_s(buffer, 4, "%d", 123), 3);
    EXPECT_STREQ(buffer, "123");
    EXPECT_EQ(_scprintf("%S", L"\u20ac"), 3); // counted in bytes
}
