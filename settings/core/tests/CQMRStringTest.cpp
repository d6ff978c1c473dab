// CQMRString: construction, buffer reuse and growth, comparisons, extraction, editing and formatting.
#include "CQMRString.h"

#include "qmr/debuglog.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// GetAllocLength counts bytes, so the tests state room in characters, terminator included, times
// this size: an exact buffer for "abc" is 4 * kChar, 16 bytes.
const int kChar = static_cast<int>(sizeof(WCHAR));

// Reads up to the first zero, so it hides anything after an embedded one: "abc" with a zero set at
// index 1 gives "a" here but three characters from CharsOf.
std::wstring TextOf(const CQMRString& s) {
    return std::wstring(static_cast<LPCWSTR>(s));
}

// The whole text by its length, zero characters included.
std::wstring CharsOf(const CQMRString& s) {
    return std::wstring(s.GetBuffer(), s.GetLength());
}

} // namespace

// A default string counts no room yet still has a buffer to point at, so a zero from
// GetAllocLength must not be taken to mean a null GetBuffer.
TEST(CQMRString, a_default_string_is_empty_with_no_counted_buffer) {
    CQMRString s;
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetAllocLength(), 0);
    EXPECT_TRUE(s.IsEmpty());
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_EQ(TextOf(s), L"");
}

// Unusable sources give an empty string with room for 2 characters, while usable ones get their
// length plus the terminator. A count past the end is refused, not clipped: 5 characters of "abc"
// give nothing. The 8-bit row has five bytes, but the last two are one UTF-8 character, so 4 + 1 =
// 5 characters of room.
TEST(CQMRString, constructors_take_only_usable_sources) {
    struct Case {
        const char* name;
        // Each string is built in place inside the array. A copy would get an exact buffer of its
        // own, and the room checked below would then be the copy's and not the constructor's.
        CQMRString s;
        std::wstring text;
        int allocChars;
    } cases[] = {
        {"repeated character", CQMRString(L'x', 3), L"xxx", 4},
        {"character count 0", CQMRString(L'x', 0), L"", 2},
        {"negative count", CQMRString(L'x', -2), L"", 2},
        {"zero character", CQMRString(L'\0', 4), L"", 2},
        {"wide text", CQMRString(L"abc"), L"abc", 4},
        {"null wide text", CQMRString(static_cast<LPCWSTR>(nullptr)), L"", 2},
        {"empty wide text", CQMRString(L""), L"", 2},
        {"counted prefix", CQMRString(L"abcdef", 3), L"abc", 4},
        {"count beyond the text", CQMRString(L"abc", 5), L"", 2},
        {"negative count of text", CQMRString(L"abc", -1), L"", 2},
        {"null counted text", CQMRString(static_cast<LPCWSTR>(nullptr), 2), L"", 2},
        {"8-bit text", CQMRString("caf\xc3\xa9"), L"caf\u00e9", 5},
        {"null 8-bit text", CQMRString(static_cast<LPCSTR>(nullptr)), L"", 2},
        {"empty 8-bit text", CQMRString(""), L"", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharsOf(c.s), c.text) << c.name;
        EXPECT_EQ(c.s.GetAllocLength(), c.allocChars * kChar) << c.name;
    }
}

TEST(CQMRString, a_copy_owns_an_exact_buffer_of_its_own) {
    CQMRString src(L"hello");
    // The source keeps its 6 characters of room from "hello" while holding 3, so a copy that took
    // over the room instead of the length would report 6, not 4.
    src = L"abc"; // spare room in the source is not copied
    CQMRString copy(src);
    EXPECT_EQ(TextOf(copy), L"abc");
    EXPECT_EQ(copy.GetAllocLength(), 4 * kChar);
    EXPECT_NE(copy.GetBuffer(), src.GetBuffer());
    // Writing to the copy and then reading the source shows that no buffer is shared, which two
    // different pointers alone would not prove for the text.
    copy.SetAt(0, L'X');
    EXPECT_EQ(TextOf(src), L"abc");

    CQMRString none;
    CQMRString emptyCopy(none);
    EXPECT_EQ(emptyCopy.GetLength(), 0);
    // Copying a default string counts 1 character, the terminator, although the source itself
    // counts 0.
    EXPECT_EQ(emptyCopy.GetAllocLength(), 1 * kChar);
}

