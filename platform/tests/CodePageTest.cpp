// Code-page conversions: UTF-8 as the ANSI code page, the -1 and size-query forms and their errors.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Checks MultiByteToWideChar and WideCharToMultiByte where the ANSI code page is UTF-8 and one
// WCHAR holds a whole code point. Fixed cases compare the returned count, the buffer and the last
// error, and a seeded random run then sends text through both directions. A null output with size
// 0 asks for the needed count, and a second call with a buffer of that size does the conversion.
// Buffers and the last error are often preset to markers, so an untouched value can be told from a
// written one.
TEST(CodePage, the_ansi_code_page_is_utf8) {
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    WCHAR wide[8];
    wmemset(wide, 0xdead, 8);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "gr\xc3\xbc\xc3\x9f", -1, wide, 8), 5);
    EXPECT_STREQ(wide, L"gr\u00fc\u00df");
    EXPECT_EQ(GetLastError(), 0xdeadbeefu); // success leaves the last error alone
}

TEST(CodePage, multibyte_to_wide_lengths_terminators_and_size_queries) {
    const char* text = "a\xe2\x82\xac\xf0\x9f\x98\x80";                  // a, euro sign, U+1F600
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), 4); // terminator counted
    // Four bytes cover the one-byte letter and the three-byte euro sign, so the count is 2 with no
    // terminator.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 4, nullptr, 0), 2);

    WCHAR wide[6];
    wmemset(wide, 0xdead, 6);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 4, wide, 6), 2); // an explicit length is not terminated
    EXPECT_EQ(wide[0], L'a');
    EXPECT_EQ(wide[1], L'\u20ac');
    // The marker is still there, which shows that nothing was written after the two converted
    // characters.
    EXPECT_EQ(wide[2], static_cast<WCHAR>(0xdead));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 6), 4);
    EXPECT_EQ(wide[2], static_cast<WCHAR>(0x1F600)); // one WCHAR per code point

    SetLastError(0xdeadbeef);
    // Three places hold the characters but not the terminator that -1 includes, so the call fails
    // instead of cutting the text short.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePage, invalid_utf8_is_replaced_or_refused_on_request) {
    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // b would become part of \xff.
    const char bad[] = "a\xff"
                       "b\xe2\x82"; // a stray byte and a truncated sequence
    WCHAR wide[8];
    // The stray byte gives one U+FFFD and the truncated pair E2 82 gives one for both bytes: a,
    // U+FFFD, b, U+FFFD.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, bad, 5, wide, 8), 4);
    EXPECT_EQ(std::wstring(wide, 4), L"a\uFFFDb\uFFFD");
    const char* overlong = "\xc0\xaf";
    // C0 can never start a valid sequence, so both bytes are replaced separately, unlike the
    // truncated pair above.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, overlong, 2, wide, 8), 2);
    EXPECT_EQ(std::wstring(wide, 2), L"\uFFFD\uFFFD");

    SetLastError(0xdeadbeef);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad, 5, wide, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePage, wide_to_multibyte_encodes_joins_pairs_and_replaces_lone_surrogates) {
    char out[16];
    memset(out, '#', sizeof out);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a\u20ac", -1, out, 16, nullptr, nullptr), 5);
    EXPECT_STREQ(out, "a\xe2\x82\xac");
    // U+00E9 takes two bytes and the terminator one.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u00e9", -1, nullptr, 0, nullptr, nullptr), 3);

    // The two halves join to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as one four-byte
    // sequence and a terminator rather than as two three-byte ones.
    const WCHAR pair[] = {0xD83D, 0xDE00, 0};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, pair, -1, out, 16, nullptr, nullptr), 5);
    EXPECT_STREQ(out, "\xf0\x9f\x98\x80");

    const WCHAR lone[] = {L'x', 0xDC00, 0};
    // One byte for x and three for the encoded U+FFFD that stands in for the unpaired half.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 2, out, 16, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(out, 4), "x\xef\xbf\xbd");
    SetLastError(0xdeadbeef);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 2, out, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    BOOL used = 0xdead;
    // A default character is accepted with CP_ACP, although the same argument with CP_UTF8 is
    // refused, so the two names are not interchangeable even though both mean UTF-8 here.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, lone, 2, out, 16, "?", &used), 2);
    EXPECT_EQ(std::string(out, 2), "x?");
    EXPECT_TRUE(used);
    // The flag is still true from the call before, so false here means the call resets it.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"ok", 2, out, 16, "?", &used), 2);
    EXPECT_FALSE(used);

    SetLastError(0xdeadbeef);
    // The euro sign alone would fit in three bytes, but its terminator needs a fourth.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u20ac", -1, out, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePage, invalid_arguments_are_refused_with_their_documented_errors) {
    WCHAR wide[4];
    char narrow[4];
    BOOL used = FALSE;
    // Each row holds its call in a lambda, so that it runs in the loop, after the last error has
    // been set to the marker. Every row must return 0.
    struct Case {
        const char* what;
        std::function<int()> call;
        DWORD error;
    } cases[] = {
        {"zero length", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"null input", [&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"null output with a size", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", -1, nullptr, 4); },
         ERROR_INVALID_PARAMETER},
        {"unknown code page", [&] { return MultiByteToWideChar(1252, 0, "a", -1, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"flags utf8 does not take",
         [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", -1, wide, 4); }, ERROR_INVALID_FLAGS},
        {"wide zero length",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", 0, narrow, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"used-default flag with utf8",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", -1, narrow, 4, nullptr, &used); },
         ERROR_INVALID_PARAMETER},
        {"default char with utf8",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", -1, narrow, 4, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"wide unknown code page",
         [&] { return WideCharToMultiByte(437, 0, L"a", -1, narrow, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"output inside the input",
         [&] {
             // The same array serves as input and output. Writing bytes over characters that are
             // still to be read would damage the text, so the overlap is refused.
             return WideCharToMultiByte(CP_UTF8, 0, wide, -1, reinterpret_cast<char*>(wide), 4, nullptr,
                                        nullptr);
         },
         ERROR_INVALID_PARAMETER},
    };
    // The lambdas capture wide by reference, so filling it after the table is built is early
    // enough for the row that reads it. Four elements include the terminator.
    wmemcpy(wide, L"abc", 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(CodePage, mixed_valid_and_damaged_utf8_converts_consistently_and_valid_text_round_trips) {
    // The fixed seed gives the same inputs on every run, so a round number in a failure message
    // can be reproduced.
    uint32_t seed = 777;
    // Stores and returns the new state; the unsigned arithmetic wraps at 32 bits.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int validSeen = 0;
    for (int round = 0; round < 2000; ++round) {
        // Valid characters of every length mixed with stray, truncated, overlong, surrogate and
        // out-of-range forms.
        static const char* const pieces[] = {
            "a",    "\xc3\xa9",     "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\x80",
            "\xc3", "\xed\xa0\x80", "\xc0\xaf",     "\xf4\x90\x80\x80", "\xe2\x82",
            "\xff"};
        std::string bytes;
        // The start expression runs once and gives 1 to 6 pieces. The text is never empty, which
        // matters because a length of zero is an error.
        for (uint32_t n = 1 + next() % 6; n > 0; --n)
            bytes += pieces[(next() >> 16) % std::size(pieces)];
        int needed =
            MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        ASSERT_GT(needed, 0);
        std::wstring wide(static_cast<size_t>(needed), L'#');
        ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                      needed),
                  needed);
        // This size query succeeds for damaged input too, since the wide text then holds U+FFFD,
        // an ordinary character to encode.
        int back = WideCharToMultiByte(CP_UTF8, 0, wide.data(), needed, nullptr, 0, nullptr, nullptr);
        std::string again(static_cast<size_t>(back), '#');
        ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide.data(), needed, again.data(), back, nullptr, nullptr),
                  back);
        // The converter itself decides whether the bytes are valid, because neighbouring pieces
        // can join: \xc3 followed by \x80 is a valid U+00C0 although neither is valid alone.
        bool strict = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                          static_cast<int>(bytes.size()), nullptr, 0) != 0;
        if (strict) {
            ++validSeen;
            ASSERT_EQ(again, bytes) << "round " << round; // valid input survives the round trip
        } else {
            // Damaged input cannot be compared with its round trip, but the damage must show as at
            // least one replacement character.
            ASSERT_NE(wide.find(L'\uFFFD'), std::wstring::npos) << "round " << round;
        }
    }
    EXPECT_GT(validSeen, 0); // the round-trip branch ran
}
