// File attributes: kept per device beside fs/, read back by GetFileAttributesW and the find calls.
#include "FilesTestSupport.h"
#include "qmr/text.h"

#include <cstring>

#include <gtest/gtest.h>

using filestest::HostBytes;
using filestest::Open;
using qmr::testing::TempDevice;

// Sets attributes with SetFileAttributesW or at creation and reads them back with
// GetFileAttributesW and FindFirstFileW. The bits live in a table file named "attributes" in the
// device root, keyed by path, while the files themselves lie under fs. Tests therefore work from
// both sides: through the unit's calls, and directly on the host to make, remove or rewrite things
// the unit has not been told of. SetDeviceRoot makes the unit read the table again.
TEST(FilesAttributes, a_hidden_system_folder_reports_exactly_those_bits_through_find_first_file) {
    TempDevice dev;
    dev.makeDir("Storagecard/Secret");
    dev.makeDir("Storagecard/Plain");
    ASSERT_TRUE(SetFileAttributesW(L"\\Storagecard\\Secret", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    WIN32_FIND_DATAW fd;
    // Filled with junk so that a field the call leaves unwritten cannot pass as a zero.
    memset(&fd, 0xcd, sizeof fd);
    HANDLE h = FindFirstFileW(L"\\Storagecard\\secret", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // 0x16 is directory 0x10, system 0x04 and hidden 0x02, with no archive bit added for a folder.
    EXPECT_EQ(fd.dwFileAttributes, 0x16u);
    EXPECT_STREQ(fd.cFileName, L"Secret");
    EXPECT_TRUE(FindClose(h));
    EXPECT_EQ(GetFileAttributesW(L"\\STORAGECARD\\SECRET"), 0x16u);
    EXPECT_EQ(GetFileAttributesW(L"\\Storagecard\\Plain"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST(FilesAttributes, each_kept_bit_is_read_back_and_normal_clears_them) {
    // What is set, then what a file and a folder read afterwards. The folder always adds its
    // directory bit, and FILE_ATTRIBUTE_NORMAL reads back as itself only on the file, because it
    // stands for no other bit being set.
    struct Case {
        DWORD set;
        DWORD fileReads;
        DWORD folderReads;
    } cases[] = {
        {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY},
        {FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY},
        {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY,
         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY},
        {FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY},
        {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_DIRECTORY},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_HIDDEN,
         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY}, // the directory bit is the entry's kind
    };
    for (const auto& c : cases) {
        // A new device for each case, so no bits are carried over from the case before.
        TempDevice dev;
        dev.writeFile("f.txt", "x");
        dev.makeDir("d");
        SetLastError(0xdeadbeef);
        ASSERT_TRUE(SetFileAttributesW(L"\\f.txt", c.set));
        // Set as \D and read as \d: the bits belong to the entry, not to the spelling used.
        ASSERT_TRUE(SetFileAttributesW(L"\\D", c.set));
        EXPECT_EQ(GetFileAttributesW(L"\\F.txt"), c.fileReads) << c.set;
        EXPECT_EQ(GetFileAttributesW(L"\\d"), c.folderReads) << c.set;
    }
}

TEST(FilesAttributes, new_files_are_archive_and_take_the_bits_they_are_created_with) {
    TempDevice dev;
    dev.writeFile("host.txt", "made outside the unit");
    // The host made this file and nothing ever set its attributes, so archive is what a file reads
    // by default; a folder, here the root, reads just the directory bit.
    EXPECT_EQ(GetFileAttributesW(L"\\host.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(GetFileAttributesW(L"\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    HANDLE h = Open(L"\\h.txt", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // Creation adds archive to the bits asked for, whereas SetFileAttributesW stores just what it
    // is given.
    EXPECT_EQ(GetFileAttributesW(L"\\h.txt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
}

TEST(FilesAttributes, a_deleted_file_leaves_no_bits_to_a_new_file_of_that_name) {
    TempDevice dev;
    dev.writeFile("f.txt", "x");
    ASSERT_TRUE(SetFileAttributesW(L"\\f.txt", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(DeleteFileW(L"\\f.txt"));
    // Written on the host, past the unit: bits that DeleteFileW had left in the table would show
    // up on this file.
    dev.writeFile("f.txt", "again");
    EXPECT_EQ(GetFileAttributesW(L"\\f.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));

    // Also when the file went behind the unit's back and the unit makes it again.
    ASSERT_TRUE(SetFileAttributesW(L"\\f.txt", FILE_ATTRIBUTE_SYSTEM));
    // No unit call sees this removal, so the system bit is still recorded for the name. Creating
    // the file has to replace it.
    std::filesystem::remove(dev.fs() / "f.txt");
    HANDLE h = Open(L"\\f.txt", GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(GetFileAttributesW(L"\\f.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

TEST(FilesAttributes, the_bits_survive_a_change_of_device_and_live_outside_fs) {
    TempDevice dev;
    dev.makeDir("Card");
    ASSERT_TRUE(SetFileAttributesW(L"\\Card", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    {
        TempDevice other; // selects another device; its table is empty
        other.makeDir("Card");
        EXPECT_EQ(GetFileAttributesW(L"\\Card"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    }
    // The inner device was selected last, so dev has to be selected again before \Card means its
    // own folder.
    qmr::SetDeviceRoot(dev.root().string()); // reloads from disk
    EXPECT_EQ(GetFileAttributesW(L"\\Card"), 0x16u);
    EXPECT_TRUE(std::filesystem::exists(dev.root() / "attributes"));
    EXPECT_FALSE(std::filesystem::exists(dev.root() / "attributes.tmp"));
    // One line for each entry: eight digits, a tab, the path without its leading backslash, a
    // newline. The 6 is hidden 2 plus system 4; the directory bit is not stored but added on
    // reading, which gives the 0x16 above.
    EXPECT_EQ(HostBytes(dev.root() / "attributes"), "00000006\tCard\n");
    SetLastError(0xdeadbeef);
    // The table lies one level above fs, so a unit path must not be able to reach it.
    EXPECT_EQ(GetFileAttributesW(L"\\..\\attributes"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FilesAttributes, a_read_only_file_refuses_writing_opens_but_reads) {
    TempDevice dev;
    dev.writeFile("ro.ini", "keep");
    ASSERT_TRUE(SetFileAttributesW(L"\\ro.ini", FILE_ATTRIBUTE_READONLY));
    // CREATE_ALWAYS and TRUNCATE_EXISTING would empty the file, so the refusal has to come before
    // anything is cut. The host bytes are compared at the end for that reason.
    for (DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(Open(L"\\ro.ini", GENERIC_READ | GENERIC_WRITE, 0, disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << disposition;
    }
    HANDLE h = Open(L"\\ro.ini", GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(filestest::ReadUpTo(h, 10), "keep");
    CloseHandle(h);
    EXPECT_EQ(HostBytes(dev.fs() / "ro.ini"), "keep");
}

TEST(FilesAttributes, missing_entries_and_bad_values_are_refused) {
    TempDevice dev;
    dev.writeFile("f.txt", "x");
    struct Case {
        const wchar_t* path;
        DWORD error;
    } reads[] = {
        {L"\\none", ERROR_FILE_NOT_FOUND},
        {L"\\none\\f.txt", ERROR_PATH_NOT_FOUND},
        {L"", ERROR_PATH_NOT_FOUND},
        {L"C:\\f.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : reads) {
        // A value no case expects, so that an error left over from the previous round cannot pass
        // for this one's.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES) << qmr::Utf8FromWide(c.path);
        EXPECT_EQ(GetLastError(), c.error) << qmr::Utf8FromWide(c.path);
    }
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetFileAttributesW(L"\\none", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    SetLastError(0xdeadbeef);
    // A bit the call does not accept fails the whole call, and the file still reads its default
    // archive.
    EXPECT_FALSE(SetFileAttributesW(L"\\f.txt", 0x40000u));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetFileAttributesW(L"\\f.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

TEST(FilesAttributes, a_table_line_whose_path_holds_a_nul_is_not_read_and_changes_no_other_entry) {
    TempDevice dev;
    dev.makeDir("dir");
    dev.writeFile("a.txt", "a");
    // The length 15 is given because the text holds a NUL: without it the string would end after
    // "dir", at 12 characters, and the line would lack its newline.
    std::ofstream(dev.root() / "attributes", std::ios::binary) << std::string("00000007\tdir\0x\n", 15);
    qmr::SetDeviceRoot(dev.root().string());
    // Cut at the NUL, the line would name the folder "dir" and give it 7, read-only, hidden and
    // system. It must be skipped instead, so the folder reads the directory bit alone.
    EXPECT_EQ(GetFileAttributesW(L"\\dir"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // A change elsewhere rewrites the table; the folder keeps its bits after the table is read again.
    ASSERT_TRUE(SetFileAttributesW(L"\\a.txt", FILE_ATTRIBUTE_HIDDEN));
    qmr::SetDeviceRoot(dev.root().string());
    EXPECT_EQ(GetFileAttributesW(L"\\dir"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(L"\\a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}