TEST(CQMRString, assigning_wide_text_reuses_the_buffer_unless_it_is_longer_than_the_text) {
    CQMRString s(L"hello");
    LPWSTR pOriginal = s.GetBuffer();
    // Three characters are not longer than the current five, so the text is written into the old
    // buffer and the room stays at 5 + 1 = 6.
    s = L"abc";
    EXPECT_EQ(TextOf(s), L"abc");
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetAllocLength(), 6 * kChar);
    EXPECT_EQ(s.GetBuffer(), pOriginal);

    // The rule compares with the length, not the room: four characters take a new buffer.
    s = L"abcd";
    // The room shrinks from 6 to 5 here: "abcd" would have fitted the old buffer, but it is longer
    // than the 3 characters held.
    EXPECT_EQ(s.GetAllocLength(), 5 * kChar);

    s = L"hello world";
    EXPECT_EQ(TextOf(s), L"hello world");
    EXPECT_EQ(s.GetAllocLength(), 12 * kChar);

    // A null wide text clears the string and also drops the 12-character buffer for one of 2
    // characters. A null 8-bit text, by contrast, leaves the string alone.
    s = static_cast<LPCWSTR>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetAllocLength(), 2 * kChar);
}

TEST(CQMRString, assigning_text_from_inside_the_string_reads_it_before_it_moves) {
    CQMRString s(L"hello");
    // The source is the tail of the string's own buffer. With 3 characters against 5 the buffer is
    // reused, so source and target overlap and the copy has to cope with that.
    s = s.GetBuffer() + 2;
    EXPECT_EQ(TextOf(s), L"llo");
    s = static_cast<LPCWSTR>(s);
    EXPECT_EQ(TextOf(s), L"llo");
}

TEST(CQMRString, assigning_strings_and_characters) {
    CQMRString s(L"abc");
    LPWSTR pBefore = s.GetBuffer();
    // Self-assignment has to leave the buffer alone; freeing it first would destroy the text about
    // to be copied.
    s = s;
    EXPECT_EQ(s.GetBuffer(), pBefore);
    EXPECT_EQ(TextOf(s), L"abc");

    CQMRString other(L"wxyz");
    s = other;
    EXPECT_EQ(TextOf(s), L"wxyz");
    EXPECT_EQ(s.GetAllocLength(), 5 * kChar);
    // An empty string object leaves room for 1 character, where a null wide text leaves room for
    // 2.
    s = CQMRString();
    EXPECT_EQ(s.GetAllocLength(), 1 * kChar);

    // A zero character is stored as text of length 1. IsEmpty goes by the length and says false,
    // although the string reads as empty through its conversion.
    s = L'\0';
    EXPECT_EQ(s.GetLength(), 1);
    EXPECT_EQ(TextOf(s), L"");
    EXPECT_FALSE(s.IsEmpty());

    struct {
        char ch;
        WCHAR expected;
    } bytes[] = {{'A', L'A'}, {'\x7f', 0x7f}, {'\x80', 0xFF80}, {'\xff', 0xFFFF}};
    // A single char is not decoded as UTF-8. Values from 0x80 up are sign-extended to 16 bits and
    // no further: 0x80 is -128, which becomes 0xFF80 and not 0xFFFFFF80, even though a WCHAR has 4
    // bytes.
    for (const auto& b : bytes) {
        s = b.ch;
        EXPECT_EQ(s.GetLength(), 1);
        EXPECT_EQ(s.GetAt(0), b.expected) << static_cast<int>(static_cast<unsigned char>(b.ch));
    }
}

TEST(CQMRString, assigning_8_bit_text_converts_it_and_a_null_text_changes_nothing) {
    CQMRString s(L"keep");
    // Null and empty differ for 8-bit text: null keeps "keep", while the empty text assigned below
    // clears the string.
    s = static_cast<LPCSTR>(nullptr);
    EXPECT_EQ(TextOf(s), L"keep");
    // The first three bytes are one UTF-8 character, so five bytes become a text of three
    // characters.
    s = "\xe4\xb8\xad-x";
    EXPECT_EQ(TextOf(s), L"\u4e2d-x");
    s = "";
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CQMRString, appending_builds_an_exact_buffer_of_the_summed_length) {
    CQMRString s(L"hello");
    s = L"ab";
    // The buffer still has room for 6 characters and "abcd" needs 5, but appending does not use
    // spare room: it builds a new buffer of 2 + 2 + 1 = 5.
    s += L"cd";
    EXPECT_EQ(TextOf(s), L"abcd");
    EXPECT_EQ(s.GetAllocLength(), 5 * kChar);

    s += CQMRString(L"ef");
    EXPECT_EQ(TextOf(s), L"abcdef");
    // The appended text lies in the buffer being replaced, so the old buffer may go only after
    // both halves are copied: 6 + 6 characters and a terminator make 13.
    s += s;
    EXPECT_EQ(TextOf(s), L"abcdefabcdef");
    EXPECT_EQ(s.GetAllocLength(), 13 * kChar);

    s += static_cast<LPCWSTR>(nullptr);
    EXPECT_EQ(s.GetLength(), 12);
    s += L'!';
    EXPECT_EQ(TextOf(s), L"abcdefabcdef!");
    // An appended zero counts as a character, taking the length from 13 to 14. GetAt also returns
    // zero outside the text, so the length check is the one that proves it was stored.
    s += L'\0';
    EXPECT_EQ(s.GetLength(), 14);
    EXPECT_EQ(s.GetAt(13), L'\0');
}

