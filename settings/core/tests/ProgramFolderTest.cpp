// GetProgramFolderPath: the host program's folder plus a name, written only when it all fits.
#include "ProgramFolder.h"

#include "qmr/modules.h"
#include "qmr/testing/TempDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FolderCase {
    int size;
    const WCHAR* name;
    int result;
    const WCHAR* text; // what out holds afterwards; null: left as it was
};

// The host program is \Windows\Shell.exe unless a test says otherwise.
TEST(GetProgramFolderPath, writes_the_folder_and_name_only_when_they_fit) {
    const FolderCase cases[] = {
        {260, L"CountryName.lng", 24, L"\\Windows\\CountryName.lng"},
        {25, L"CountryName.lng", 24, L"\\Windows\\CountryName.lng"}, // exactly room for the terminator
        {24, L"CountryName.lng", 0, NULL},
        {10, L"CountryName.lng", 0, NULL},
        {260, NULL, 9, L"\\Windows\\"},
        {260, L"", 9, L"\\Windows\\"},
        {9, NULL, 0, NULL},
        {0, L"CountryName.lng", 0, NULL},
        {-1, L"CountryName.lng", 0, NULL},
    };
    qmr::testing::TempDevice device;
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        WCHAR out[300];
        wmemset(out, L'#', 300);
        out[299] = L'\0';
        const std::wstring before(out);

        EXPECT_EQ(GetProgramFolderPath(out, c.size, c.name), c.result);
        if (c.text != NULL) {
            EXPECT_STREQ(out, c.text);
            EXPECT_EQ(std::wstring(out + wcslen(c.text) + 1), before.substr(wcslen(c.text) + 1));
        } else {
            EXPECT_EQ(std::wstring(out), before);
        }
    }
}

TEST(GetProgramFolderPath, a_null_buffer_gives_0) {
    qmr::testing::TempDevice device;
    EXPECT_EQ(GetProgramFolderPath(NULL, 260, L"CountryName.lng"), 0);
}

// Restores the default host program after a test that moved it.
class HostProgramPath : public ::testing::Test {
protected:
    void TearDown() override { qmr::SetHostProgramPath(L"\\Windows\\Shell.exe"); }
    qmr::testing::TempDevice m_device;
};

TEST_F(HostProgramPath, the_folder_follows_the_host_program) {
    qmr::SetHostProgramPath(L"\\Storage Card\\Shell\\Host.exe");
    WCHAR out[260];
    EXPECT_EQ(GetProgramFolderPath(out, 260, L"guoqi.QSkin"), 31);
    EXPECT_STREQ(out, L"\\Storage Card\\Shell\\guoqi.QSkin");
}

TEST_F(HostProgramPath, a_host_program_name_too_long_to_read_whole_gives_0) {
    // The module name is read into 260 characters; a cut name has no trustworthy folder.
    qmr::SetHostProgramPath(L"\\" + std::wstring(300, L'd') + L"\\Shell.exe");
    WCHAR out[400];
    wmemset(out, L'#', 400);
    out[399] = L'\0';
    const std::wstring before(out);
    EXPECT_EQ(GetProgramFolderPath(out, 400, L"a.lng"), 0);
    EXPECT_EQ(std::wstring(out), before);
}

} // namespace
