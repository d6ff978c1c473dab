// Registry routines with which an in-process server writes or removes its own registration.
#include "ComServerRegistration.h"

namespace {

// Writes and removes the HKEY_CLASSES_ROOT keys of a COM class. Registration and removal both
// build the CLSID path from ClsidToText, so they arrive at the same key. Writes go through
// SetClassesRootKey, removals through DeleteRegKeyTree, which checks the name before the recursive
// walk starts. GetModuleFolder stands apart and touches no registry key.
const int kClsidTextLength = 38;
// A registry key name has at most 255 characters; the last place is for the terminator.
const int kSubKeyNameLength = 256;
// The registry does not nest deeper; a deeper tree is not walked.
const int kMaxKeyDepth = 512;

// Sub-keys have to go first, because RegDeleteKeyW refuses a key that still has some. Each level
// keeps its own handle open while it recurses.
LONG DeleteTree(HKEY parent, const WCHAR* child, int depth) {
    if (depth > kMaxKeyDepth)
        return ERROR_BADKEY;
    HKEY key = NULL;
    LONG result = RegOpenKeyExW(parent, child, 0, KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS)
        return result;

    // Always the first sub-key: each one found is deleted before asking again. A sub-key that cannot be
    // deleted stops the walk, or it would be found again for ever.
    for (;;) {
        WCHAR name[kSubKeyNameLength];
        // The call overwrites this with the length of the name it found, so the full capacity must
        // be set again on every round.
        DWORD nameLength = kSubKeyNameLength;
        LONG found = RegEnumKeyExW(key, 0, name, &nameLength, NULL, NULL, NULL, NULL);
        if (found == ERROR_NO_MORE_ITEMS)
            break;
        if (found == ERROR_SUCCESS)
            found = DeleteTree(key, name, depth + 1);
        // A failed enumeration and a failed delete both end here; sub-keys deleted earlier stay
        // deleted.
        if (found != ERROR_SUCCESS) {
            RegCloseKey(key);
            return found;
        }
    }
    RegCloseKey(key);
    return RegDeleteKeyW(parent, child);
}

} // namespace

BOOL ClsidToText(REFCLSID clsid, WCHAR* out, int size) {
    if (out == NULL || size <= 0)
        return FALSE;
    out[0] = L'\0';
    LPOLESTR text = NULL;
    if (StringFromCLSID(clsid, &text) != S_OK || text == NULL)
        return FALSE;
    const size_t length = wcslen(text);
    // With exactly 38 characters required, size must be at least 39, which leaves room for the
    // terminator copied below.
    const BOOL fits = length == static_cast<size_t>(kClsidTextLength) && length < static_cast<size_t>(size);
    if (fits)
        wmemcpy(out, text, length + 1);
    // StringFromCLSID allocated the text, so it is freed whether or not it fitted.
    CoTaskMemFree(text);
    return fits;
}

BOOL SetClassesRootKey(const WCHAR* keyPath, const WCHAR* subKey, const WCHAR* value) {
    if (keyPath == NULL)
        return FALSE;
    CString path(keyPath);
    if (subKey != NULL) {
        path += L"\\";
        path += subKey;
    }

    HKEY key = NULL;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, &disposition) !=
        ERROR_SUCCESS)
        return FALSE;
    if (value != NULL) {
        // The registry wants bytes, terminator included: with a two-byte WCHAR, "abc" gives (3 +
        // 1) * 2 = 8.
        const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(WCHAR));
        RegSetValueExW(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
    }
    RegCloseKey(key);
    return TRUE;
}

LONG DeleteRegKeyTree(HKEY parent, const WCHAR* child) {
    // An empty name would make RegOpenKeyExW open parent itself, and the walk would then delete
    // everything below parent.
    if (child == NULL || child[0] == L'\0')
        return ERROR_INVALID_PARAMETER;
    return DeleteTree(parent, child, 0);
}

int GetModuleFolder(WCHAR* out, int size) {
    if (out == NULL || size <= 0)
        return 1;
    WCHAR module[MAX_PATH + 1] = {};
    // A NULL module means the executable of the process, not the DLL this code may be linked into.
    DWORD length = GetModuleFileNameW(NULL, module, MAX_PATH);
    // A result equal to the buffer size means the path was cut off.
    if (length >= MAX_PATH)
        return 1;
    module[length] = L'\0';
    WCHAR* lastSlash = wcsrchr(module, L'\\');
    // Cutting after the backslash keeps it: "C:\App\host.exe" becomes "C:\App\".
    if (lastSlash != NULL)
        lastSlash[1] = L'\0';
    else
        module[0] = L'\0';
    const size_t folderLength = wcslen(module);
    if (folderLength >= static_cast<size_t>(size))
        return 1;
    wmemcpy(out, module, folderLength + 1);
    return 0;
}

int RegisterComServer(REFCLSID clsid, const WCHAR* serverPath, const WCHAR* progId, const WCHAR* friendlyName,
                      const WCHAR* versionIndependentProgId) {
    WCHAR clsidText[kClsidTextLength + 1];
    if (!ClsidToText(clsid, clsidText, kClsidTextLength + 1))
        return 0;
    CString classKey(L"CLSID\\");
    classKey += clsidText;

    SetClassesRootKey(classKey, NULL, friendlyName);
    SetClassesRootKey(classKey, L"InprocServer32", serverPath);
    if (progId != NULL) {
        // The link is written both ways, so the class leads to its program id and the program id
        // back to the class.
        SetClassesRootKey(classKey, L"ProgID", progId);
        SetClassesRootKey(progId, L"CLSID", clsidText);
    }
    // CurVer names progId, so the version-independent id means nothing without it.
    if (versionIndependentProgId != NULL && progId != NULL) {
        SetClassesRootKey(classKey, L"VersionIndependentProgID", versionIndependentProgId);
        SetClassesRootKey(versionIndependentProgId, NULL, friendlyName);
        SetClassesRootKey(versionIndependentProgId, L"CLSID", clsidText);
        SetClassesRootKey(versionIndependentProgId, L"CurVer", progId);
        SetClassesRootKey(progId, NULL, friendlyName);
        SetClassesRootKey(progId, L"CLSID", clsidText);
    }
    return 0;
}

int UnregisterComServer(REFCLSID clsid, const WCHAR* progId, const WCHAR* versionIndependentProgId) {
    WCHAR clsidText[kClsidTextLength + 1];
    // If the text cannot be made, only the class tree is skipped; the program ids are still
    // removed.
    if (ClsidToText(clsid, clsidText, kClsidTextLength + 1)) {
        CString classKey(L"CLSID\\");
        classKey += clsidText;
        DeleteRegKeyTree(HKEY_CLASSES_ROOT, classKey);
    }
    if (versionIndependentProgId != NULL)
        DeleteRegKeyTree(HKEY_CLASSES_ROOT, versionIndependentProgId);
    if (progId != NULL)
        DeleteRegKeyTree(HKEY_CLASSES_ROOT, progId);
    return 0;
}
