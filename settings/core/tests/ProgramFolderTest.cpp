// GetProgramFolderPath: the host program's folder plus a name, written only when it all fits.
#include "ProgramFolder.h"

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

} // namespace
