// Tests of CStringListFile: the file's exact bytes, reading back, and what refuses or fails.
#include "CStringListFile.h"

#include "qmr/files.h"
#include "qmr/testing/TempDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks how a list of texts is stored as UTF-16LE, with each text between a pair of $|$
// separators and followed by a line end. The tests put raw bytes on a temporary device or write
// through the class, then compare the bytes or read the list back. Write and Read in the fixture
// make a new object for each call, so nothing but the file carries data from one to the other.
// Write answers 1 or 0, while Read appends to the caller's list and answers a count. Free space is
// a process-wide override, which the fixture clears after each test.
const WCHAR kPath[] = L"\\QMRFlash\\Logo.cfg";
const char kHostPath[] = "QMRFlash/Logo.cfg";

// UTF-16LE bytes of an ASCII text.
std::string Le(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) {
        bytes.push_back(c);
        // The zero high byte makes this right for ASCII text alone; other characters are spelled
        // out as bytes in the tests.
        bytes.push_back('\0');
    }
    return bytes;
}

class StringListFileTest : public ::testing::Test {
protected:
    // The folder has to exist beforehand, because a write into a missing folder fails and does not
    // create it.
    StringListFileTest() { m_device.makeDir("QMRFlash"); }
    ~StringListFileTest() override { qmr::ClearFreeSpaceOverride(); }

    // A missing file gives "" just as an empty one does, so a test that must tell them apart also
    // asks FileExists.
    std::string FileBytes() const { return m_device.readFile(kHostPath).value_or(""); }
    bool FileExists() const { return std::filesystem::exists(m_device.fs() / kHostPath); }
    void PutFile(const std::string& bytes) const { m_device.writeFile(kHostPath, bytes); }

    static int Write(const std::vector<CQMRString>& list) { return CStringListFile(kPath).Write(list); }
    static int Read(std::vector<CQMRString>& list) { return CStringListFile(kPath).Read(list); }

    qmr::testing::TempDevice m_device;
};

TEST_F(StringListFileTest, a_list_of_one_text_is_stored_in_22_bytes_and_reads_back) {
    EXPECT_EQ(1, Write({CQMRString(L"104")}));
    EXPECT_EQ(Le("$|$104$|$\r\n"), FileBytes());
    // Eleven characters of two bytes: three for each separator, three for the text and two for the
    // line end. There is no byte-order mark.
    EXPECT_EQ(22u, FileBytes().size());

    std::vector<CQMRString> list;
    EXPECT_EQ(1, Read(list));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(list[0], L"104");
}

TEST_F(StringListFileTest, several_texts_come_back_in_order_including_empty_and_wide_ones) {
    // The third text has $ and | but not the sequence $|$, and the last has a line end inside it.
    // Both survive because the reader looks for separators and not for lines.
    const std::vector<CQMRString> written = {CQMRString(L"one"), CQMRString(L""), CQMRString(L"a$b|c"),
                                             CQMRString(L"\u00e9\u4e2d\U0001F600"),
                                             CQMRString(L"line\r\nend")};
    EXPECT_EQ(1, Write(written));
    // A character above U+FFFF is stored as a surrogate pair.
    const std::string bytes = FileBytes();
    // U+1F600 is the pair D83D DE00, low byte first. The length 4 is given because the bytes
    // include a zero, which would otherwise end the string early.
    EXPECT_NE(std::string::npos, bytes.find(std::string("\x3D\xD8\x00\xDE", 4)));

    std::vector<CQMRString> list;
    EXPECT_EQ(5, Read(list));
    ASSERT_EQ(written.size(), list.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i], list[i]) << i;
}

TEST_F(StringListFileTest, writing_recreates_the_file_and_reading_appends_to_the_list) {
    // The old content is longer than the new, so bytes left over from it would show in the
    // comparison.
    PutFile(Le("$|$old$|$\r\n$|$older$|$\r\n$|$oldest$|$\r\n"));
    EXPECT_EQ(1, Write({CQMRString(L"7")}));
    EXPECT_EQ(Le("$|$7$|$\r\n"), FileBytes());

    std::vector<CQMRString> list = {CQMRString(L"x"), CQMRString(L"y")};
    // The answer counts the whole list, the two texts already there plus the one read, and not
    // just the new ones.
    EXPECT_EQ(3, Read(list));
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(list[0], L"x");
    EXPECT_EQ(list[2], L"7");
}

