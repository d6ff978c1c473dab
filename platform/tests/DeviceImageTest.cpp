// Unit paths map into the device's fs/ tree, ignoring case, and never leave it.
#include "qmr/device.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/text.h"
#include "winerror.h"

#include <filesystem>
#include <gtest/gtest.h>

using qmr::PathUse;
using qmr::ResolveUnitPath;

namespace {

// Turns unit paths into host paths with ResolveUnitPath and checks success, path and error code
// together. Resolve packs the three into one value, and the tests compare its path with one built
// from the fs folder of a fresh TempDevice.
struct Resolved {
    bool ok;
    std::string path;
    DWORD error;
};

Resolved Resolve(const wchar_t* unitPath, PathUse use = PathUse::Existing) {
    // These start values show what the call wrote: after a refusal the path must still read
    // "untouched", and after a success the error must have been set to ERROR_SUCCESS.
    Resolved r{false, "untouched", 0xdeadbeef};
    r.ok = ResolveUnitPath(unitPath, use, r.path, r.error);
    return r;
}

} // namespace

TEST(DeviceImage, finds_an_existing_file_whatever_the_letter_case) {
    qmr::testing::TempDevice dev;
    dev.writeFile("QMRFlash/Logo.cfg", "x");
    for (const wchar_t* p :
         {L"\\QMRFlash\\Logo.cfg", L"\\qmrflash\\LOGO.CFG", L"/QMRFLASH/logo.Cfg", L"QMRFlash\\Logo.cfg"}) {
        auto r = Resolve(p);
        ASSERT_TRUE(r.ok) << qmr::Utf8FromWide(p);
        EXPECT_EQ(r.path, (dev.fs() / "QMRFlash/Logo.cfg").string());
        EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_SUCCESS));
    }
}

TEST(DeviceImage, a_new_file_keeps_the_case_it_is_given_in_an_existing_folder) {
    qmr::testing::TempDevice dev;
    dev.makeDir("Windows");
    auto r = Resolve(L"\\WINDOWS\\NewName.Ini", PathUse::Create);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, (dev.fs() / "Windows/NewName.Ini").string());
}

TEST(DeviceImage, missing_parts_report_file_or_path_not_found) {
    qmr::testing::TempDevice dev;
    dev.makeDir("Windows");
    EXPECT_EQ(Resolve(L"\\Windows\\none.txt").error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(Resolve(L"\\NoFolder\\none.txt").error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Create forgives a missing last part only; a missing folder before it is still an error.
    EXPECT_EQ(Resolve(L"\\NoFolder\\none.txt", PathUse::Create).error,
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(DeviceImage, refuses_paths_that_could_leave_the_tree) {
    qmr::testing::TempDevice dev;
    dev.makeDir("Windows");
    // The link leads out of fs, so a path without any ".." could leave the tree too. Both the link
    // and a name below it must be refused.
    std::filesystem::create_directory_symlink("/etc", dev.fs() / "Windows" / "out");
    struct Case {
        const wchar_t* path;
        DWORD error;
    } cases[] = {
        {L"\\..\\etc", ERROR_ACCESS_DENIED},
        {L"\\Windows\\..\\..\\etc\\passwd", ERROR_ACCESS_DENIED},
        {L"..", ERROR_ACCESS_DENIED},
        {L"\\Windows\\out\\passwd", ERROR_ACCESS_DENIED},
        {L"\\Windows\\out", ERROR_ACCESS_DENIED},
        {L"C:\\Windows", ERROR_PATH_NOT_FOUND},
        {L"\\\\server\\share\\x", ERROR_PATH_NOT_FOUND},
        {L"\\Windows\\*.bmp", ERROR_INVALID_NAME},
        {L"", ERROR_PATH_NOT_FOUND},
    };
    // With Create, a last part that does not exist is no error by itself, so no refusal here comes
    // from that.
    for (const auto& c : cases) {
        auto r = Resolve(c.path, PathUse::Create);
        EXPECT_FALSE(r.ok) << qmr::Utf8FromWide(c.path);
        EXPECT_EQ(r.error, c.error) << qmr::Utf8FromWide(c.path);
        EXPECT_EQ(r.path, "untouched");
    }
}

TEST(DeviceImage, a_root_path_is_the_fs_folder_itself) {
    qmr::testing::TempDevice dev;
    auto r = Resolve(L"\\");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, dev.fs().string());
}
