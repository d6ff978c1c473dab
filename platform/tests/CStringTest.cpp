// CString: MFC results for construction, search, extraction, editing, trimming, buffers and formatting.
#include <afx.h>

#include <gtest/gtest.h>

#include <string>

namespace {
// Copies by length and not up to the first terminator, so a wrong length shows as a difference.
// The std::wstring result can be compared with a literal and printed by the test library.
std::wstring W(const CString& s) {
    return std::wstring(s.GetString(), static_cast<size_t>(s.GetLength()));
}
} // namespace

TEST(CString, construction_from_wide_8_bit_and_characters) {
    EXPECT_EQ(W(CString()), L"");
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_EQ(W(CString(L"abc")), L"abc");
    EXPECT_EQ(W(CString(static_cast<LPCWSTR>(nullptr))), L"");
    EXPECT_EQ(W(CString("gr\xc3\xbc\xc3\x9f")), L"gr\u00fc\u00df"); // 8-bit text is UTF-8 here
    EXPECT_EQ(W(CString(static_cast<LPCSTR>(nullptr))), L"");
    // The second argument limits how many characters are taken.
    EXPECT_EQ(W(CString(L"abcdef", 3)), L"abc");
    EXPECT_EQ(W(CString(L"ab", 5)), L"ab"); // never reads past the terminator
    EXPECT_EQ(W(CString(L'x', 3)), L"xxx");
    EXPECT_EQ(W(CString(L'x', 0)), L"");
    EXPECT_EQ(W(CString('q')), L"q");

    CString s(L"hello");
    // Assignment replaces the whole text, whether it comes from 8-bit text, one character or a
    // null pointer, which leaves it empty.
    s = "8-bit";
    EXPECT_EQ(W(s), L"8-bit");
    s = L'w';
    EXPECT_EQ(W(s), L"w");
    s = static_cast<LPCWSTR>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, copies_do_not_share_text) {
    CString a(L"one");
    CString b = a;
    // Changing the copy must leave the first string as it was.
    b.SetAt(0, L'O');
    EXPECT_EQ(W(a), L"one");
    EXPECT_EQ(W(b), L"One");
    // The source lies in the buffer that is being replaced, so the text has to be taken before
    // that buffer is changed or freed.
    a = a.GetString() + 1; // assigning a pointer into itself
    EXPECT_EQ(W(a), L"ne");
}

TEST(CString, characters_by_position_stay_inside_the_text) {
    CString s(L"abc");
    EXPECT_EQ(s.GetAt(1), L'b');
    EXPECT_EQ(s[2], L'c');
    // The index equal to the length reads as the terminator, and so does any index outside the
    // text.
    EXPECT_EQ(s.GetAt(3), L'\0');
    EXPECT_EQ(s.GetAt(-1), L'\0');
    // Writes outside the text are ignored and do not lengthen it.
    s.SetAt(5, L'z');
    s.SetAt(-1, L'z');
    EXPECT_EQ(W(s), L"abc");
    LPCWSTR p = s;
    EXPECT_STREQ(p, L"abc");
}

TEST(CString, find_and_extraction_follow_mfc_results) {
    CString s(L"abcabc");
    // The second argument is the first position searched, and the answer still counts from the
    // start of the text: 'c' from 3 is found at 5. A negative start counts as 0, an empty pattern
    // is found where the search starts, and a start past the end finds nothing.
    struct Case {
        int got;
        int want;
    } finds[] = {
        {s.Find(L'c'), 2},        {s.Find(L'c', 3), 5},    {s.Find(L'c', 6), -1}, {s.Find(L"bc"), 1},
        {s.Find(L"bc", 2), 4},    {s.Find(L"x"), -1},      {s.Find(L"", 2), 2},   {s.Find(L"a", 7), -1},
        {s.ReverseFind(L'a'), 3}, {s.FindOneOf(L"xc"), 2}, {s.Find(L'a', -4), 0},
    };
    for (size_t i = 0; i < std::size(finds); ++i) {
        SCOPED_TRACE(testing::Message() << "find " << i);
        EXPECT_EQ(finds[i].got, finds[i].want);
    }

    CString t(L"abcde");
    // Counts that reach too far are cut to what is there, so Mid(3, 3) gives two characters. A
    // negative start counts as 0 and a negative count gives an empty string. The span functions
    // stop at the first character outside, or inside, the given set.
    struct Part {
        CString got;
        const wchar_t* want;
    } parts[] = {
        {t.Mid(2, 3), L"cde"},
        {t.Mid(3, 3), L"de"},
        {t.Mid(5), L""},
        {t.Mid(1), L"bcde"},
        {t.Mid(-2, 2), L"ab"},
        {t.Left(2), L"ab"},
        {t.Left(9), L"abcde"},
        {t.Left(-1), L""},
        {t.Right(2), L"de"},
        {t.Right(0), L""},
        {t.Right(9), L"abcde"},
        {CString(L"123abc").SpanIncluding(L"0123456789"), L"123"},
        {CString(L"key=value").SpanExcluding(L"="), L"key"},
    };
    for (size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(testing::Message() << "part " << i);
        EXPECT_EQ(W(parts[i].got), parts[i].want);
    }
}