TEST_F(StringListFileTest, a_write_goes_through_a_new_file_and_one_cut_short_before_its_move_is_read) {
    PutFile(Le("$|$old$|$\r\n"));
    EXPECT_EQ(1, Write({CQMRString(L"new")}));
    EXPECT_FALSE(std::filesystem::exists(m_device.fs() / "QMRFlash/Logo.cfg.new"));
    EXPECT_FALSE(std::filesystem::exists(m_device.fs() / "QMRFlash/Logo.cfg.old"));
    // A process that died after moving the old list aside and before moving the new one in left the new
    // file beside the old one: it is the list, for reading and for the next write.
    std::filesystem::rename(m_device.fs() / kHostPath, m_device.fs() / "QMRFlash/Logo.cfg.new");
    m_device.writeFile("QMRFlash/Logo.cfg.old", Le("$|$old$|$\r\n"));
    std::vector<CQMRString> list;
    EXPECT_EQ(1, Read(list));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(list[0], L"new");
    // The next write has to start from that same state and end with Logo.cfg alone, leaving
    // neither helper file behind.
    EXPECT_EQ(1, Write({CQMRString(L"newer")}));
    EXPECT_EQ(Le("$|$newer$|$\r\n"), FileBytes());
    EXPECT_FALSE(std::filesystem::exists(m_device.fs() / "QMRFlash/Logo.cfg.new"));
    EXPECT_FALSE(std::filesystem::exists(m_device.fs() / "QMRFlash/Logo.cfg.old"));
}

TEST_F(StringListFileTest, a_first_write_cut_short_is_not_read_and_the_next_write_replaces_it) {
    // Killed while writing the very first list: a new file with no old one beside it may be cut anywhere.
    m_device.writeFile("QMRFlash/Logo.cfg.new", Le("$|$10$|$\r\n$|$sec"));
    std::vector<CQMRString> list;
    EXPECT_EQ(0, Read(list));
    EXPECT_EQ(1, Write({CQMRString(L"7")}));
    EXPECT_EQ(Le("$|$7$|$\r\n"), FileBytes());
    EXPECT_FALSE(std::filesystem::exists(m_device.fs() / "QMRFlash/Logo.cfg.new"));
}

TEST_F(StringListFileTest, an_empty_list_truncates_the_file_and_answers_0) {
    PutFile(Le("$|$5$|$\r\n"));
    // Here 0 does not mean that the file was left alone: it still exists but is now empty. A
    // refused write also answers 0 yet keeps the old bytes, so the answer alone does not tell the
    // two apart.
    EXPECT_EQ(0, Write({}));
    EXPECT_TRUE(FileExists());
    EXPECT_EQ("", FileBytes());

    std::vector<CQMRString> list = {CQMRString(L"kept")};
    // With nothing to read the answer is 0, although the list still holds the caller's item.
    EXPECT_EQ(0, Read(list));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(list[0], L"kept");
}

TEST_F(StringListFileTest, at_most_1000_items_are_stored) {
    std::vector<CQMRString> many;
    for (int i = 0; i < 1200; ++i) {
        CQMRString item;
        item.Format(L"%d", i);
        many.push_back(item);
    }
    // The answer is 1 even though 200 items are left out. Each text is its own index, so "999" in
    // the last place shows that the first 1000 were kept in order.
    EXPECT_EQ(1, Write(many));
    std::vector<CQMRString> list;
    EXPECT_EQ(1000, Read(list));
    ASSERT_EQ(1000u, list.size());
    EXPECT_EQ(list[0], L"0");
    EXPECT_EQ(list[999], L"999");
}

// Items that would not read back whole are refused, and the old file stays as it was.
TEST_F(StringListFileTest, an_item_that_would_not_read_back_whole_is_refused_without_touching_the_file) {
    CQMRString nul(L"a_b");
    // Set afterwards because a zero inside the literal would end the text there. The reader stops
    // at a NUL, so such an item could not come back.
    nul.SetAt(1, 0);
    // An item ending in $| forms a separator with the $ that follows it: x$| is stored as
    // $|$x$|$|$ and would read back as x.
    const std::vector<CQMRString> refused = {CQMRString(L"a$|$b"), CQMRString(L"x$|"), CQMRString(L"$|"),
                                             CQMRString(L"$|$"), nul};
    const std::string old = Le("$|$old$|$\r\n");
    for (const CQMRString& item : refused) {
        PutFile(old);
        // The refused item comes second, so the whole list must be checked before the file is
        // touched; otherwise "fine" would already have replaced the old content.
        EXPECT_EQ(0, Write({CQMRString(L"fine"), item})) << item.GetLength();
        EXPECT_EQ(old, FileBytes());
    }
    // Near misses that do read back whole.
    const std::vector<CQMRString> fine = {CQMRString(L"|$"), CQMRString(L"|$x"), CQMRString(L"a$"),
                                          CQMRString(L"$$")};
    EXPECT_EQ(1, Write(fine));
    std::vector<CQMRString> list;
    EXPECT_EQ(4, Read(list));
    for (size_t i = 0; i < fine.size(); ++i)
        EXPECT_EQ(fine[i], list[i]) << i;
}

TEST_F(StringListFileTest, a_nearly_full_volume_refuses_the_write_and_keeps_the_old_file) {
    const std::string old = Le("$|$3$|$\r\n");
    PutFile(old);
    qmr::SetFreeSpaceOverride(500000);
    EXPECT_EQ(0, Write({CQMRString(L"104")}));
    EXPECT_EQ(old, FileBytes());

    // The limit itself is refused, so more than 500000 bytes must be free.
    qmr::SetFreeSpaceOverride(500001);
    EXPECT_EQ(1, Write({CQMRString(L"104")}));
    EXPECT_EQ(Le("$|$104$|$\r\n"), FileBytes());
}