TEST(CQMRString, indexes_outside_the_text_read_zero_and_write_nothing) {
    CQMRString s(L"abc");
    // Index 3 is the terminator's place. SetAt has to refuse it as well, because a character
    // written there would leave the text without an end.
    for (int index : {-1, 3, 4, INT_MAX, INT_MIN}) {
        EXPECT_EQ(s.GetAt(index), 0) << index;
        EXPECT_EQ(s[index], 0) << index;
        s.SetAt(index, L'X');
    }
    EXPECT_EQ(CharsOf(s), L"abc");
    EXPECT_EQ(s[1], L'b');
    // A zero written inside the text does not shorten it: the length stays 3 while readers that
    // stop at a zero see only "a".
    s.SetAt(1, L'\0');
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(TextOf(s), L"a");

    EXPECT_TRUE(s.Empty());
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetAllocLength(), 2 * kChar);
}

// Results are exactly -1, 0 or 1. The pairs @ and `, and [ and {, lie 0x20 apart just as A and a
// do, so folding by that bit alone would wrongly make them equal. In "ab" against "abc" the
// terminator meets 'c' and gives -1.
TEST(CQMRString, no_case_comparison_folds_ascii_letters_only_and_lets_the_terminator_take_part) {
    struct {
        LPCWSTR s;
        LPCWSTR text;
        int expected;
    } cases[] = {
        {L"abc", L"ABC", 0},       {L"ABC", L"abc", 0}, {L"abd", L"ABC", 1}, {L"a", L"B", 1},
        {L"B", L"a", -1},          {L"ab", L"abc", -1}, {L"abc", L"ab", 1},  {L"", L"", 0},
        {L"@", L"`", -1},          {L"`", L"@", 1},     {L"[", L"{", -1},    {L"{", L"[", 1},
        {L"\u00e9", L"\u00c9", 1}, {L"a", nullptr, 1},  {L"", nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQMRString(c.s).CompareNoCase(c.text), c.expected)
            << std::wstring(c.s) << L" / " << (c.text ? c.text : L"(null)");
}

// Only the sign of these results is checked, unlike the exact -1, 0 and 1 expected of
// CompareNoCase, so callers should not rely on a particular size.
TEST(CQMRString, ordinal_and_bounded_comparisons) {
    CQMRString s(L"abcd");
    EXPECT_EQ(s.Compare(L"abcd"), 0);
    EXPECT_LT(s.Compare(L"abce"), 0);
    EXPECT_GT(s.Compare(L"ABCD"), 0);
    EXPECT_GT(s.Compare(nullptr), 0);
    EXPECT_EQ(CQMRString().Compare(nullptr), 0);

    EXPECT_EQ(s.CompareN(L"abzz", 2), 0);
    // The third characters decide: 'c' is below 'z'. With a count of 2 the same texts are equal,
    // and with 0 any texts are.
    EXPECT_LT(s.CompareN(L"abzz", 3), 0);
    EXPECT_EQ(s.CompareN(L"zz", 0), 0);
    EXPECT_GT(s.CompareN(nullptr, 2), 0);

    EXPECT_EQ(s.CompareNoCaseN(L"ABzz", 2), 0);
    EXPECT_LT(s.CompareNoCaseN(L"ABzz", 3), 0);
    // The count of 10 runs past both texts, so the comparison has to stop at the terminators and
    // not read beyond them.
    EXPECT_EQ(CQMRString(L"ab").CompareNoCaseN(L"AB", 10), 0);
    EXPECT_GT(s.CompareNoCaseN(nullptr, 2), 0);
}

// The operators are separate overloads for string with string, string with text, and text with
// string, so each group is checked by itself.
TEST(CQMRString, free_operators_compare_ordinally_in_both_directions) {
    CQMRString a(L"a"), b(L"b");
    EXPECT_TRUE(a == CQMRString(L"a"));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= a && a >= a);
    EXPECT_FALSE(b <= a);

    EXPECT_TRUE(a == L"a");
    EXPECT_TRUE(a != L"A");
    EXPECT_TRUE(a < L"b");
    EXPECT_TRUE(b > L"a");
    EXPECT_TRUE(a <= L"a");
    EXPECT_TRUE(a >= L"a");

    // With the text on the left the sense is reversed.
    EXPECT_TRUE(L"a" == a);
    EXPECT_TRUE(L"b" != a);
    EXPECT_TRUE(L"a" < b);
    // An overload that swapped its operands without turning the sense round would answer a < "b",
    // which is true, instead of "b" < a.
    EXPECT_FALSE(L"b" < a);
    EXPECT_TRUE(L"b" > a);
    EXPECT_TRUE(L"b" >= a);
    EXPECT_FALSE(L"b" <= a);

    LPCWSTR none = nullptr;
    EXPECT_TRUE(CQMRString() == none);
    EXPECT_TRUE(a > none);
}

