// CRegKey: ATL's owner of one open registry key, over the Reg* functions.
#include "atlbase.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace {

// Length in characters of a list of terminated strings ended by an empty one, with every terminator.
size_t MultiStringChars(LPCWSTR list) {
    // An empty string ends the list, so none can stand inside it. For "ab", "c" and the closing
    // empty string, n goes 0, 3, 5 and the result is 6; an empty list gives 1.
    size_t n = 0;
    while (list[n] != L'\0')
        n += std::wcslen(list + n) + 1;
    return n + 1;
}

// Reads a text value into pszValue (pnChars characters), checking its type and that it ends in a
// terminator; a value stored without one gets it when there is room.
LONG QueryText(HKEY key, LPCWSTR name, DWORD wantedA, DWORD wantedB, LPWSTR pszValue, ULONG* pnChars) {
    // On entry *pnChars is the room in pszValue, on return the length with its terminator. The
    // value is read into a private buffer first, so pszValue is written only when everything fits.
    if (pnChars == nullptr)
        return ERROR_INVALID_PARAMETER;
    DWORD type = 0, bytes = 0;
    // A call without a buffer gives type and size, so a value of the wrong type is refused before
    // its data is read.
    LONG error = RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes);
    if (error != ERROR_SUCCESS)
        return error;
    if (type != wantedA && type != wantedB)
        return ERROR_INVALID_DATA;
    // The extra zeroed element leaves room for a missing terminator and keeps the buffer non-empty
    // for a value of zero bytes.
    std::vector<WCHAR> data(bytes / sizeof(WCHAR) + 1, L'\0');
    DWORD size = bytes;
    error = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    if (error != ERROR_SUCCESS)
        return error;
    size_t chars = size / sizeof(WCHAR);
    // "abc" stored without a terminator has 3 characters and is reported as 4; stored with one it
    // has 4 and stays 4. A value of zero bytes becomes an empty string of length 1.
    if (chars == 0 || data[chars - 1] != L'\0')
        ++chars; // the terminator we add
    // A null buffer asks for the length alone, so callers can allocate and call again.
    if (pszValue == nullptr) {
        *pnChars = static_cast<ULONG>(chars);
        return ERROR_SUCCESS;
    }
    if (*pnChars < chars) {
        *pnChars = static_cast<ULONG>(chars);
        return ERROR_MORE_DATA;
    }
    // The last character is written separately, which covers stored and added terminators in the
    // same way.
    std::memcpy(pszValue, data.data(), (chars - 1) * sizeof(WCHAR));
    pszValue[chars - 1] = L'\0';
    *pnChars = static_cast<ULONG>(chars);
    return ERROR_SUCCESS;
}

// Reads a fixed-size value of one type.
LONG QueryFixed(HKEY key, LPCWSTR name, DWORD wanted, void* out, DWORD size) {
    // Type and exact size are checked before out is passed on, so a mismatch leaves the caller's
    // variable as it was. bytes, by then equal to size, serves as the capacity for the second
    // read.
    DWORD type = 0, bytes = 0;
    LONG error = RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes);
    if (error != ERROR_SUCCESS)
        return error;
    if (type != wanted || bytes != size)
        return ERROR_INVALID_DATA;
    return RegQueryValueExW(key, name, nullptr, &type, static_cast<BYTE*>(out), &bytes);
}

} // namespace

// Ownership moves rather than being shared: the source is left empty, so the handle is closed by
// one object only. That is why the parameter is not const.
CRegKey& CRegKey::operator=(CRegKey& key) noexcept {
    if (this != &key)
        Attach(key.Detach());
    return *this;
}

// The new key is opened before the old one is closed. A failure therefore keeps the current key,
// and hKeyParent may be the very key this object holds.
LONG CRegKey::Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass, DWORD dwOptions,
                     REGSAM samDesired, struct _SECURITY_ATTRIBUTES* lpSecAttr,
                     LPDWORD lpdwDisposition) noexcept {
    HKEY key = nullptr;
    LONG error = RegCreateKeyExW(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions, samDesired, lpSecAttr,
                                 &key, lpdwDisposition);
    if (error == ERROR_SUCCESS)
        Attach(key);
    return error;
}

// Follows the same order as Create: the held key is given up only after the new one is open.
LONG CRegKey::Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired) noexcept {
    HKEY key = nullptr;
    LONG error = RegOpenKeyExW(hKeyParent, lpszKeyName, 0, samDesired, &key);
    if (error == ERROR_SUCCESS)
        Attach(key);
    return error;
}

// Closing an empty object succeeds. The handle is dropped even if RegCloseKey reports an error, so
// a second Close does not try it again.
LONG CRegKey::Close() noexcept {
    if (m_hKey == nullptr)
        return ERROR_SUCCESS;
    LONG error = RegCloseKey(m_hKey);
    m_hKey = nullptr;
    return error;
}