// The write pass's space rule: an item finding no more than 200 bytes per character left ends the list.
TEST_F(StringListFileTest, a_list_the_free_space_would_cut_short_is_refused) {
    const std::string old = Le("$|$3$|$\r\n");
    PutFile(old);
    // Above the general limit of 500000, so the refusal below comes from the rule per item.
    qmr::SetFreeSpaceOverride(600000);
    const CQMRString big(L'z', 2000);   // needs 400000 free; counts 4000 bytes
    const CQMRString tight(L'y', 2990); // needs 598000 free, finds 596000
    // The second item finds too little space and would end the list, losing the third. The write
    // is refused as a whole rather than storing part of the list.
    EXPECT_EQ(0, Write({big, tight, CQMRString(L"dropped")}));
    EXPECT_EQ(old, FileBytes());
    // On the last item the rule drops nothing, so that list is written whole.
    EXPECT_EQ(1, Write({big, tight}));
    std::vector<CQMRString> list;
    EXPECT_EQ(2, Read(list));
}

TEST_F(StringListFileTest, a_missing_path_or_folder_fails_with_0) {
    EXPECT_EQ(0, CStringListFile(CQMRString(L"")).Write({CQMRString(L"1")}));
    EXPECT_EQ(0, CStringListFile(CQMRString(L"\\NoSuchFolder\\Logo.cfg")).Write({CQMRString(L"1")}));
    std::vector<CQMRString> list;
    EXPECT_EQ(0, CStringListFile(CQMRString(L"\\QMRFlash\\Missing.cfg")).Read(list));
    EXPECT_EQ(0, CStringListFile(CQMRString(L"")).Read(list));
    EXPECT_TRUE(list.empty());
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<const WCHAR*> items;
};

TEST_F(StringListFileTest, the_reader_takes_only_texts_between_separator_pairs) {
    // Separators are taken in pairs, so in the first case xx lies after a closing one and is
    // skipped, as is anything before the first, the mark included. An opening separator without a
    // partner yields no item, while a pair with nothing between yields an empty one. Byte strings
    // with zeros are given their length so that they are not cut.
    const std::vector<ReadCase> cases = {
        {"byte-order mark and stray text",
         std::string("\xFF\xFE", 2) + Le("junk$|$a$|$xx$|$b$|$"),
         {L"a", L"b"}},
        {"unclosed last item", Le("$|$a$|$\r\n$|$b$|$\r\n$|$tail"), {L"a", L"b"}},
        {"ends on an opening separator", Le("$|$a$|$\r\n$|$"), {L"a"}},
        {"empty item", Le("$|$$|$\r\n"), {L""}},
        {"no separators", Le("hello\r\n"), {}},
        {"text stops at a NUL", Le("$|$a$|$") + std::string("\0\0", 2) + Le("$|$b$|$"), {L"a"}},
        {"odd last byte dropped", Le("$|$a$|$") + "$", {L"a"}},
        {"unpaired surrogate", Le("$|$") + std::string("\x00\xD8", 2) + Le("$|$"), {L"\uFFFD"}},
    };
    for (const ReadCase& c : cases) {
        PutFile(c.bytes);
        std::vector<CQMRString> list;
        EXPECT_EQ(static_cast<int>(c.items.size()), Read(list)) << c.name;
        // Stops on a wrong size, since the loop below indexes the list by the expected count.
        ASSERT_EQ(c.items.size(), list.size()) << c.name;
        for (size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(list[i], c.items[i]) << c.name << " item " << i;
    }
}

TEST_F(StringListFileTest, an_oversized_file_is_not_read) {
    std::string bytes = Le("$|$a$|$\r\n");
    // The file still begins with a readable item, so the answer 0 comes from its size alone. It is
    // one UTF-16 unit over the limit.
    bytes.resize(CStringListFile::kMaxFileBytes + 2, 'x');
    PutFile(bytes);
    std::vector<CQMRString> list;
    EXPECT_EQ(0, Read(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(StringListFileTest, the_file_is_closed_after_each_operation) {
    // The writer stays alive while the file is opened again, so the handle must be closed by Write
    // itself and not by the destructor. The reader below is kept for the same reason.
    CStringListFile writer(kPath);
    EXPECT_EQ(1, writer.Write({CQMRString(L"1")}));
    // No sharing while open: a second open would fail if the handle were still held.
    std::vector<CQMRString> list;
    EXPECT_EQ(1, Read(list));
    CStringListFile reader(kPath);
    // The list already holds the text from the first read, so the answer is 2 for a file with one
    // item.
    EXPECT_EQ(2, reader.Read(list));
    EXPECT_EQ(1, Write({CQMRString(L"2")}));
}

} // namespace