// A range that does not fit gives an empty string, not the part that does. In "abcde", Mid(2, 3)
// ends at 5, exactly the length, and gives "cde"; Mid(3, 3) would end at 6 and gives nothing, not
// "de". With a count of INT_MAX, first plus count does not fit in an int, so the range check must
// not be fooled by a wrapped sum.
TEST(CQMRString, extraction_gives_empty_strings_outside_the_text) {
    CQMRString s(L"abcde");
    struct {
        const char* name;
        CQMRString result;
        LPCWSTR expected;
    } cases[] = {
        {"Mid 2,3", s.Mid(2, 3), L"cde"},
        {"Mid 3,3", s.Mid(3, 3), L""},
        {"Mid -1,2", s.Mid(-1, 2), L""},
        {"Mid 1,-1", s.Mid(1, -1), L""},
        {"Mid 1,INT_MAX", s.Mid(1, INT_MAX), L""},
        {"Mid 0,0", s.Mid(0, 0), L""},
        {"Mid 1", s.Mid(1), L"bcde"},
        {"Mid 5", s.Mid(5), L""},
        {"Mid -1", s.Mid(-1), L""},
        {"Left 2", s.Left(2), L"ab"},
        {"Left 5", s.Left(5), L"abcde"},
        {"Left 6", s.Left(6), L""},
        {"Left -1", s.Left(-1), L""},
        {"Right 2", s.Right(2), L"de"},
        {"Right 5", s.Right(5), L"abcde"},
        {"Right 0", s.Right(0), L""},
        {"Right 6", s.Right(6), L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharsOf(c.result), c.expected) << c.name;
        EXPECT_EQ(c.result.GetLength(), static_cast<int>(wcslen(c.expected))) << c.name;
    }
}

TEST(CQMRString, searches_stay_inside_the_text) {
    CQMRString s(L"abcabc");
    EXPECT_EQ(s.Find(L'c'), 2);
    EXPECT_EQ(s.Find(L'c', 3), 5);
    EXPECT_EQ(s.Find(L'c', 6), -1);
    // A negative start finds nothing; it is not taken as a search from the beginning.
    EXPECT_EQ(s.Find(L'a', -1), -1);
    EXPECT_EQ(s.Find(L'z'), -1);
    // The terminator is not part of the text, so searching for zero does not return the length.
    EXPECT_EQ(s.Find(L'\0'), -1);
    EXPECT_EQ(s.ReverseFind(L'a'), 3);
    EXPECT_EQ(s.ReverseFind(L'z'), -1);
    EXPECT_EQ(s.FindOneOf(L"xc"), 2);
    EXPECT_EQ(s.FindOneOf(L""), -1);
    EXPECT_EQ(s.FindOneOf(nullptr), -1);
    EXPECT_EQ(s.Find(L"bc"), 1);
    EXPECT_EQ(s.Find(L"bc", 2), 4);
    EXPECT_EQ(s.Find(L"bc", 5), -1);
    EXPECT_EQ(s.Find(L"bc", -1), -1);
    // An empty search text is not found, unlike wcsstr, which would match at the start.
    EXPECT_EQ(s.Find(L""), -1);
    EXPECT_EQ(s.Find(static_cast<LPCWSTR>(nullptr)), -1);
    // The start lies past the terminator, so it has to be refused before anything is read from
    // there.
    EXPECT_EQ(CQMRString(L"abc").Find(L"c", 5), -1);
    EXPECT_EQ(CQMRString(L"abc").Find(L"abcd"), -1);
}

