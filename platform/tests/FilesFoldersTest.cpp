// Deleting, copying and moving files, making and removing folders.
#include "FilesTestSupport.h"
#include "qmr/text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using filestest::HostBytes;
using qmr::testing::TempDevice;

namespace {

// Runs the calls that make, remove, delete, copy and move entries on a TempDevice, then looks at
// the host tree to see what really happened. Refusal holds a finished call's result beside the
// error it should have left, and ExpectRefused compares that with GetLastError. The call runs
// while the Refusal is being built, so no other unit call may come between the two. After refusals
// the tests also compare file contents, since a call can fail and still have done damage.
struct Refusal {
    const char* what;
    BOOL result;
    DWORD error;
};

// The caller sets the last error to a junk value first; otherwise a code left by an earlier
// refusal could satisfy this check although the call set none.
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
    ExpectRefused({"existing folder", CreateDirectoryW(L"\\QMRFLASH", nullptr), ERROR_ALREADY_EXISTS});
    SetLastError(0xdeadbeef);
    ExpectRefused({"missing parent", CreateDirectoryW(L"\\No\\Sub", nullptr), ERROR_PATH_NOT_FOUND});
    SetLastError(0xdeadbeef);
    ExpectRefused({"escape", CreateDirectoryW(L"\\..\\out", nullptr), ERROR_ACCESS_DENIED});
    SetLastError(0xdeadbeef);
    // The folder still holds the a.bmp written above.
    ExpectRefused({"not empty", RemoveDirectoryW(L"\\QMRFlash\\$QMR$"), ERROR_DIR_NOT_EMPTY});
    SetLastError(0xdeadbeef);
    ExpectRefused({"a file", RemoveDirectoryW(L"\\QMRFlash\\$QMR$\\a.bmp"), ERROR_DIRECTORY});
    SetLastError(0xdeadbeef);
    // Only the last part is missing here, so it is file not found; \No\Sub above lacks its parent
    // and gives path not found.
    ExpectRefused({"missing", RemoveDirectoryW(L"\\Nope"), ERROR_FILE_NOT_FOUND});
    SetLastError(0xdeadbeef);
    ExpectRefused({"the root", RemoveDirectoryW(L"\\"), ERROR_ACCESS_DENIED});

    // The folder can go only once it is empty. A.BMP finds a.bmp, as names are matched ignoring
    // case.
    ASSERT_TRUE(DeleteFileW(L"\\QMRFlash\\$QMR$\\A.BMP"));
    EXPECT_TRUE(RemoveDirectoryW(L"\\QMRFlash\\$qmr$"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "QMRFlash/$QMR$"));
}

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
    // Setting normal clears the read-only bit, and the same delete then succeeds.
    ASSERT_TRUE(SetFileAttributesW(L"\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(L"\\RO.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "ro.txt"));
}