TEST(CString, tokenize_skips_leading_delimiters_and_ends_with_minus_one) {
    CString s(L";;a;bb;;c");
    // Carries the place to go on from between calls: Tokenize reads it and moves it forward.
    int pos = 0;
    std::wstring seen;
    // The position is tested after each call. It becomes -1 only on the call that finds no further
    // token, so the last token "c" is still added. Runs of delimiters yield no empty tokens.
    for (CString token = s.Tokenize(L";", pos); pos != -1; token = s.Tokenize(L";", pos))
        seen += W(token) + L"|";
    EXPECT_EQ(seen, L"a|bb|c|");
    pos = 0;
    EXPECT_TRUE(CString(L";;;").Tokenize(L";", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
    CString whole(L"a;b");
    pos = 0;
    EXPECT_EQ(whole.Tokenize(L"", pos), L"a;b"); // no delimiters: one token, then the end
    EXPECT_TRUE(whole.Tokenize(L"", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
}

TEST(CString, comparisons_are_ordinal_and_case_folding_is_ascii) {
    CString s(L"abc");
    EXPECT_EQ(s.Compare(L"abc"), 0);
    EXPECT_LT(s.Compare(L"abd"), 0);
    EXPECT_GT(s.Compare(L"ab"), 0);
    EXPECT_EQ(s.CompareNoCase(L"ABC"), 0);
    EXPECT_GT(CString(L"abd").CompareNoCase(L"ABC"), 0);
    EXPECT_TRUE(s == L"abc");
    EXPECT_TRUE(L"abc" == s);
    EXPECT_TRUE(s != CString(L"ABC"));
    // The code of 'B' is 0x42 and that of 'a' is 0x61, so the capital is smaller.
    EXPECT_TRUE(CString(L"B") < CString(L"a")); // ordinal: capitals sort first
    EXPECT_TRUE(s < L"b");

    // The letter outside ASCII must come through both conversions unchanged.
    CString mixed(L"Logo.CFG \u00c4");
    EXPECT_EQ(W(mixed.MakeLower()), L"logo.cfg \u00c4");
    EXPECT_EQ(W(mixed.MakeUpper()), L"LOGO.CFG \u00c4");
    EXPECT_EQ(W(CString(L"abc").MakeReverse()), L"cba");
}

TEST(CString, editing_members_return_mfc_counts) {
    CString s(L"aXa");
    // Text just put in is not searched again; otherwise replacing "a" by "aa" would never end.
    EXPECT_EQ(s.Replace(L"a", L"aa"), 2);
    EXPECT_EQ(W(s), L"aaXaa");
    // An empty pattern matches nowhere and changes nothing.
    EXPECT_EQ(s.Replace(L"", L"z"), 0);
    // A null replacement stands for empty text, so both pairs are removed and only the X stays.
    EXPECT_EQ(s.Replace(L"aa", nullptr), 2);
    EXPECT_EQ(W(s), L"X");
    CString t(L"a-b-c");
    EXPECT_EQ(t.Replace(L'-', L'+'), 2);
    EXPECT_EQ(W(t), L"a+b+c");
    EXPECT_EQ(t.Remove(L'+'), 2);
    EXPECT_EQ(W(t), L"abc");

    CString u(L"abcd");
    // Insert and Delete answer the new length, not a position or a number of characters changed.
    EXPECT_EQ(u.Insert(2, L'x'), 5);
    EXPECT_EQ(W(u), L"abxcd");
    // A position past the end appends, 5 + 2 = 7, and the negative one further down inserts at the
    // front.
    EXPECT_EQ(u.Insert(99, L"yz"), 7);
    EXPECT_EQ(W(u), L"abxcdyz");
    EXPECT_EQ(u.Insert(-3, L"<"), 8);
    EXPECT_EQ(W(u), L"<abxcdyz");
    // Without a count one character goes, here the "<" in front.
    EXPECT_EQ(u.Delete(0), 7);
    // Only two characters follow index 5, so the ten asked for are cut to two and five remain.
    EXPECT_EQ(u.Delete(5, 10), 5);
    EXPECT_EQ(W(u), L"abxcd");
    // Neither a start past the end nor a count of 0 removes anything.
    EXPECT_EQ(u.Delete(9, 2), 5);
    EXPECT_EQ(u.Delete(1, 0), 5);

    CString v(L"ab");
    v += L"cd";
    v += CString(L"e");
    v += L'f';
    v += "g";
    // Adds only the first two of the four characters.
    v.Append(L"hijk", 2);
    EXPECT_EQ(W(v), L"abcdefghi");
    EXPECT_EQ(W(CString(L"x") + L"y" + L'z'), L"xyz");
    EXPECT_EQ(W(L"<" + CString(L"m") + CString(L">")), L"<m>");
    v.Empty();
    EXPECT_TRUE(v.IsEmpty());
}

TEST(CString, trims_take_white_space_a_character_or_a_set) {
    // Without an argument white space is trimmed, with one character only that character, with a
    // string every character in it, in any order. Trimming stops at the first other character, so
    // the space inside "ab c" stays.
    struct Case {
        CString got;
        const wchar_t* want;
    } cases[] = {
        {CString(L" \t ab c \r\n").Trim(), L"ab c"},
        {CString(L"  ab  ").TrimLeft(), L"ab  "},
        {CString(L"  ab  ").TrimRight(), L"  ab"},
        {CString(L"xxabxx").Trim(L'x'), L"ab"},
        {CString(L"ab ;,; ").TrimRight(L" ,;"), L"ab"},
        {CString(L" ;,ab").TrimLeft(L" ,;"), L"ab"},
        {CString(L"   ").Trim(), L""},
        {CString(L"\u3000ab").Trim(), L"\u3000ab"}, // only ASCII white space
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(W(cases[i].got), cases[i].want);
    }
}

TEST(CString, buffers_take_the_length_back_on_release) {
    CString s(L"abc");
    // The size asked for leaves out the terminator, so ten characters fit and the copy below may
    // use 11 places.
    LPWSTR p = s.GetBuffer(10);
    EXPECT_STREQ(p, L"abc");
    wcscpy_s(p, 11, L"0123456789");
    // Without an argument the new length is found by looking for the terminator, so the text must
    // have one by now.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 10);

    // Asking for less room than the text needs does not cut it. The zero written at index 2 does
    // that, once the buffer is released.
    p = s.GetBuffer(4);
    p[2] = L'\0';
    s.ReleaseBuffer();
    EXPECT_EQ(W(s), L"01");

    // The length is fixed at 5 in advance, and the release must find the text ended there.
    p = s.GetBufferSetLength(5);
    wmemcpy(p, L"hello", 5); // no terminator written: the length comes from the buffer
    s.ReleaseBuffer();
    EXPECT_EQ(W(s), L"hello");

    s.GetBuffer(0);
    // An explicit length cuts the text without a search for the terminator.
    s.ReleaseBuffer(3);
    EXPECT_EQ(W(s), L"hel");
    s.GetBuffer(0);
    s.ReleaseBuffer(99); // clamped to what the buffer holds
    EXPECT_EQ(W(s), L"hel");
}

TEST(CString, format_uses_the_target_rules_and_accepts_cstring_arguments) {
    CString s;
    s.Format(L"%s-%d", L"x", 7);
    EXPECT_EQ(W(s), L"x-7");
    CString unit(L"MHz");
    // In a wide format %s takes wide text and %S 8-bit text. The CString goes through the variable
    // arguments as an object and must be read as its text.
    s.Format(L"CH%d %0.2f %s %S", 3, 87.5, unit, "8-bit");
    EXPECT_EQ(W(s), L"CH3 87.50 MHz 8-bit");
    s.AppendFormat(L"|%02d", 5);
    EXPECT_EQ(W(s), L"CH3 87.50 MHz 8-bit|05");
    s.Format(L"[%s]", s); // its own text as an argument
    EXPECT_EQ(W(s), L"[CH3 87.50 MHz 8-bit|05]");
    // Long enough to show that the result is not cut to a small fixed size.
    std::wstring longText(3000, L'w');
    s.Format(L"%s", longText.c_str());
    EXPECT_EQ(s.GetLength(), 3000);
    // The %n form is not carried out as a conversion: the result is empty, although s held 3000
    // characters before.
    s.Format(L"%n", &longText);
    EXPECT_TRUE(s.IsEmpty());
}