// Matching goes from left to right and resumes after the inserted text. "aaa" with "aa" to "b"
// matches at 0 and leaves one 'a', giving "ba". Replacing "a" by "aa" would not end if the new
// text were searched too. A null new text deletes the matches, and a null or empty old text
// changes nothing.
TEST(CQMRString, replacing_text_never_searches_what_it_inserted) {
    struct {
        LPCWSTR text;
        LPCWSTR oldText;
        LPCWSTR newText;
        LPCWSTR expected;
    } cases[] = {
        {L"abcd", L"cd", L"x", L"abx"},  {L"aXa", L"a", L"aa", L"aaXaa"},  {L"aaa", L"aa", L"b", L"ba"},
        {L"abab", L"ab", nullptr, L""},  {L"abc", L"", L"x", L"abc"},      {L"abc", nullptr, L"x", L"abc"},
        {L"abc", L"abcd", L"x", L"abc"}, {L"xx", L"x", L"xyx", L"xyxxyx"},
    };
    for (const auto& c : cases) {
        CQMRString s(c.text);
        // This overload returns 0 whether or not anything was replaced, so its result cannot tell
        // a caller that the text changed.
        EXPECT_EQ(s.Replace(c.oldText, c.newText), 0);
        EXPECT_EQ(CharsOf(s), c.expected) << c.text;
    }

    CQMRString self(L"abc");
    // The search text is the string's own buffer, so it has to stay readable until the replacement
    // has been built.
    self.Replace(self.GetBuffer(), L"x");
    EXPECT_EQ(TextOf(self), L"x");
}

TEST(CQMRString, replacing_and_removing_characters) {
    CQMRString s(L"a.b.c");
    EXPECT_EQ(s.Replace(L'.', L'/'), 1); // one less than replaced
    EXPECT_EQ(TextOf(s), L"a/b/c");
    // No match gives 0 - 1 = -1 and a single match gives 0, so a zero result means one
    // replacement, not none.
    EXPECT_EQ(s.Replace(L'z', L'y'), -1);
    EXPECT_EQ(s.Remove(L'/'), 0);
    EXPECT_EQ(CharsOf(s), L"abc");
    // Remove returns 0 here as well as after the two removals above; only the length shows whether
    // anything went.
    EXPECT_EQ(s.Remove(L'q'), 0);
    EXPECT_EQ(CharsOf(s), L"abc");
}

// The return value is the position really used: -3 becomes 0, and 9 becomes 4, the end of "abcd".
TEST(CQMRString, inserting_a_character_clamps_the_position) {
    struct {
        int position;
        int used;
        LPCWSTR expected;
    } cases[] = {{2, 2, L"abxcd"},  {0, 0, L"xabcd"}, {1, 1, L"axbcd"},
                 {-3, 0, L"xabcd"}, {4, 4, L"abcdx"}, {9, 4, L"abcdx"}};
    for (const auto& c : cases) {
        CQMRString s(L"abcd");
        EXPECT_EQ(s.Insert(c.position, L'x'), c.used) << c.position;
        EXPECT_EQ(CharsOf(s), c.expected) << c.position;
    }
}

TEST(CQMRString, inserted_characters_grow_the_buffer_1024_characters_at_a_time) {
    CQMRString s(L"abcd");
    s.Insert(4, L'e');
    // The 5-character buffer is full with "abcd" and its terminator, so the insertion grows it to
    // the old length plus 1024, that is 1028 characters.
    EXPECT_EQ(s.GetAllocLength(), (4 + 1024) * kChar);
    LPWSTR pGrown = s.GetBuffer();
    std::wstring model = L"abcde";
    // In place while a character still fits beside the terminator.
    while (s.GetLength() < 1027) {
        s.Insert(0, L'-');
        model.insert(0, 1, L'-');
        ASSERT_EQ(s.GetBuffer(), pGrown) << s.GetLength();
    }
    // At length 1027 the terminator takes the last of the 1028 places, so this insertion must grow
    // the buffer again, to 1027 + 1024 = 2051. Position 1 makes the growth copy text from both
    // sides of the new character.
    s.Insert(1, L'+');
    model.insert(1, 1, L'+');
    EXPECT_EQ(s.GetAllocLength(), (1027 + 1024) * kChar);
    EXPECT_EQ(CharsOf(s), model);

    CQMRString fresh;
    fresh.Insert(0, L'q');
    EXPECT_EQ(TextOf(fresh), L"q");
    EXPECT_EQ(fresh.GetAllocLength(), 1024 * kChar);
}