TEST(FilesFolders, copy_file_overwrites_only_when_allowed_and_keeps_attributes) {
    TempDevice dev;
    dev.writeFile("Storagecard/pic.png", "new picture");
    dev.writeFile("NANDFlash/DefineSelf.png", "old");
    ASSERT_TRUE(
        SetFileAttributesW(L"\\Storagecard\\pic.png", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    SetLastError(0xdeadbeef);
    // TRUE as the last argument forbids overwriting, so the old content must still be there
    // afterwards.
    ExpectRefused({"fail if exists",
                   CopyFileW(L"\\Storagecard\\pic.png", L"\\NANDFlash\\DefineSelf.png", TRUE),
                   ERROR_FILE_EXISTS});
    EXPECT_EQ(HostBytes(dev.fs() / "NANDFlash/DefineSelf.png"), "old");

    // The target is found ignoring case, so the bytes must land in the existing DefineSelf.png and
    // not in a second file spelled differently.
    EXPECT_TRUE(CopyFileW(L"\\storagecard\\PIC.PNG", L"\\nandflash\\defineself.PNG", FALSE));
    EXPECT_EQ(HostBytes(dev.fs() / "NANDFlash/DefineSelf.png"), "new picture");
    EXPECT_TRUE(CopyFileW(L"\\Storagecard\\pic.png", L"\\NANDFlash\\Copy.png", TRUE));
    EXPECT_EQ(HostBytes(dev.fs() / "NANDFlash/Copy.png"), "new picture");
    // The new file takes the source's bits, hidden included, not just the archive a new file would
    // have.
    EXPECT_EQ(GetFileAttributesW(L"\\NANDFlash\\Copy.png"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    // Looks in the device root, beside fs, for working files of the copy. rfind with position 0
    // returns 0 only for a name that starts with ".copy-".
    for (const auto& e : std::filesystem::directory_iterator(dev.root()))
        EXPECT_NE(e.path().filename().string().rfind(".copy-", 0), 0u) << "left behind: " << e.path();
}

TEST(FilesFolders, copy_file_refusals_leave_source_and_target_as_they_were) {
    TempDevice dev;
    dev.writeFile("a.txt", "source");
    dev.writeFile("ro.txt", "read-only target");
    dev.makeDir("Folder");
    ASSERT_TRUE(SetFileAttributesW(L"\\ro.txt", FILE_ATTRIBUTE_READONLY));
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
    // FALSE allows overwriting, so none of these refusals is due merely to the target being there.
    for (const auto& c : cases) {
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(CopyFileW(c.from, c.to, FALSE)) << qmr::Utf8FromWide(c.to);
        EXPECT_EQ(GetLastError(), c.error) << qmr::Utf8FromWide(c.from) << " -> " << qmr::Utf8FromWide(c.to);
    }
    EXPECT_EQ(HostBytes(dev.fs() / "a.txt"), "source");
    EXPECT_EQ(HostBytes(dev.fs() / "ro.txt"), "read-only target");
    // Two cases name \b.txt as the target, one with a missing source and one with a folder as
    // source. Neither may leave even an empty file there.
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "b.txt"));
}

TEST(FilesFolders, move_file_renames_files_and_folders_and_carries_their_attributes) {
    TempDevice dev;
    dev.writeFile("Old/inner/x.cfg", "x");
    // The bits are set on a folder inside the one that moves. As they are kept by path, moving
    // \Old has to carry the entry for Old/inner over to New/inner as well.
    ASSERT_TRUE(SetFileAttributesW(L"\\Old\\inner", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(MoveFileW(L"\\old", L"\\New"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "Old"));
    EXPECT_EQ(HostBytes(dev.fs() / "New/inner/x.cfg"), "x");
    EXPECT_EQ(GetFileAttributesW(L"\\New\\inner"),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

    // A change of letter case only is a rename too.
    ASSERT_TRUE(MoveFileW(L"\\New\\inner\\x.cfg", L"\\New\\inner\\X.CFG"));
    // On a host that tells letter case apart these are two different names, so the new one must
    // exist and the old one must be gone.
    EXPECT_TRUE(std::filesystem::exists(dev.fs() / "New/inner/X.CFG"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "New/inner/x.cfg"));

    dev.writeFile("other.cfg", "other");
    SetLastError(0xdeadbeef);
    // The target is spelled x.cfg but the file is now X.CFG: a clash is found ignoring case, where
    // a plain host rename could have put a second file beside it.
    ExpectRefused({"target exists", MoveFileW(L"\\other.cfg", L"\\New\\inner\\x.cfg"), ERROR_ALREADY_EXISTS});
    SetLastError(0xdeadbeef);
    // A folder cannot become its own descendant; the content check at the end shows that the tree
    // is still in place.
    ExpectRefused({"into itself", MoveFileW(L"\\New", L"\\New\\inner\\deeper"), ERROR_ACCESS_DENIED});
    SetLastError(0xdeadbeef);
    ExpectRefused({"missing source", MoveFileW(L"\\gone", L"\\here"), ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(HostBytes(dev.fs() / "other.cfg"), "other");
    EXPECT_EQ(HostBytes(dev.fs() / "New/inner/X.CFG"), "x");
}

TEST(FilesFolders, move_file_ex_replaces_a_file_with_its_attributes_and_refuses_what_it_may_not_replace) {
    TempDevice dev;
    dev.writeFile("a.ini.new", "new");
    dev.writeFile("a.ini", "old");
    ASSERT_TRUE(SetFileAttributesW(L"\\a.ini.new", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(MoveFileExW(L"\\a.ini.new", L"\\A.INI", MOVEFILE_REPLACE_EXISTING));
    // The target was given as \A.INI, yet the replaced file keeps its spelling a.ini.
    EXPECT_EQ(HostBytes(dev.fs() / "a.ini"), "new");
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "a.ini.new"));
    // Exactly hidden: the source's bits replace those of the old target, whose default archive is
    // not mixed in.
    EXPECT_EQ(GetFileAttributesW(L"\\a.ini"), DWORD(FILE_ATTRIBUTE_HIDDEN));
    // To a name that is free it is a plain move.
    dev.writeFile("b.ini.new", "b");
    ASSERT_TRUE(MoveFileExW(L"\\b.ini.new", L"\\b.ini", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(HostBytes(dev.fs() / "b.ini"), "b");

    dev.writeFile("src.ini", "src");
    dev.writeFile("ro.ini", "read-only");
    ASSERT_TRUE(SetFileAttributesW(L"\\ro.ini", FILE_ATTRIBUTE_READONLY));
    dev.makeDir("Folder");
    // This handle shares reading but not deletion, which is what makes replacing b.ini a sharing
    // violation. It has to stay open until the loop below is done.
    HANDLE open = CreateFileW(L"\\b.ini", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    struct Case {
        const char* what;
        const WCHAR* to;
        DWORD flags;
        DWORD error;
    };
    const Case cases[] = {
        {"without the flag", L"\\a.ini", 0, ERROR_ALREADY_EXISTS},
        {"a read-only file", L"\\ro.ini", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {"a folder", L"\\Folder", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {"a file open without delete sharing", L"\\b.ini", MOVEFILE_REPLACE_EXISTING,
         ERROR_SHARING_VIOLATION},
        {"a flag it does not know", L"\\a.ini", MOVEFILE_REPLACE_EXISTING | 0x2, ERROR_INVALID_PARAMETER},
        {"out of the device", L"\\..\\a.ini", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
    };
    // Every case moves the same src.ini, so one move that wrongly succeeded would also break the
    // cases after it.
    for (const Case& c : cases) {
        SetLastError(0xdeadbeef);
        ExpectRefused({c.what, MoveFileExW(L"\\src.ini", c.to, c.flags), c.error});
    }
    CloseHandle(open);
    EXPECT_EQ(HostBytes(dev.fs() / "src.ini"), "src");
    EXPECT_EQ(HostBytes(dev.fs() / "a.ini"), "new");
    EXPECT_EQ(HostBytes(dev.fs() / "ro.ini"), "read-only");
    EXPECT_EQ(HostBytes(dev.fs() / "b.ini"), "b");
}

// One thread replaces the file 2000 times while the other keeps asking for its attributes.
// Replacing by deleting the target and then moving would leave a moment with no file at the name,
// and a look in that moment would count as missing.
TEST(FilesFolders, a_file_replaced_by_move_file_ex_is_never_missing_at_its_name) {
    TempDevice dev;
    dev.writeFile("RasInfo.ini", "0");
    // Both are atomic because the writer changes them while the main thread is running.
    std::atomic<bool> done{false};
    std::atomic<int> replaced{0};
    std::thread writer([&] {
        for (int i = 1; i <= 2000; ++i) {
            HANDLE file =
                CreateFileW(L"\\RasInfo.ini.new", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            const std::string text = std::to_string(i);
            DWORD written = 0;
            WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            // The text is complete and the handle closed before the move, so the real name
            // receives a finished file.
            CloseHandle(file);
            if (MoveFileExW(L"\\RasInfo.ini.new", L"\\RasInfo.ini", MOVEFILE_REPLACE_EXISTING))
                ++replaced;
        }
        done = true;
    });
    int looks = 0, missing = 0;
    // The second condition forces at least one look even if the writer is done before the loop
    // starts; with none, zero missing would prove nothing.
    while (!done || looks == 0) {
        ++looks;
        if (GetFileAttributesW(L"\\RasInfo.ini") == INVALID_FILE_ATTRIBUTES)
            ++missing;
    }
    // Joined before the counts are compared, and because destroying a thread that is still
    // joinable ends the program.
    writer.join();
    EXPECT_EQ(replaced, 2000);
    EXPECT_EQ(missing, 0) << "of " << looks << " looks";
    // The loop writes its own counter, so the last replacement leaves "2000".
    EXPECT_EQ(HostBytes(dev.fs() / "RasInfo.ini"), "2000");
}
