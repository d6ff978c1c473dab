// ReadStorageProfileFolder: one profile key opened read-only and its "Folder" text read within a bound.
#include "StorageProfileFolder.h"

#include <vector>

BOOL ReadStorageProfileFolder(LPCWSTR profile, CString& folder, int maxChars) {
    folder.Empty();
    if (profile == nullptr || maxChars <= 0)
        return FALSE;
    const CString path = CString(L"System\\StorageManager\\Profiles\\") + profile;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    // One character more than allowed, so a value that fills it is known to be too long.
    std::vector<WCHAR> text(static_cast<size_t>(maxChars) + 2, 0);
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>((text.size() - 1) * sizeof(WCHAR));
    const LONG result =
        RegQueryValueExW(key, L"Folder", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return TRUE;
    text.back() = 0;
    const size_t length = wcslen(text.data());
    if (length <= static_cast<size_t>(maxChars))
        folder = text.data();
    return TRUE;
}
