// FindFirstFileW / FindNextFileW / FindClose: patterns, records and errors.
#include "FilesTestSupport.h"
#include "qmr/text.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using qmr::testing::TempDevice;

namespace {

// Every name a search hands out, in order; "<error N>" when FindFirstFileW fails.
std::vector<std::string> Names(const wchar_t* pattern) {
    // Runs a whole search and closes it. The first name comes from FindFirstFileW itself, so the
    // loop stores a name before it asks for the next one. A failed start returns early, because
    // there is no handle to close.
    WIN32_FIND_DATAW fd;
    memset(&fd, 0xcd, sizeof fd);
    SetLastError(0xdeadbeef);
    HANDLE h = FindFirstFileW(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return {"<error " + std::to_string(GetLastError()) + ">"};
    std::vector<std::string> names;
    do {
        names.push_back(qmr::Utf8FromWide(fd.cFileName));
    } while (FindNextFileW(h, &fd));
    // Running out of entries must be reported as ERROR_NO_MORE_FILES. Another code would mean the
    // walk broke off early.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
}

using Names_t = std::vector<std::string>;

} // namespace

// The expected lists also fix the order: by name, ignoring case, so B.BMP falls between a.bmp and
// c.txt, and files and folders are mixed.
TEST(FilesFind, patterns_match_as_on_the_unit_ignoring_case) {
    TempDevice dev;
    for (const char* f : {"Card/a.bmp", "Card/B.BMP", "Card/c.txt", "Card/README", "Card/pic.bmp.bak"})
        dev.writeFile(f, "x");
    dev.makeDir("Card/Maps");
    // A pattern of *.* also takes names without a dot, such as README, while *. takes just those.
    // The pattern *.bmp must match the end of the name, so pic.bmp.bak is left out. Error 2 means
    // nothing matched in an existing folder, 3 that the folder is missing, and 5 that the path
    // leaves the root.
    struct Case {
        const wchar_t* pattern;
        Names_t expected;
    } cases[] = {
        {L"\\Card\\*.*", {"a.bmp", "B.BMP", "c.txt", "Maps", "pic.bmp.bak", "README"}},
        {L"\\Card\\*", {"a.bmp", "B.BMP", "c.txt", "Maps", "pic.bmp.bak", "README"}},
        {L"\\card\\*.bmp", {"a.bmp", "B.BMP"}},
        {L"\\Card\\?.TXT", {"c.txt"}},
        {L"\\Card\\*.", {"Maps", "README"}},
        {L"\\Card\\readme", {"README"}},
        {L"\\Card\\maps", {"Maps"}},
        {L"\\Card\\*.exe", {"<error 2>"}},
        {L"\\NoCard\\*.*", {"<error 3>"}},
        {L"\\Card\\", {"<error 2>"}},
        {L"\\..\\*.*", {"<error 5>"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(c.pattern), c.expected) << qmr::Utf8FromWide(c.pattern);
}

TEST(FilesFind, the_record_holds_size_attributes_and_write_time_and_links_are_left_out) {
    TempDevice dev;
    dev.writeFile("Card/five.bin", "12345");
    dev.makeDir("Card/Dir");
    // The link points outside the device's tree, so listing it would expose a host file to the
    // program.
    std::filesystem::create_symlink("/etc/passwd", dev.fs() / "Card/link");
    ASSERT_TRUE(SetFileAttributesW(L"\\Card\\five.bin", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Names(L"\\Card\\*.*"), (Names_t{"Dir", "five.bin"}));

    WIN32_FIND_DATAW fd;
    memset(&fd, 0xcd, sizeof fd);
    HANDLE h = FindFirstFileW(L"\\Card\\five.bin", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The size is split over two 32-bit halves; five bytes fit in the low one, and the high one
    // must be written as zero.
    EXPECT_EQ(fd.nFileSizeLow, 5u);
    EXPECT_EQ(fd.nFileSizeHigh, 0u);
    // Setting READONLY replaced the ARCHIVE bit a host-made file starts with, so the record holds
    // 0x1 and not 0x21.
    EXPECT_EQ(fd.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(fd.dwOID, 0u);
    // A write time of this century: 100 ns units since 1601 are above 0x01D0'0000'0000'0000 after 2014.
    EXPECT_GT(fd.ftLastWriteTime.dwHighDateTime, 0x01D00000u);
    EXPECT_TRUE(FindClose(h));
}

// Search handles and file handles share one handle space, so the find calls must check the kind.
// The refused FindClose leaves the file open, as the later CloseHandle on it shows.
TEST(FilesFind, search_handles_are_closed_once_and_only_by_find_close_or_close_handle) {
    TempDevice dev;
    dev.writeFile("a.txt", "x");
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(L"\\*.*", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    HANDLE file = filestest::Open(L"\\a.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FindClose(file)); // not a search
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FindNextFileW(file, &fd));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(FindClose(h));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A second search is opened because the first is already closed; this one shows that
    // CloseHandle ends a search as well.
    h = FindFirstFileW(L"\\*.*", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(h));
}

// The matches are collected when the search starts. Deleting b.txt after a.txt was handed out
// therefore does not shorten the walk: b.txt still comes, and the call after it fails.
TEST(FilesFind, a_listing_is_taken_when_the_search_starts) {
    TempDevice dev;
    dev.writeFile("a.txt", "x");
    dev.writeFile("b.txt", "x");
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(L"\\*.txt", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(fd.cFileName, L"a.txt");
    ASSERT_TRUE(DeleteFileW(L"\\b.txt"));
    EXPECT_TRUE(FindNextFileW(h, &fd)); // entries do not vanish under a walk in progress
    EXPECT_STREQ(fd.cFileName, L"b.txt");
    EXPECT_FALSE(FindNextFileW(h, &fd));
    FindClose(h);
}

TEST(FilesFind, names_outside_ascii_are_kept_and_found) {
    TempDevice dev;
    // The name mixes an accented letter with Chinese characters, so it must survive the conversion
    // between wide characters and the host's UTF-8 in both directions.
    HANDLE h = filestest::Open(L"\\Länder-中国.ini", GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(std::filesystem::exists(dev.fs() / "Länder-中国.ini"));
    EXPECT_EQ(Names(L"\\*.ini"), (Names_t{"Länder-中国.ini"}));
    // Just the L and the extension change case here; the characters outside ASCII are the same as
    // in the stored name.
    EXPECT_EQ(GetFileAttributesW(L"\\länder-中国.INI"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}