// Takes ownership of hKey. Attaching the key already held must not close it, or the object would
// keep a dead handle.
void CRegKey::Attach(HKEY hKey) noexcept {
    if (hKey != m_hKey)
        Close();
    m_hKey = hKey;
}

// Gives up the key without closing it; from then on the caller has to close it.
HKEY CRegKey::Detach() noexcept {
    HKEY key = m_hKey;
    m_hKey = nullptr;
    return key;
}

LONG CRegKey::Flush() noexcept {
    return RegFlushKey(m_hKey);
}

LONG CRegKey::QueryValue(LPCWSTR pszValueName, DWORD* pdwType, void* pData, ULONG* pnBytes) noexcept {
    return RegQueryValueExW(m_hKey, pszValueName, nullptr, pdwType, static_cast<BYTE*>(pData), pnBytes);
}

LONG CRegKey::QueryStringValue(LPCWSTR pszValueName, LPWSTR pszValue, ULONG* pnChars) noexcept {
    return QueryText(m_hKey, pszValueName, REG_SZ, REG_EXPAND_SZ, pszValue, pnChars);
}

LONG CRegKey::QueryMultiStringValue(LPCWSTR pszValueName, LPWSTR pszValue, ULONG* pnChars) noexcept {
    return QueryText(m_hKey, pszValueName, REG_MULTI_SZ, REG_MULTI_SZ, pszValue, pnChars);
}

LONG CRegKey::QueryDWORDValue(LPCWSTR pszValueName, DWORD& dwValue) noexcept {
    return QueryFixed(m_hKey, pszValueName, REG_DWORD, &dwValue, sizeof dwValue);
}

LONG CRegKey::QueryQWORDValue(LPCWSTR pszValueName, ULONGLONG& qwValue) noexcept {
    return QueryFixed(m_hKey, pszValueName, REG_QWORD, &qwValue, sizeof qwValue);
}

// The first call fetches only type and size, so a value of another type never reaches pValue.
// *pnBytes is the capacity in bytes on entry and the value's size on return.
LONG CRegKey::QueryBinaryValue(LPCWSTR pszValueName, void* pValue, ULONG* pnBytes) noexcept {
    if (pnBytes == nullptr)
        return ERROR_INVALID_PARAMETER;
    DWORD type = 0, bytes = 0;
    LONG error = RegQueryValueExW(m_hKey, pszValueName, nullptr, &type, nullptr, &bytes);
    if (error != ERROR_SUCCESS)
        return error;
    if (type != REG_BINARY)
        return ERROR_INVALID_DATA;
    return RegQueryValueExW(m_hKey, pszValueName, nullptr, &type, static_cast<BYTE*>(pValue), pnBytes);
}

LONG CRegKey::QueryGUIDValue(LPCWSTR pszValueName, GUID& guidValue) noexcept {
    // A GUID in braces takes 38 characters and a terminator, 39 in all, so 40 is enough for a
    // valid one.
    WCHAR text[40];
    ULONG chars = 40;
    LONG error = QueryStringValue(pszValueName, text, &chars);
    // Text too long for the buffer cannot be a GUID, so it counts as bad data and the caller is
    // not told to bring a larger buffer.
    if (error == ERROR_MORE_DATA)
        return ERROR_INVALID_DATA;
    if (error != ERROR_SUCCESS)
        return error;
    GUID guid;
    // The brace is tested first because CLSIDFromString also accepts program names and would look
    // them up. Parsing into a local leaves guidValue unchanged on failure.
    if (text[0] != L'{' || FAILED(CLSIDFromString(text, &guid)))
        return ERROR_INVALID_DATA;
    guidValue = guid;
    return ERROR_SUCCESS;
}

LONG CRegKey::SetValue(LPCWSTR pszValueName, DWORD dwType, const void* pValue, ULONG nBytes) noexcept {
    return RegSetValueExW(m_hKey, pszValueName, 0, dwType, static_cast<const BYTE*>(pValue), nBytes);
}

