// Deleting, copying and moving files, making and removing folders.
#include "FilesTestSupport.h"
#include "qmr/text.h"

#include <gtest/gtest.h>

using filestest::HostBytes;
using qmr::testing::TempDevice;

namespace {

// Carries the outcome of one call that should fail. The call runs while the braces are being
// filled, before ExpectRefused is entered, so the last error is still the one it set.
struct Refusal {
    const char* what;
    BOOL result;
    DWORD error;
};

// Expects the caller to have set a marker with SetLastError just before the call. Without it, a
// stale code from an earlier refusal could pass as the right one.
void ExpectRefused(const Refusal& r) {
    EXPECT_FALSE(r.result) << r.what;
    EXPECT_EQ(GetLastError(), r.error) << r.what;
}

} // namespace

TEST(FilesFolders, folders_are_made_and_removed_with_the_documented_errors) {
    TempDevice dev;
    SetLastError(0xdeadbeef);
    ASSERT_TRUE(CreateDirectoryW(L"\\QMRFlash", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(dev.fs() / "QMRFlash"));
    ASSERT_TRUE(
        CreateDirectoryW(L"\\qmrflash\\$QMR$", nullptr)); // found ignoring case, new part keeps its own
    EXPECT_TRUE(std::filesystem::is_directory(dev.fs() / "QMRFlash/$QMR$"));
    dev.writeFile("QMRFlash/$QMR$/a.bmp", "x");

    SetLastError(0xdeadbeef);
    // The name differs from the existing folder in case alone. On a host that tells case apart, a
    // plain create would succeed and leave two folders.
    ExpectRefused({"existing folder", CreateDirectoryW(L"\\QMRFLASH", nullptr), ERROR_ALREADY_EXISTS});
    SetLastError(0xdeadbeef);
    ExpectRefused({"missing parent", CreateDirectoryW(L"\\No\\Sub", nullptr), ERROR_PATH_NOT_FOUND});
    SetLastError(0xdeadbeef);
    ExpectRefused({"escape", CreateDirectoryW(L"\\..\\out", nullptr), ERROR_ACCESS_DENIED});
    SetLastError(0xdeadbeef);
    ExpectRefused({"not empty", RemoveDirectoryW(L"\\QMRFlash\\$QMR$"), ERROR_DIR_NOT_EMPTY});
    SetLastError(0xdeadbeef);
    ExpectRefused({"a file", RemoveDirectoryW(L"\\QMRFlash\\$QMR$\\a.bmp"), ERROR_DIRECTORY});
    SetLastError(0xdeadbeef);
    ExpectRefused({"missing", RemoveDirectoryW(L"\\Nope"), ERROR_FILE_NOT_FOUND});
    SetLastError(0xdeadbeef);
    ExpectRefused({"the root", RemoveDirectoryW(L"\\"), ERROR_ACCESS_DENIED});

    // Once its one file is gone, the folder that was refused above as not empty can be removed.
    // Both calls use a different letter case from the entries on disk.
    ASSERT_TRUE(DeleteFileW(L"\\QMRFlash\\$QMR$\\A.BMP"));
    EXPECT_TRUE(RemoveDirectoryW(L"\\QMRFlash\\$qmr$"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "QMRFlash/$QMR$"));
}

// A missing file and a missing parent folder give different errors, while a folder and a read-only
// file are both refused with access denied.
TEST(FilesFolders, delete_file_refuses_what_it_must_not_delete) {
    TempDevice dev;
    dev.makeDir("Folder");
    dev.writeFile("ro.txt", "keep");
    ASSERT_TRUE(SetFileAttributesW(L"\\ro.txt", FILE_ATTRIBUTE_READONLY));
    SetLastError(0xdeadbeef);
    ExpectRefused({"missing file", DeleteFileW(L"\\none.txt"), ERROR_FILE_NOT_FOUND});
    SetLastError(0xdeadbeef);
    ExpectRefused({"missing folder", DeleteFileW(L"\\No\\none.txt"), ERROR_PATH_NOT_FOUND});
    SetLastError(0xdeadbeef);
    ExpectRefused({"a folder", DeleteFileW(L"\\Folder"), ERROR_ACCESS_DENIED});
    SetLastError(0xdeadbeef);
    ExpectRefused({"read-only", DeleteFileW(L"\\ro.txt"), ERROR_ACCESS_DENIED});
    EXPECT_EQ(HostBytes(dev.fs() / "ro.txt"), "keep");
    // NORMAL clears the read-only bit, and the delete that was refused a moment ago goes through.
    // This shows that the attribute alone stood in the way.
    ASSERT_TRUE(SetFileAttributesW(L"\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(L"\\RO.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "ro.txt"));
}

// Copies the same source three times: onto an existing file with overwriting forbidden, onto it
// with overwriting allowed, and to a new name. The flag TRUE matters only when the target exists,
// so the last copy succeeds with it.
TEST(FilesFolders, copy_file_overwrites_only_when_allowed_and_keeps_attributes) {
    TempDevice dev;
    dev.writeFile("Storagecard/pic.png", "new picture");
    dev.writeFile("NANDFlash/DefineSelf.png", "old");
    ASSERT_TRUE(
        SetFileAttributesW(L"\\Storagecard\\pic.png", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    SetLastError(0xdeadbeef);
    ExpectRefused({"fail if exists",
                   CopyFileW(L"\\Storagecard\\pic.png", L"\\NANDFlash\\DefineSelf.png", TRUE),
                   ERROR_FILE_EXISTS});
    EXPECT_EQ(HostBytes(dev.fs() / "NANDFlash/DefineSelf.png"), "old");

    // Both paths are spelled in another case. The copy must land in the existing DefineSelf.png,
    // which the next check reads under its original spelling.
    EXPECT_TRUE(CopyFileW(L"\\storagecard\\PIC.PNG", L"\\nandflash\\defineself.PNG", FALSE));
    EXPECT_EQ(HostBytes(dev.fs() / "NANDFlash/DefineSelf.png"), "new picture");
    EXPECT_TRUE(CopyFileW(L"\\Storagecard\\pic.png", L"\\NANDFlash\\Copy.png", TRUE));
    EXPECT_EQ(HostBytes(dev.fs() / "NANDFlash/Copy.png"), "new picture");
    EXPECT_EQ(GetFileAttributesW(L"\\NANDFlash\\Copy.png"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    // Looks beside fs for names that begin with .copy-, which would be unfinished copies. A search
    // with rfind from position 0 can match only at the start of the name, so a result of 0 means a
    // leftover.
    for (const auto& e : std::filesystem::directory_iterator(dev.root()))
        EXPECT_NE(e.path().filename().string().rfind(".copy-", 0), 0u) << "left behind: " << e.path();
}

// The rows share one device on purpose: a refusal must change nothing, so the files are compared
// after the last row. No row may have created b.txt either.
TEST(FilesFolders, copy_file_refusals_leave_source_and_target_as_they_were) {
    TempDevice dev;
    dev.writeFile("a.txt", "source");
    dev.writeFile("ro.txt", "read-only target");
    dev.makeDir("Folder");
    ASSERT_TRUE(SetFileAttributesW(L"\\ro.txt", FILE_ATTRIBUTE_READONLY));
    // Source and target are both checked. A folder is refused on either side, so copying a.txt to
    // Folder does not place the file inside it. A.TXT is the same file as a.txt, because names are
    // compared ignoring case.
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        DWORD error;
    } cases[] = {
        {L"\\missing.txt", L"\\b.txt", ERROR_FILE_NOT_FOUND},
        {L"\\a.txt", L"\\No\\b.txt", ERROR_PATH_NOT_FOUND},
        {L"\\a.txt", L"\\ro.txt", ERROR_ACCESS_DENIED},
        {L"\\a.txt", L"\\Folder", ERROR_ACCESS_DENIED},
        {L"\\Folder", L"\\b.txt", ERROR_ACCESS_DENIED},
        {L"\\a.txt", L"\\A.TXT", ERROR_SHARING_VIOLATION}, // onto itself must not empty it
        {L"\\a.txt", L"\\..\\b.txt", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(CopyFileW(c.from, c.to, FALSE)) << qmr::Utf8FromWide(c.to);
        EXPECT_EQ(GetLastError(), c.error) << qmr::Utf8FromWide(c.from) << " -> " << qmr::Utf8FromWide(c.to);
    }
    EXPECT_EQ(HostBytes(dev.fs() / "a.txt"), "source");
    EXPECT_EQ(HostBytes(dev.fs() / "ro.txt"), "read-only target");
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "b.txt"));
}

// The attributes are set on a folder inside the one being moved. Since they are kept by path, the
// move must carry over the records of everything below Old, not just the record of Old itself.
TEST(FilesFolders, move_file_renames_files_and_folders_and_carries_their_attributes) {
    TempDevice dev;
    dev.writeFile("Old/inner/x.cfg", "x");
    ASSERT_TRUE(SetFileAttributesW(L"\\Old\\inner", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(MoveFileW(L"\\old", L"\\New"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "Old"));
    EXPECT_EQ(HostBytes(dev.fs() / "New/inner/x.cfg"), "x");
    EXPECT_EQ(GetFileAttributesW(L"\\New\\inner"),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

    // A change of letter case only is a rename too.
    ASSERT_TRUE(MoveFileW(L"\\New\\inner\\x.cfg", L"\\New\\inner\\X.CFG"));
    // Both spellings are checked on the host, so a move that did nothing or that left a second
    // copy would be noticed.
    EXPECT_TRUE(std::filesystem::exists(dev.fs() / "New/inner/X.CFG"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "New/inner/x.cfg"));

    dev.writeFile("other.cfg", "other");
    SetLastError(0xdeadbeef);
    // The existing target is X.CFG, so the clash has to be found ignoring case, although x.cfg no
    // longer exists under that spelling.
    ExpectRefused({"target exists", MoveFileW(L"\\other.cfg", L"\\New\\inner\\x.cfg"), ERROR_ALREADY_EXISTS});
    SetLastError(0xdeadbeef);
    // A folder cannot become its own descendant; carrying this out would cut the tree off from its
    // root.
    ExpectRefused({"into itself", MoveFileW(L"\\New", L"\\New\\inner\\deeper"), ERROR_ACCESS_DENIED});
    SetLastError(0xdeadbeef);
    ExpectRefused({"missing source", MoveFileW(L"\\gone", L"\\here"), ERROR_FILE_NOT_FOUND});
    // Both files from the refused move still hold their own text, so neither was lost or
    // overwritten.
    EXPECT_EQ(HostBytes(dev.fs() / "other.cfg"), "other");
    EXPECT_EQ(HostBytes(dev.fs() / "New/inner/X.CFG"), "x");
}
