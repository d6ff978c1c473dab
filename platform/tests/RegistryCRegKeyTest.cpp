// CRegKey: typed values with checked types and sizes, key ownership, and tree deletion.
#include "qmr/testing/TempDevice.h"
#include "afx.h"

#include <gtest/gtest.h>

using qmr::testing::TempDevice;

// Drives registry keys through CRegKey, where Create or Open stores a handle, the set and query
// calls use it, and Close, Detach or the destructor gives it up. Every call reports a Win32 error
// code as its return value. The device is declared before the keys in each test, so the keys are
// destroyed first, while their registry still exists.
TEST(CRegKey, typed_values_come_back_and_a_wrong_type_is_invalid_data) {
    TempDevice dev;
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, L"Software\\HXPSoftware"), ERROR_SUCCESS);
    ASSERT_EQ(key.SetStringValue(L"WallPaper", L"\\QMRFlash\\$QMR$\\DefineSelf.bmp"), ERROR_SUCCESS);
    ASSERT_EQ(key.SetDWORDValue(L"WallPaperIndex", 7), ERROR_SUCCESS);
    // The literal adds its own terminator after the last written zero, and that forms the double
    // zero which ends the list: 3 + 1 + 3 + 1 + 1 = 9 characters.
    ASSERT_EQ(key.SetMultiStringValue(L"List", L"one\0two\0"), ERROR_SUCCESS);
    const BYTE blob[] = {9, 8, 7};
    ASSERT_EQ(key.SetBinaryValue(L"Blob", blob, sizeof blob), ERROR_SUCCESS);
    const GUID id = {0xA289F8E4, 0xF568, 0x42C8, {0xB5, 0xEB, 0xB7, 0xD6, 0x66, 0x33, 0x32, 0xC6}};
    ASSERT_EQ(key.SetGUIDValue(L"Id", id), ERROR_SUCCESS);
    key.Close();

    // Reopening in lower case shows that key names ignore case. The read-only access is what the
    // refused writes at the end rely on.
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, L"software\\hxpsoftware", KEY_READ), ERROR_SUCCESS);
    WCHAR text[64];
    // The count is the capacity in characters on entry and the length with terminator on return:
    // 30 characters of path plus one.
    ULONG chars = 64;
    ASSERT_EQ(key.QueryStringValue(L"WallPaper", text, &chars), ERROR_SUCCESS);
    EXPECT_STREQ(text, L"\\QMRFlash\\$QMR$\\DefineSelf.bmp");
    EXPECT_EQ(chars, 31u);
    // A buffer that is too small still returns the needed 31, so a caller can allocate that much
    // and ask again.
    chars = 10;
    EXPECT_EQ(key.QueryStringValue(L"WallPaper", text, &chars), ERROR_MORE_DATA);
    EXPECT_EQ(chars, 31u);

    DWORD number = 0xdeadbeef;
    EXPECT_EQ(key.QueryDWORDValue(L"WallPaperIndex", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 7u);
    WCHAR list[16];
    chars = 16;
    ASSERT_EQ(key.QueryMultiStringValue(L"List", list, &chars), ERROR_SUCCESS);
    EXPECT_EQ(chars, 9u);
    EXPECT_EQ(std::wstring(list, 9), std::wstring(L"one\0two\0\0", 9));
    BYTE bytes[8];
    ULONG size = sizeof bytes;
    ASSERT_EQ(key.QueryBinaryValue(L"Blob", bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(bytes[2], 7);
    GUID read = GUID_NULL;
    EXPECT_EQ(key.QueryGUIDValue(L"Id", read), ERROR_SUCCESS);
    EXPECT_TRUE(IsEqualGUID(read, id));

    // The marker must survive the failed query: a value of the wrong type is rejected before the
    // output is touched. Even the binary query checks the type and does not hand out a text list
    // as raw bytes.
    number = 0xdeadbeef;
    chars = 64;
    size = sizeof bytes;
    EXPECT_EQ(key.QueryDWORDValue(L"WallPaper", number), ERROR_INVALID_DATA);
    EXPECT_EQ(number, 0xdeadbeefu);
    EXPECT_EQ(key.QueryStringValue(L"WallPaperIndex", text, &chars), ERROR_INVALID_DATA);
    EXPECT_EQ(key.QueryBinaryValue(L"List", bytes, &size), ERROR_INVALID_DATA);
    EXPECT_EQ(key.QueryGUIDValue(L"WallPaper", read), ERROR_INVALID_DATA);
    EXPECT_EQ(key.QueryDWORDValue(L"Missing", number), ERROR_FILE_NOT_FOUND);

    // Opened for reading: every write is refused.
    EXPECT_EQ(key.SetDWORDValue(L"WallPaperIndex", 8), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.SetStringValue(L"WallPaper", L"x"), ERROR_ACCESS_DENIED);
}

TEST(CRegKey, a_text_stored_without_terminator_is_read_back_terminated) {
    TempDevice dev;
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, L"Software\\Raw"), ERROR_SUCCESS);
    // The size covers the four letters only, so the stored value has no terminator.
    ASSERT_EQ(key.SetValue(L"Folder", REG_SZ, L"Card", 4 * sizeof(WCHAR)), ERROR_SUCCESS);
    WCHAR text[5];
    std::fill(std::begin(text), std::end(text), L'#');
    ULONG chars = 4;
    // Four places would hold the stored letters, but the query insists on a fifth for the
    // terminator it adds. The count of 5 it returns is then used for the second attempt.
    EXPECT_EQ(key.QueryStringValue(L"Folder", text, &chars), ERROR_MORE_DATA);
    EXPECT_EQ(chars, 5u);
    ASSERT_EQ(key.QueryStringValue(L"Folder", text, &chars), ERROR_SUCCESS);
    EXPECT_STREQ(text, L"Card");
}