TEST(CQMRString, inserting_text_uses_spare_room_or_an_exact_buffer) {
    CQMRString s(L"hello world");
    // Assigning the shorter text leaves the 12-character buffer in place, so the insertion needs
    // only 2 + 2 + 1 = 5 of it and the pointer stays the same.
    s = L"ad";
    LPWSTR pRoom = s.GetBuffer();
    EXPECT_EQ(s.Insert(1, L"bc"), 1);
    EXPECT_EQ(TextOf(s), L"abcd");
    EXPECT_EQ(s.GetBuffer(), pRoom);

    CQMRString exact(L"abcd");
    // Position 99 is clamped to 4. No spare room exists, so the new buffer is exact, 4 + 2 + 1 =
    // 7, without the 1024 extra that inserting a single character adds.
    EXPECT_EQ(exact.Insert(99, L"ef"), 4);
    EXPECT_EQ(TextOf(exact), L"abcdef");
    EXPECT_EQ(exact.GetAllocLength(), 7 * kChar);
    EXPECT_EQ(exact.Insert(-5, static_cast<LPCWSTR>(nullptr)), 0);
    EXPECT_EQ(TextOf(exact), L"abcdef");

    // Text taken from the string itself is copied before the tail moves over it.
    CQMRString self(L"hello world");
    self = L"ab";
    self.Insert(1, self.GetBuffer());
    EXPECT_EQ(TextOf(self), L"aabb");
}

// The result is -1 in every row, whether or not text was deleted. A range running past the end
// deletes nothing: from 3, two characters would end at 5 in a text of 4. A count of INT_MAX must
// also be refused although the sum with the index overflows an int.
TEST(CQMRString, deleting_acts_only_inside_the_text) {
    struct {
        int index;
        int count;
        LPCWSTR expected;
    } cases[] = {{2, 2, L"ab"},    {3, 2, L"abcd"},  {0, 4, L""},           {1, 0, L"abcd"},
                 {-1, 1, L"abcd"}, {1, -1, L"abcd"}, {1, INT_MAX, L"abcd"}, {0, 1, L"bcd"}};
    for (const auto& c : cases) {
        CQMRString s(L"abcd");
        EXPECT_EQ(s.Delete(c.index, c.count), -1);
        EXPECT_EQ(CharsOf(s), c.expected) << c.index << "," << c.count;
    }
}

TEST(CQMRString, make_reverse_reverses_in_place) {
    CQMRString s(L"abcd");
    s.MakeReverse();
    EXPECT_EQ(TextOf(s), L"dcba");
    // With an odd length the middle character has no partner and stays where it is.
    CQMRString odd(L"abc");
    odd.MakeReverse();
    EXPECT_EQ(TextOf(odd), L"cba");
}

// The given characters are trimmed in addition to white space, in any order, so "ab ;,; " loses
// its whole tail. White space here is space, tab, carriage return and line feed, not vertical tab.
// Trimming stops at the first other character, so the x inside "axb" stays, and a null set trims
// white space only.
TEST(CQMRString, trims_remove_white_space_and_the_given_characters_in_any_mix) {
    struct {
        const char* name;
        void (*trim)(CQMRString&);
        LPCWSTR text;
        LPCWSTR expected;
    } cases[] = {
        {"right set", [](CQMRString& s) { s.TrimRight(L",;"); }, L"ab ;,; ", L"ab"},
        {"left set", [](CQMRString& s) { s.TrimLeft(L",;"); }, L" ;,ab", L"ab"},
        {"right white space", [](CQMRString& s) { s.TrimRight(); }, L"a b\t\r\n ", L"a b"},
        {"left white space", [](CQMRString& s) { s.TrimLeft(); }, L"\t\n\r a b", L"a b"},
        {"vertical tab stays", [](CQMRString& s) { s.TrimRight(); }, L"ab\v", L"ab\v"},
        {"vertical tab stays left", [](CQMRString& s) { s.TrimLeft(); }, L"\vab", L"\vab"},
        {"right character", [](CQMRString& s) { s.TrimRight(L'x'); }, L"axb x x", L"axb"},
        {"left character", [](CQMRString& s) { s.TrimLeft(L'x'); }, L"x xaxb", L"axb"},
        {"all trimmed", [](CQMRString& s) { s.TrimLeft(L"ab"); }, L"ab ba", L""},
        {"null set", [](CQMRString& s) { s.TrimRight(static_cast<LPCWSTR>(nullptr)); }, L"ab; ", L"ab;"},
    };
    for (const auto& c : cases) {
        CQMRString s(c.text);
        c.trim(s);
        EXPECT_EQ(CharsOf(s), c.expected) << c.name;
    }
}

