// The server self-registration routines: class id text, class and program id keys, key tree deletion.
#include "ComServerRegistration.h"

#include "qmr/testing/TempDevice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// {12345678-9ABC-DEF0-1122-334455667788}
const CLSID kClsid = {0x12345678, 0x9abc, 0xdef0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
// Braced form of kClsid: the first three numbers are printed most significant digit first, and the
// eight bytes follow in array order, split two and six.
const WCHAR kClsidText[] = L"{12345678-9ABC-DEF0-1122-334455667788}";

// Opens the key only to learn whether it is there. Any open error counts as missing, and the
// handle is closed again so that a later deletion does not meet a key held open by the test.
bool KeyExists(const std::wstring& path) {
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The key's default value, or nothing when the key or the value is missing.
std::optional<std::wstring> DefaultValue(const std::wstring& path) {
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    WCHAR value[260];
    // The registry call counts bytes, not characters, so the size passed in is that of the whole
    // array.
    DWORD bytes = sizeof value;
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, NULL, NULL, &type, reinterpret_cast<BYTE*>(value), &bytes);
    RegCloseKey(key);
    // Only plain string values count; another value type is reported in the same way as a missing
    // value.
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    return std::wstring(value);
}

TEST(ClsidToText, gives_the_braced_registry_form_only_when_it_fits) {
    WCHAR out[39];
    wmemset(out, L'#', 39);
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters, and the terminator makes 39, so
    // this buffer is an exact fit.
    ASSERT_EQ(ClsidToText(kClsid, out, 39), TRUE);
    EXPECT_STREQ(out, kClsidText);

    // The refill removes the text of the first call. The empty string checked below must therefore
    // come from the refusing call, which clears the output instead of leaving it as it was.
    wmemset(out, L'#', 39);
    EXPECT_EQ(ClsidToText(kClsid, out, 38), FALSE);
    EXPECT_EQ(out[0], L'\0');
}

TEST(RegisterComServer, writes_the_class_and_both_program_ids) {
    qmr::testing::TempDevice device;
    const std::wstring k = std::wstring(L"CLSID\\") + kClsidText;
    // This routine answers 0 for success, unlike ClsidToText and SetClassesRootKey, which answer
    // TRUE.
    EXPECT_EQ(
        RegisterComServer(kClsid, L"\\Windows\\QMRTestParse.dll", L"QMR.Test.1", L"QMR Test", L"QMR.Test"),
        0);

    // DefaultValue gives an optional, so a missing key compares unequal to the text and fails the
    // check without stopping the test.
    EXPECT_EQ(DefaultValue(k), L"QMR Test");
    EXPECT_EQ(DefaultValue(k + L"\\InprocServer32"), L"\\Windows\\QMRTestParse.dll");
    EXPECT_EQ(DefaultValue(k + L"\\ProgID"), L"QMR.Test.1");
    EXPECT_EQ(DefaultValue(k + L"\\VersionIndependentProgID"), L"QMR.Test");
    EXPECT_EQ(DefaultValue(L"QMR.Test.1"), L"QMR Test");
    EXPECT_EQ(DefaultValue(L"QMR.Test.1\\CLSID"), kClsidText);
    EXPECT_EQ(DefaultValue(L"QMR.Test"), L"QMR Test");
    EXPECT_EQ(DefaultValue(L"QMR.Test\\CLSID"), kClsidText);
    // CurVer leads from the version-independent id to the versioned one.
    EXPECT_EQ(DefaultValue(L"QMR.Test\\CurVer"), L"QMR.Test.1");

    EXPECT_EQ(UnregisterComServer(kClsid, L"QMR.Test.1", L"QMR.Test"), 0);
    // A registry key cannot exist without its parent, so checking the three top keys also covers
    // the sub-keys below them.
    EXPECT_FALSE(KeyExists(k));
    EXPECT_FALSE(KeyExists(L"QMR.Test.1"));
    EXPECT_FALSE(KeyExists(L"QMR.Test"));
}

// The version-independent id is still passed here. With a null program id it is ignored, both
// below the class key and as a key of its own.
TEST(RegisterComServer, without_a_program_id_writes_only_the_class) {
    qmr::testing::TempDevice device;
    const std::wstring k = std::wstring(L"CLSID\\") + kClsidText;
    EXPECT_EQ(RegisterComServer(kClsid, L"QMRTestParse.dll", NULL, L"QMR Test", L"QMR.Test"), 0);
    EXPECT_EQ(DefaultValue(k + L"\\InprocServer32"), L"QMRTestParse.dll");
    EXPECT_FALSE(KeyExists(k + L"\\ProgID"));
    EXPECT_FALSE(KeyExists(k + L"\\VersionIndependentProgID"));
    EXPECT_FALSE(KeyExists(L"QMR.Test"));
}

TEST(SetClassesRootKey, creates_the_key_with_or_without_a_default_value) {
    qmr::testing::TempDevice device;
    EXPECT_EQ(SetClassesRootKey(L"QMR.A", L"Sub", L"text"), TRUE);
    EXPECT_EQ(DefaultValue(L"QMR.A\\Sub"), L"text");
    EXPECT_EQ(SetClassesRootKey(L"QMR.B", NULL, NULL), TRUE);
    // DefaultValue gives nothing for a missing key as well as for a missing value, so the key's
    // existence is checked separately.
    EXPECT_TRUE(KeyExists(L"QMR.B"));
    EXPECT_EQ(DefaultValue(L"QMR.B"), std::nullopt);
}

TEST(DeleteRegKeyTree, removes_a_key_with_nested_sub_keys) {
    qmr::testing::TempDevice device;
    ASSERT_TRUE(SetClassesRootKey(L"QMR.Tree\\a\\b\\c", NULL, L"1"));
    ASSERT_TRUE(SetClassesRootKey(L"QMR.Tree\\a\\d", NULL, L"2"));
    ASSERT_TRUE(SetClassesRootKey(L"QMR.Tree\\e", NULL, NULL));
    ASSERT_TRUE(SetClassesRootKey(L"QMR.Other", NULL, NULL));

    EXPECT_EQ(DeleteRegKeyTree(HKEY_CLASSES_ROOT, L"QMR.Tree"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(L"QMR.Tree"));
    EXPECT_TRUE(KeyExists(L"QMR.Other"));
    // Deleting a tree that is already gone reports the missing key as an error and does not count
    // as success.
    EXPECT_EQ(DeleteRegKeyTree(HKEY_CLASSES_ROOT, L"QMR.Tree"), ERROR_FILE_NOT_FOUND);
}

TEST(GetModuleFolder, copies_the_host_program_folder_when_it_fits) {
    qmr::testing::TempDevice device;
    WCHAR out[16];
    wmemset(out, L'#', 16);
    EXPECT_EQ(GetModuleFolder(out, 16), 0);
    EXPECT_STREQ(out, L"\\Windows\\");
    // "\Windows\" has 9 characters and needs 10 with the terminator: a size of 10 succeeds with 0
    // and a size of 9 is refused with 1.
    EXPECT_EQ(GetModuleFolder(out, 10), 0);
    EXPECT_EQ(GetModuleFolder(out, 9), 1);
}

} // namespace