TEST(CRegKey, the_older_forms_and_key_values_work_like_the_typed_ones) {
    TempDevice dev;
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, L"CLSID"), ERROR_SUCCESS);
    // This creates the subkey path and writes its unnamed value, which is read further down with a
    // null name.
    ASSERT_EQ(key.SetKeyValue(L"{X}\\InprocServer32", L"QMRSettingParse.dll"), ERROR_SUCCESS);
    // The older forms take the value first and its name second, the reverse of the typed calls.
    ASSERT_EQ(key.SetValue(5u, L"Count"), ERROR_SUCCESS);
    ASSERT_EQ(key.SetValue(L"Friendly", L"Name"), ERROR_SUCCESS);
    DWORD number = 0;
    EXPECT_EQ(key.QueryValue(number, L"Count"), ERROR_SUCCESS);
    EXPECT_EQ(number, 5u);
    WCHAR text[32];
    // The older query counts bytes, not characters, so eight letters and the terminator come back
    // as nine times the size of WCHAR.
    DWORD bytes = sizeof text;
    EXPECT_EQ(key.QueryValue(text, L"Name", &bytes), ERROR_SUCCESS);
    EXPECT_STREQ(text, L"Friendly");
    EXPECT_EQ(bytes, 9 * sizeof(WCHAR));

    CRegKey server;
    ASSERT_EQ(server.Open(key, L"{x}\\inprocserver32", KEY_READ), ERROR_SUCCESS);
    ULONG chars = 32;
    ASSERT_EQ(server.QueryStringValue(nullptr, text, &chars), ERROR_SUCCESS);
    EXPECT_STREQ(text, L"QMRSettingParse.dll");
}

TEST(CRegKey, the_key_is_closed_when_it_goes_and_handed_over_when_copied_or_detached) {
    TempDevice dev;
    HKEY raw = nullptr;
    {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, L"Scoped"), ERROR_SUCCESS);
        // This copies the handle without taking ownership. The object closes it at the end of the
        // block, so closing it again must fail.
        raw = key;
    }
    EXPECT_EQ(RegCloseKey(raw), ERROR_INVALID_HANDLE);

    CRegKey first;
    ASSERT_EQ(first.Open(HKEY_CURRENT_USER, L"Scoped"), ERROR_SUCCESS);
    // Copying hands the handle over and clears the source, so only one object ever closes it.
    CRegKey second(first);
    EXPECT_EQ(first.m_hKey, nullptr);
    EXPECT_NE(second.m_hKey, nullptr);
    // After Detach the caller owns the handle; the successful close shows that it was still open.
    raw = second.Detach();
    EXPECT_EQ(second.m_hKey, nullptr);
    EXPECT_EQ(RegCloseKey(raw), ERROR_SUCCESS);

    // A failed open keeps the key that was held.
    ASSERT_EQ(first.Open(HKEY_CURRENT_USER, L"Scoped"), ERROR_SUCCESS);
    HKEY held = first;
    EXPECT_EQ(first.Open(HKEY_CURRENT_USER, L"Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(first.m_hKey, held);
}

TEST(CRegKey, recurse_delete_removes_a_tree_of_keys) {
    TempDevice dev;
    CRegKey key;
    // Missing parents are created along the way. With A2 beside A, the deletion has to handle
    // depth and siblings.
    ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, L"Tree\\A\\B\\C"), ERROR_SUCCESS);
    key.Close();
    ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, L"Tree\\A2"), ERROR_SUCCESS);
    key.Close();
    CRegKey root(HKEY_CLASSES_ROOT);
    EXPECT_EQ(root.RecurseDeleteKey(L"Tree"), ERROR_SUCCESS);
    EXPECT_EQ(key.Open(HKEY_CLASSES_ROOT, L"Tree", KEY_READ), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(root.RecurseDeleteKey(L"Tree"), ERROR_FILE_NOT_FOUND);
}