TEST(CQMRString, right_trims_keep_the_buffer_and_left_trims_build_a_new_one) {
    CQMRString right(L"abc   ");
    LPWSTR pRight = right.GetBuffer();
    // Only the end moves: a terminator is written at index 3 and the room stays at 6 + 1 = 7
    // characters.
    right.TrimRight();
    EXPECT_EQ(right.GetBuffer(), pRight);
    EXPECT_EQ(right.GetAllocLength(), 7 * kChar);
    EXPECT_EQ(pRight[3], L'\0');

    CQMRString left(L"   abc");
    left.TrimLeft();
    EXPECT_EQ(TextOf(left), L"abc");
    EXPECT_EQ(left.GetAllocLength(), 4 * kChar);
}

TEST(CQMRString, format_handles_every_conversion_the_pages_use) {
    CQMRString s;
    s.Format(L"%d", 7);
    EXPECT_EQ(TextOf(s), L"7");
    // In this wide format %s takes wide text, as Windows has it; %S and %hs take 8-bit text.
    // Passing the wrong kind would make the formatter misread the argument.
    s.Format(L"%s", L"x\u00e9");
    EXPECT_EQ(TextOf(s), L"x\u00e9");
    s.Format(L"%02d:%02d", 5, 30);
    EXPECT_EQ(TextOf(s), L"05:30");
    s.Format(L"%0.2f", 3.14159);
    EXPECT_EQ(TextOf(s), L"3.14");
    s.Format(L"%s%s", L"Speed: ", L"fast");
    EXPECT_EQ(TextOf(s), L"Speed: fast");
    s.Format(L"%d MB/%d MB", 512, 1024);
    EXPECT_EQ(TextOf(s), L"512 MB/1024 MB");
    s.Format(L"%c", L'Z');
    EXPECT_EQ(TextOf(s), L"Z");
    s.Format(L"%d:%s", 3, L"Track");
    EXPECT_EQ(TextOf(s), L"3:Track");
    s.Format(L"%S|%hs|%ls", "8-bit", "narrow", L"wide");
    EXPECT_EQ(TextOf(s), L"8-bit|narrow|wide");
    // The cast makes the shift happen in 64 bits and passes the 64-bit argument that %I64d reads;
    // 1 shifted by 40 does not fit in an int.
    s.Format(L"%I64d %x %%", static_cast<__int64>(1) << 40, 255);
    EXPECT_EQ(TextOf(s), L"1099511627776 ff %");
    s.Format(L"%-5s|%5.1f|%+d", L"ab", 2.3, 4);
    EXPECT_EQ(TextOf(s), L"ab   |  2.3|+4");
    EXPECT_EQ(s.GetLength(), static_cast<int>(wcslen(s)));
}

TEST(CQMRString, format_allocates_once_by_its_estimate) {
    // Estimates: one per literal; 32 or width + precision for integers; a text's length (at least 1,
    // capped by a precision, at least the width); 2 for a character; 'f' formatted with six more digits.
    struct {
        const char* name;
        void (*format)(CQMRString&);
        // Null where only the length and the room are checked and the text itself is not compared.
        LPCWSTR expected;
        int estimate;
    } cases[] = {
        {"%d-%s", [](CQMRString& s) { s.Format(L"%d-%s", 7, L"x"); }, L"7-x", 32 + 1 + 1},
        {"%#x", [](CQMRString& s) { s.Format(L"%#x", 255); }, L"0xff", 2 + 32},
        {"%20.30d", [](CQMRString& s) { s.Format(L"%20.30d", 5); }, nullptr, 50},
        {"%5s", [](CQMRString& s) { s.Format(L"%5s", L"ab"); }, L"   ab", 5},
        {"%.1s", [](CQMRString& s) { s.Format(L"%.1s", L"abc"); }, L"a", 1},
        {"%s empty", [](CQMRString& s) { s.Format(L"%s", L""); }, L"", 1},
        {"%S", [](CQMRString& s) { s.Format(L"%S", "\xc3\xa9t\xc3\xa9"); }, L"\u00e9t\u00e9", 5},
        {"%10c", [](CQMRString& s) { s.Format(L"%10c", L'q'); }, L"         q", 10},
        {"%0.2f", [](CQMRString& s) { s.Format(L"%0.2f", 3.14159); }, L"3.14", 10},
        {"%e", [](CQMRString& s) { s.Format(L"%e", 1.5); }, L"1.500000e+00", 128},
        {"%%", [](CQMRString& s) { s.Format(L"100%%"); }, L"100%", 4},
        {"%s null", [](CQMRString& s) { s.Format(L"%s", static_cast<LPCWSTR>(nullptr)); }, nullptr, 6},
    };
    for (const auto& c : cases) {
        // The old text has 21 characters and so 22 of room. Reusing that buffer for a short result
        // would show up as a wrong allocation.
        CQMRString s(L"old text that is long");
        c.format(s);
        if (c.expected != nullptr) {
            EXPECT_EQ(TextOf(s), c.expected) << c.name;
        }
        EXPECT_EQ(s.GetLength(), static_cast<int>(wcslen(s))) << c.name;
        // The buffer is not cut down to the result: "7-x" keeps 34 + 1 = 35 characters. For %0.2f
        // the estimate is the length of 3.14159000, with 2 + 6 decimals, which is 10. For %S it
        // counts the five bytes, although they convert to three characters.
        EXPECT_EQ(s.GetAllocLength(), (c.estimate + 1) * kChar) << c.name;
    }

    CQMRString self(L"abc");
    self.Format(L"%s", self.GetBuffer()); // its own text, read before the old buffer goes
    EXPECT_EQ(TextOf(self), L"abc");
}