LONG CRegKey::SetStringValue(LPCWSTR pszValueName, LPCWSTR pszValue, DWORD dwType) noexcept {
    if (pszValue == nullptr || (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
        return ERROR_INVALID_PARAMETER;
    // The size is in bytes and includes the terminator, so "abc" is stored as 4 characters.
    return SetValue(pszValueName, dwType, pszValue,
                    static_cast<ULONG>((std::wcslen(pszValue) + 1) * sizeof(WCHAR)));
}

LONG CRegKey::SetMultiStringValue(LPCWSTR pszValueName, LPCWSTR pszValue) noexcept {
    if (pszValue == nullptr)
        return ERROR_INVALID_PARAMETER;
    return SetValue(pszValueName, REG_MULTI_SZ, pszValue,
                    static_cast<ULONG>(MultiStringChars(pszValue) * sizeof(WCHAR)));
}

LONG CRegKey::SetDWORDValue(LPCWSTR pszValueName, DWORD dwValue) noexcept {
    return SetValue(pszValueName, REG_DWORD, &dwValue, sizeof dwValue);
}

LONG CRegKey::SetQWORDValue(LPCWSTR pszValueName, ULONGLONG qwValue) noexcept {
    return SetValue(pszValueName, REG_QWORD, &qwValue, sizeof qwValue);
}

LONG CRegKey::SetBinaryValue(LPCWSTR pszValueName, const void* pValue, ULONG nBytes) noexcept {
    return SetValue(pszValueName, REG_BINARY, pValue, nBytes);
}

LONG CRegKey::SetGUIDValue(LPCWSTR pszValueName, REFGUID guidValue) noexcept {
    // Exactly the 38 characters of the braced form and the terminator, the form QueryGUIDValue
    // reads back.
    WCHAR text[39];
    StringFromGUID2(guidValue, text, 39);
    return SetStringValue(pszValueName, text);
}

// Creates the subkey or opens it if it exists, then writes the text there; this object's own key
// stays as it is.
LONG CRegKey::SetKeyValue(LPCWSTR lpszKeyName, LPCWSTR lpszValue, LPCWSTR lpszValueName) noexcept {
    CRegKey key;
    LONG error = key.Create(m_hKey, lpszKeyName);
    if (error != ERROR_SUCCESS)
        return error;
    return key.SetStringValue(lpszValueName, lpszValue);
}

LONG CRegKey::QueryValue(DWORD& dwValue, LPCWSTR lpszValueName) noexcept {
    return QueryDWORDValue(lpszValueName, dwValue);
}

// Unlike QueryStringValue, pdwCount is in bytes and no missing terminator is added. The type is
// checked after the read, so szValue may hold data even when ERROR_INVALID_DATA is returned.
LONG CRegKey::QueryValue(LPWSTR szValue, LPCWSTR lpszValueName, DWORD* pdwCount) noexcept {
    DWORD type = 0;
    LONG error =
        RegQueryValueExW(m_hKey, lpszValueName, nullptr, &type, reinterpret_cast<BYTE*>(szValue), pdwCount);
    if (error == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ)
        return ERROR_INVALID_DATA;
    return error;
}

LONG CRegKey::SetValue(DWORD dwValue, LPCWSTR lpszValueName) noexcept {
    return SetDWORDValue(lpszValueName, dwValue);
}

LONG CRegKey::SetValue(LPCWSTR lpszValue, LPCWSTR lpszValueName) noexcept {
    return SetStringValue(lpszValueName, lpszValue);
}

LONG CRegKey::DeleteValue(LPCWSTR lpszValue) noexcept {
    return RegDeleteValueW(m_hKey, lpszValue);
}

LONG CRegKey::DeleteSubKey(LPCWSTR lpszSubKey) noexcept {
    return RegDeleteKeyW(m_hKey, lpszSubKey);
}

// Works depth first: each subkey is emptied and deleted before its parent. An error from below
// stops the work at once, and what was deleted until then stays deleted.
LONG CRegKey::RecurseDeleteKey(LPCWSTR lpszKey) noexcept {
    CRegKey key;
    LONG error = key.Open(m_hKey, lpszKey, KEY_READ | KEY_WRITE);
    if (error != ERROR_SUCCESS)
        return error;
    // Key names have at most 255 characters, so this holds any of them with its terminator.
    WCHAR name[256];
    while (true) {
        // Reset on each turn, because the call replaces the capacity with the length of the name
        // it found.
        DWORD length = 256;
        // The index stays 0 because each turn deletes the key just found and the next one moves
        // into its place; counting up would skip every second key.
        if (RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        error = key.RecurseDeleteKey(name);
        if (error != ERROR_SUCCESS)
            return error;
    }
    // The handle is released before the key itself is deleted through its parent.
    key.Close();
    return DeleteSubKey(lpszKey);
}

// On entry *pnNameLength is the room including the terminator, on return the length without it.
// Deleting subkeys during a walk shifts the indexes of the rest.
LONG CRegKey::EnumKey(DWORD iIndex, LPWSTR pszName, LPDWORD pnNameLength,
                      FILETIME* pftLastWriteTime) noexcept {
    return RegEnumKeyExW(m_hKey, iIndex, pszName, pnNameLength, nullptr, nullptr, nullptr, pftLastWriteTime);
}
