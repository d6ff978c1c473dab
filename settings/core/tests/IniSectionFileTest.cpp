// The INI-style section file routines over small UTF-16LE fixtures: reading keys and values, writing keys.
#include "IniSectionFile.h"

#include "FileReplace.h"

#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Runs the section file routines on a temporary device and compares their results and the file's
// bytes with tables of cases. U16 turns a table's text into bytes, IniFile puts them on a new
// device, the routine opens the file by its device path, and the test reads it back by its host
// path. An IniFile must exist before the routine runs; where a test makes several, the device path
// is expected to reach the newest. Writes are also checked for .new and .old files left beside the
// target.
const WCHAR kPath[] = L"\\QMRFlash\\Test.ini";
// The same file as kPath, named from the device root, so the two must change together.
const char kHostPath[] = "QMRFlash/Test.ini";

// The file bytes of a text: UTF-16LE, as the unit writes them.
std::string U16(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        // Low byte first: U+4E2D becomes 2D 4E. Each code unit is split on its own, so surrogate
        // pairs, a lone U+D800 and an embedded NUL reach the file unchanged.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The QMRFlash folder exists from the start, so a test without a file meets a missing file and not
// a missing folder. bytes() reads this object's own device, even after a newer IniFile was made.
class IniFile {
public:
    IniFile() { m_device.makeDir("QMRFlash"); }
    // nullopt leaves no file, while an empty string makes a file of zero bytes; the write table
    // needs both.
    explicit IniFile(const std::optional<std::string>& bytes) : IniFile() {
        if (bytes)
            m_device.writeFile(kHostPath, *bytes);
    }
    std::optional<std::string> bytes(const char* relative = kHostPath) const {
        return m_device.readFile(relative);
    }
    const qmr::testing::TempDevice& device() const { return m_device; }

private:
    qmr::testing::TempDevice m_device;
};

std::vector<std::wstring> Keys(const CStringArray& keys) {
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        out.push_back(static_cast<LPCWSTR>(keys.GetAt(i)));
    return out;
}

// ---- ReadIniString

struct ReadCase {
    const char* what;
    std::u16string file;
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* expected; // "dflt" is the default passed in
};

// A key must start its line, so NAME is not found in USERNAME=x, and so must a header: X=[S] opens
// no section. The search stops at the next header even without [-S-]. K=V at the very end without
// a line end gives dflt, while K= with one gives an empty string.
TEST(ReadIniString, finds_the_value_of_a_key_in_its_own_section_only) {
    const ReadCase cases[] = {
        {"plain", u"[S]\r\nK=V\r\n[-S-]\r\n", L"S", L"K", L"V"},
        {"empty value", u"[S]\r\nK=\r\n[-S-]\r\n", L"S", L"K", L""},
        {"value with =", u"[S]\r\nK=a=b\r\n[-S-]\r\n", L"S", L"K", L"a=b"},
        {"second section", u"[S]\r\nK=1\r\n[-S-]\r\n[T]\r\nK=2\r\n[-T-]\r\n", L"T", L"K", L"2"},
        {"missing key", u"[S]\r\nK=V\r\n[-S-]\r\n", L"S", L"X", L"dflt"},
        {"missing section", u"[S]\r\nK=V\r\n[-S-]\r\n", L"T", L"K", L"dflt"},
        {"case matters", u"[S]\r\nK=V\r\n[-S-]\r\n", L"s", L"k", L"dflt"},
        {"key only in a later section", u"[S]\r\nA=1\r\n[-S-]\r\n[T]\r\nK=2\r\n[-T-]\r\n", L"S", L"K",
         L"dflt"},
        {"key as the tail of a longer key", u"[S]\r\nUSERNAME=x\r\n[-S-]\r\n", L"S", L"NAME", L"dflt"},
        {"longer key before the key", u"[S]\r\nUSERNAME=x\r\nNAME=y\r\n[-S-]\r\n", L"S", L"NAME", L"y"},
        {"last line without line end", u"[S]\r\nA=1\r\nK=V", L"S", L"K", L"dflt"},
        {"header without line end", u"[S]", L"S", L"K", L"dflt"},
        {"header text inside a value", u"[T]\r\nX=[S]\r\nK=bad\r\n[-T-]\r\n[S]\r\nK=good\r\n[-S-]\r\n", L"S",
         L"K", L"good"},
        {"byte-order mark first", u"\xFEFF[S]\r\nK=V\r\n[-S-]\r\n", L"S", L"K", L"V"},
        {"blank and comment lines", u"[S]\r\n\r\n;note\r\nK=V\r\n[-S-]\r\n", L"S", L"K", L"V"},
        {"section without end line", u"[S]\r\nK=V\r\n", L"S", L"K", L"V"},
        {"no end line, next section", u"[S]\r\nA=1\r\n[T]\r\nK=2\r\n[-T-]\r\n", L"S", L"K", L"dflt"},
        {"non-BMP text", u"[S]\r\nK=\xD83D\xDE97\r\n[-S-]\r\n", L"S", L"K", L"\U0001F697"},
        {"text ends at a NUL", u"[S]\r\nA=1\r\n\0K=V\r\n[-S-]\r\n"s, L"S", L"K", L"dflt"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile file(U16(c.file));
        const std::string before = *file.bytes();
        EXPECT_STREQ(ReadIniString(c.section, c.key, L"dflt", kPath), c.expected);
        EXPECT_EQ(*file.bytes(), before); // readers never change the file
    }
}

// Each IniFile stays in scope while the next is made, so the reads rely on kPath going to the
// newest device. Reading a missing file may not create it.
TEST(ReadIniString, gives_the_default_for_missing_empty_and_odd_files) {
    IniFile missing;
    EXPECT_STREQ(ReadIniString(L"S", L"K", L"dflt", kPath), L"dflt");
    EXPECT_FALSE(missing.bytes());

    IniFile empty(std::string{});
    EXPECT_STREQ(ReadIniString(L"S", L"K", L"dflt", kPath), L"dflt");

    // An odd last byte is dropped: here it would have made the last line "K=V" + U+0A78.
    IniFile odd(U16(u"[S]\r\nK=V\r\n[-S-]\r\n") + "x");
    EXPECT_STREQ(ReadIniString(L"S", L"K", L"dflt", kPath), L"V");

    IniFile file(U16(u"[S]\r\nK=V\r\n[-S-]\r\n"));
    // One argument is empty at a time over a file that would otherwise give V, so each default
    // comes from that argument alone.
    EXPECT_STREQ(ReadIniString(L"", L"K", L"dflt", kPath), L"dflt");
    EXPECT_STREQ(ReadIniString(L"S", L"", L"dflt", kPath), L"dflt");
    EXPECT_STREQ(ReadIniString(L"S", L"K", L"dflt", L""), L"dflt");
}

// ---- the key readers

struct KeysCase {
    const char* what;
    std::u16string file;
    // Empty unless the section has its [-S-] line: this reader gives no keys for a block that is
    // not closed.
    std::vector<std::wstring> sectionKeys; // ReadIniSectionKeys
    // Closed or not, the keys up to the next header or the end of the text. A last line b=2
    // without line end counts here, although ReadIniString passes over such a line.
    std::vector<std::wstring> allKeys;     // GetIniSectionKeys
    const WCHAR* section = L"S";
};

TEST(IniSectionKeys, list_the_keys_of_a_section_in_file_order) {
    const KeysCase cases[] = {
        {"one section", u"[S]\r\na=1\r\nb=2\r\n[-S-]\r\n", {L"a", L"b"}, {L"a", L"b"}},
        {"no end line", u"[S]\r\na=1\r\nb=2\r\n", {}, {L"a", L"b"}},
        {"another section follows",
         u"[S]\r\na=1\r\nb=2\r\n[-S-]\r\n[T]\r\nc=3\r\n[-T-]\r\n",
         {L"a", L"b"},
         {L"a", L"b"}},
        {"no end line, another section follows", u"[S]\r\na=1\r\n[T]\r\nc=3\r\n[-T-]\r\n", {}, {L"a"}},
        {"blank and comment lines", u"[S]\r\n\r\na=1\r\n;x\r\nb=2\r\n[-S-]\r\n", {L"a", L"b"}, {L"a", L"b"}},
        {"keys are not trimmed", u"[S]\r\n a =1\r\n=2\r\n[-S-]\r\n", {L" a ", L""}, {L" a ", L""}},
        {"last line without line end", u"[S]\r\na=1\r\nb=2", {}, {L"a", L"b"}},
        {"later section asked for", u"[T]\r\nx=0\r\n[-T-]\r\n[S]\r\na=1\r\n[-S-]\r\n", {L"a"}, {L"a"}},
        {"no such section", u"[T]\r\nx=0\r\n[-T-]\r\n", {}, {}},
        {"country names",
         u"\xFEFF[CountryName]\r\nChina=\x4E2D\x56FD\r\nFrance=France\r\n[-CountryName-]\r\n",
         {L"China", L"France"},
         {L"China", L"France"},
         L"CountryName"},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile file(U16(c.file));

        // The lists are appended to, never cleared.
        CStringArray keys;
        // A marker put in beforehand: a reader that emptied the list would lose it, and where no
        // keys are expected it must be the one entry.
        keys.Add(L"kept");
        ReadIniSectionKeys(keys, c.section, kPath);
        std::vector<std::wstring> expected = c.sectionKeys;
        expected.insert(expected.begin(), L"kept");
        EXPECT_EQ(Keys(keys), expected);

        CStringArray more;
        GetIniSectionKeys(more, c.section, kPath);
        EXPECT_EQ(Keys(more), c.allKeys);
    }
}

// The array just collects keys here; the answers count. T has no end line, so one reader refuses
// it and the other takes it.
TEST(IniSectionKeys, answer_whether_the_section_was_read) {
    IniFile file(U16(u"[S]\r\na=1\r\n[-S-]\r\n[T]\r\nb=2\r\n"));
    CStringArray keys;
    EXPECT_EQ(ReadIniSectionKeys(keys, L"S", kPath), TRUE);
    EXPECT_EQ(ReadIniSectionKeys(keys, L"T", kPath), FALSE); // no end line
    EXPECT_EQ(GetIniSectionKeys(keys, L"T", kPath), TRUE);
    EXPECT_EQ(ReadIniSectionKeys(keys, L"U", kPath), FALSE);
    EXPECT_EQ(GetIniSectionKeys(keys, L"S", L"\\QMRFlash\\Missing.ini"), FALSE);
    EXPECT_EQ(ReadIniSectionKeys(keys, L"", kPath), FALSE);
}

// ---- WriteIniString

struct WriteCase {
    const char* what;
    std::optional<std::u16string> before; // nullopt: no file
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* value;
    int result;
    std::optional<std::u16string> after; // nullopt: the file as it was
};

// A written key goes right below its header and its former line is taken out: NAME=y under
// USERNAME=x comes back as NAME=z above it. A missing section is appended with its end line, after
// a line end if the text lacks one. The bare header [S] gets its line end and the key, but no
// [-S-]. A line break in a value or = in a key would change the line structure, so the write is
// refused.
TEST(WriteIniString, sets_one_key_creating_what_is_missing) {
    const std::u16string block = u"[S]\r\nK=V\r\n[-S-]\r\n";
    const WriteCase cases[] = {
        {"missing file", std::nullopt, L"S", L"K", L"V", 1, block},
        {"empty file", u"", L"S", L"K", L"V", 1, block},
        {"new key first in its section", block, L"S", L"K2", L"V2", 1, u"[S]\r\nK2=V2\r\nK=V\r\n[-S-]\r\n"},
        {"new value for a key", u"[S]\r\nK=V\r\nL=W\r\n[-S-]\r\n", L"S", L"K", L"longer", 1,
         u"[S]\r\nK=longer\r\nL=W\r\n[-S-]\r\n"},
        {"empty value", block, L"S", L"K", L"", 1, u"[S]\r\nK=\r\n[-S-]\r\n"},
        {"new section appended", block, L"T", L"K", L"V", 1, block + u"[T]\r\nK=V\r\n[-T-]\r\n"},
        {"empty key", block, L"S", L"", L"V", 0, std::nullopt},
        {"key only in a later section", u"[S]\r\nA=1\r\n[-S-]\r\n[T]\r\nK=2\r\n[-T-]\r\n", L"S", L"K", L"V",
         1, u"[S]\r\nK=V\r\nA=1\r\n[-S-]\r\n[T]\r\nK=2\r\n[-T-]\r\n"},
        {"key as the tail of a longer key", u"[S]\r\nUSERNAME=x\r\n[-S-]\r\n", L"S", L"NAME", L"y", 1,
         u"[S]\r\nNAME=y\r\nUSERNAME=x\r\n[-S-]\r\n"},
        {"key after a longer key with its tail", u"[S]\r\nUSERNAME=x\r\nNAME=y\r\n[-S-]\r\n", L"S", L"NAME",
         L"z", 1, u"[S]\r\nNAME=z\r\nUSERNAME=x\r\n[-S-]\r\n"},
        {"key line without line end", u"[S]\r\nK=V", L"S", L"K", L"W", 0, std::nullopt},
        {"text without a final line end", u"[S]\r\nK=V\r\n[-S-]", L"T", L"K", L"V", 1,
         u"[S]\r\nK=V\r\n[-S-]\r\n[T]\r\nK=V\r\n[-T-]\r\n"},
        {"header without line end completed", u"[S]", L"S", L"K", L"V", 1, u"[S]\r\nK=V\r\n"},
        {"line break in the value", block, L"S", L"K", L"a\r\nX=1", 0, std::nullopt},
        {"= in the key", block, L"S", L"K=X", L"1", 0, std::nullopt},
        {"line break in the section", block, L"S]\r\nX", L"K", L"1", 0, std::nullopt},
        {"other bytes kept as they are", u"\xFEFF[T]\r\nX=\xD800!\r\n[-T-]\r\n[S]\r\nK=V\r\n[-S-]\r\n", L"S",
         L"K", L"\U0001F697", 1, u"\xFEFF[T]\r\nX=\xD800!\r\n[-T-]\r\n[S]\r\nK=\xD83D\xDE97\r\n[-S-]\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile file(c.before ? std::optional<std::string>(U16(*c.before)) : std::nullopt);
        const std::optional<std::string> before = file.bytes();

        EXPECT_EQ(WriteIniString(c.section, c.key, c.value, kPath), c.result);
        if (c.after) {
            EXPECT_EQ(file.bytes(), U16(*c.after));
        } else {
            EXPECT_EQ(file.bytes(), before);
        }
        // A rewrite goes through these two neighbours, so neither may be left, whether the key was
        // written or refused.
        EXPECT_FALSE(file.bytes("QMRFlash/Test.ini.new"));
        EXPECT_FALSE(file.bytes("QMRFlash/Test.ini.old"));
        if (c.result == 1) { // what was written reads back
            EXPECT_STREQ(ReadIniString(c.section, c.key, L"dflt", kPath), c.value);
        }
    }
}

// The logged numbers count characters from the start of the text. [S] and its line end take 0 to
// 4, so the search begins at 5; A=1 and its line end take 5 to 9, so K is at 10. N is not there
// and gives -1.
TEST(WriteIniString, logs_where_the_key_was_found_and_where_the_search_began) {
    IniFile file(U16(u"[S]\r\nA=1\r\nK=V\r\n[-S-]\r\n"));
    qmr::debuglog::Clear();
    ASSERT_EQ(WriteIniString(L"S", L"K", L"W", kPath), 1);
    ASSERT_EQ(WriteIniString(L"S", L"N", L"1", kPath), 1);
    const std::vector<std::wstring> entries = qmr::debuglog::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], L"[tavo]-----iIndex2 = 10,,,,iIndexT = 5\n");
    EXPECT_EQ(entries[1], L"[tavo]-----iIndex2 = -1,,,,iIndexT = 5\n");
}

// With the file gone and both neighbours present, the new text counts as complete. A reader takes
// it from where it lies and moves nothing. A writer first puts it in place and then edits it, so
// L=1 lands above K=new.
TEST(WriteIniString, finishes_a_rewrite_that_was_cut_short_after_moving_the_old_file_aside) {
    // The state between moving the old text away and moving the complete new text in.
    IniFile file;
    file.device().writeFile("QMRFlash/Test.ini.old", U16(u"[S]\r\nK=old\r\n[-S-]\r\n"));
    file.device().writeFile("QMRFlash/Test.ini.new", U16(u"[S]\r\nK=new\r\n[-S-]\r\n"));

    EXPECT_STREQ(ReadIniString(L"S", L"K", L"dflt", kPath), L"new");
    EXPECT_FALSE(file.bytes());

    ASSERT_EQ(WriteIniString(L"S", L"L", L"1", kPath), 1);
    EXPECT_EQ(file.bytes(), U16(u"[S]\r\nL=1\r\nK=new\r\n[-S-]\r\n"));
    EXPECT_FALSE(file.bytes("QMRFlash/Test.ini.new"));
    EXPECT_FALSE(file.bytes("QMRFlash/Test.ini.old"));
}

TEST(WriteIniString, an_old_file_left_aside_never_makes_a_later_cut_short_new_file_readable) {
    // An old file an earlier replacement left aside, and the file itself removed since.
    IniFile file;
    file.device().writeFile("QMRFlash/Test.ini.old", U16(u"[S]\r\nK=older\r\n[-S-]\r\n"));
    // What a writer does before it writes its new file.
    ASSERT_TRUE(FinishCutShortReplace(kPath));
    EXPECT_FALSE(file.bytes("QMRFlash/Test.ini.old"));
    // So a first write cut short leaves a new file that no reader takes.
    file.device().writeFile("QMRFlash/Test.ini.new", U16(u"[S]\r\nK=to"));
    EXPECT_STREQ(ReadIniString(L"S", L"K", L"dflt", kPath), L"dflt");

    // Beside a whole file as well.
    IniFile whole(U16(u"[S]\r\nK=whole\r\n[-S-]\r\n"));
    whole.device().writeFile("QMRFlash/Test.ini.old", U16(u"[S]\r\nK=older\r\n[-S-]\r\n"));
    ASSERT_EQ(WriteIniString(L"S", L"K", L"next", kPath), 1);
    EXPECT_FALSE(whole.bytes("QMRFlash/Test.ini.old"));
    EXPECT_FALSE(whole.bytes("QMRFlash/Test.ini.new"));
    EXPECT_STREQ(ReadIniString(L"S", L"K", L"dflt", kPath), L"next");
}

// The last path climbs with .. although QMRFlash exists, so it is refused for its form and not for
// a missing folder.
TEST(WriteIniString, a_file_that_cannot_be_made_gives_0) {
    IniFile file;
    EXPECT_EQ(WriteIniString(L"S", L"K", L"V", L"\\NoSuchFolder\\Test.ini"), 0);
    EXPECT_EQ(WriteIniString(L"S", L"K", L"V", L""), 0);
    EXPECT_EQ(WriteIniString(L"S", L"K", L"V", L"\\QMRFlash\\..\\Test.ini"), 0);
}

// ---- WriteIniSectionFile

int WriteSection(const WCHAR* section, const std::vector<const WCHAR*>& keys,
                 const std::vector<const WCHAR*>& values, const WCHAR* path) {
    CStringArray keyList, valueList;
    for (const WCHAR* k : keys)
        keyList.Add(k);
    for (const WCHAR* v : values)
        valueList.Add(v);
    return WriteIniSectionFile(section, keyList, valueList, path);
}

// Nothing of the former text is kept, neither section T nor the key OLD. The keys come out as C,
// B, A, because key-by-key writes put each new key directly below the header.
TEST(WriteIniSectionFile, replaces_the_whole_file_by_one_section_as_key_by_key_writes_would_leave_it) {
    IniFile file(U16(u"[T]\r\nX=1\r\n[-T-]\r\n[S]\r\nOLD=gone\r\n[-S-]\r\n"));
    ASSERT_EQ(WriteSection(L"S", {L"A", L"B", L"C"}, {L"1", L"", L"3"}, kPath), 1);
    EXPECT_EQ(file.bytes(), U16(u"[S]\r\nC=3\r\nB=\r\nA=1\r\n[-S-]\r\n"));
    EXPECT_FALSE(file.bytes("QMRFlash/Test.ini.new"));
    EXPECT_FALSE(file.bytes("QMRFlash/Test.ini.old"));

    // The same text as WriteIniString gives, one key at a time, on a missing file.
    IniFile keyByKey;
    ASSERT_EQ(WriteIniString(L"S", L"A", L"1", kPath), 1);
    ASSERT_EQ(WriteIniString(L"S", L"B", L"", kPath), 1);
    ASSERT_EQ(WriteIniString(L"S", L"C", L"3", kPath), 1);
    EXPECT_EQ(keyByKey.bytes(), file.bytes());
}

// One bad entry refuses the whole call: with A good and B=C bad, A is not written either.
TEST(WriteIniSectionFile, refuses_what_would_break_the_file_and_leaves_it_as_it_was) {
    const std::string before = U16(u"[S]\r\nK=V\r\n[-S-]\r\n");
    struct Case {
        const char* what;
        const WCHAR* section;
        std::vector<const WCHAR*> keys;
        std::vector<const WCHAR*> values;
        const WCHAR* path;
    };
    const Case cases[] = {
        {"no keys", L"S", {}, {}, kPath},
        {"fewer values than keys", L"S", {L"A", L"B"}, {L"1"}, kPath},
        {"= in a key", L"S", {L"A", L"B=C"}, {L"1", L"2"}, kPath},
        {"line break in a value", L"S", {L"A"}, {L"1\r\nX=2"}, kPath},
        {"line break in the section", L"S]\r\nX", {L"A"}, {L"1"}, kPath},
        {"a folder that is not there", L"S", {L"A"}, {L"1"}, L"\\NoSuchFolder\\Test.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile file(before);
        EXPECT_EQ(WriteSection(c.section, c.keys, c.values, c.path), 0);
        EXPECT_EQ(file.bytes(), before);
        EXPECT_FALSE(file.bytes("QMRFlash/Test.ini.new"));
    }
}

} // namespace