TEST(CQMRString, format_cuts_a_text_the_estimate_undercounts_instead_of_overflowing) {
    // Clearing the log first ensures that the message looked for at the end comes from this Format
    // call.
    qmr::debuglog::Clear();
    WCHAR full[512] = {};
    // The full text is one digit, a point, 200 decimals and "e-01", 206 characters in all. The
    // estimate is 200, so Format keeps the first 200 and loses the last six, exponent included.
    ASSERT_EQ(_snwprintf(full, 511, L"%.200e", 1.0 / 3), 206);
    CQMRString s;
    s.Format(L"%.200e", 1.0 / 3);
    EXPECT_EQ(s.GetAllocLength(), 201 * kChar);
    EXPECT_EQ(s.GetLength(), 200);
    EXPECT_EQ(TextOf(s), std::wstring(full, 200));
    EXPECT_TRUE(qmr::debuglog::Contains(L"cut"));
}

TEST(CQMRString, a_negative_star_width_is_estimated_at_its_size) {
    CQMRString s;
    // A negative star width means left-justified in 40 places. The estimate has to use 40, since
    // the result is 41 characters long with the bar.
    s.Format(L"%*d|", -40, 1);
    EXPECT_EQ(TextOf(s), L"1" + std::wstring(39, L' ') + L"|");
}

TEST(CQMRString, a_format_too_large_to_allocate_leaves_a_usable_empty_string) {
    qmr::debuglog::Clear();
    CQMRString s(L"before");
    // The width asks for 1073741823 characters. With the terminator, at 4 bytes each, that is 2 to
    // the power 32 bytes, more than the 32-bit byte count can hold and exactly 0 if the product
    // wrapped.
    s.Format(L"%*d", INT_MAX / 2, 1);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetLength(), 0);
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_EQ(TextOf(s), L"");
    EXPECT_TRUE(qmr::debuglog::Contains(L"no buffer"));

    // After the failed allocation the string must still take new text, here by appending and
    // further down by inserting a character.
    s += L"after";
    EXPECT_EQ(TextOf(s), L"after");
    // This time the precision, not the width, makes the size impossible, so both star arguments
    // have to reach the size check.
    s.Format(L"%*.*f", 10, INT_MAX / 2, 1.5);
    EXPECT_TRUE(s.IsEmpty());
    s.Insert(0, L'z');
    EXPECT_EQ(TextOf(s), L"z");
}

TEST(CQMRString, a_format_the_formatter_refuses_leaves_an_empty_string) {
    // %n would store the number of characters written so far through the pointer, so an unchanged
    // value shows that the formatter refused it before writing.
    int written = 0x5eadbeef;
    CQMRString s(L"before");
    s.Format(L"a%nb", &written);
    EXPECT_EQ(written, 0x5eadbeef);
    EXPECT_TRUE(s.IsEmpty());

    s.Format(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    // A lone percent sign at the end has no defined conversion, so the test fixes no text and only
    // requires that the result is no longer than the format itself.
    s.Format(L"50%");
    EXPECT_LE(s.GetLength(), 3);
}
