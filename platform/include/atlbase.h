// ATL's registry key class CRegKey.
#pragma once

#include "windows.h"

// Owns one open key and closes it when it goes; copying hands the key over, as ATL does.
class CRegKey {
public:
    CRegKey() noexcept = default;
    CRegKey(CRegKey& key) noexcept : m_hKey(key.Detach()) {}
    explicit CRegKey(HKEY hKey) noexcept : m_hKey(hKey) {}
    ~CRegKey() noexcept { Close(); }
    CRegKey& operator=(CRegKey& key) noexcept;

    operator HKEY() const noexcept { return m_hKey; }

    // The key is replaced only when the new one opened.
    LONG Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass = nullptr,
                DWORD dwOptions = REG_OPTION_NON_VOLATILE, REGSAM samDesired = KEY_READ | KEY_WRITE,
                struct _SECURITY_ATTRIBUTES* lpSecAttr = nullptr, LPDWORD lpdwDisposition = nullptr) noexcept;
    LONG Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired = KEY_READ | KEY_WRITE) noexcept;
    LONG Close() noexcept;
    void Attach(HKEY hKey) noexcept;
    HKEY Detach() noexcept;
    LONG Flush() noexcept;

    // Each query checks the value's type: another type gives ERROR_INVALID_DATA. Sizes in and out are in
    // characters for the string forms (with the terminator) and bytes otherwise; a short buffer gives
    // ERROR_MORE_DATA with the size needed.
    LONG QueryValue(LPCWSTR pszValueName, DWORD* pdwType, void* pData, ULONG* pnBytes) noexcept;
    LONG QueryStringValue(LPCWSTR pszValueName, LPWSTR pszValue, ULONG* pnChars) noexcept;
    LONG QueryMultiStringValue(LPCWSTR pszValueName, LPWSTR pszValue, ULONG* pnChars) noexcept;
    LONG QueryDWORDValue(LPCWSTR pszValueName, DWORD& dwValue) noexcept;
    LONG QueryQWORDValue(LPCWSTR pszValueName, ULONGLONG& qwValue) noexcept;
    LONG QueryBinaryValue(LPCWSTR pszValueName, void* pValue, ULONG* pnBytes) noexcept;
    LONG QueryGUIDValue(LPCWSTR pszValueName, GUID& guidValue) noexcept;

    LONG SetValue(LPCWSTR pszValueName, DWORD dwType, const void* pValue, ULONG nBytes) noexcept;
    LONG SetStringValue(LPCWSTR pszValueName, LPCWSTR pszValue, DWORD dwType = REG_SZ) noexcept;
    // pszValue is a list of terminated strings ended by an empty one.
    LONG SetMultiStringValue(LPCWSTR pszValueName, LPCWSTR pszValue) noexcept;
    LONG SetDWORDValue(LPCWSTR pszValueName, DWORD dwValue) noexcept;
    LONG SetQWORDValue(LPCWSTR pszValueName, ULONGLONG qwValue) noexcept;
    LONG SetBinaryValue(LPCWSTR pszValueName, const void* pValue, ULONG nBytes) noexcept;
    LONG SetGUIDValue(LPCWSTR pszValueName, REFGUID guidValue) noexcept;
    // Creates lpszKeyName below this key and sets its value (the default value when no name is given).
    LONG SetKeyValue(LPCWSTR lpszKeyName, LPCWSTR lpszValue, LPCWSTR lpszValueName = nullptr) noexcept;

    // The older forms: a DWORD, or a text whose buffer size is *pdwCount bytes (the count of the data, as
    // RegQueryValueExW gives it, on return).
    LONG QueryValue(DWORD& dwValue, LPCWSTR lpszValueName) noexcept;
    LONG QueryValue(LPWSTR szValue, LPCWSTR lpszValueName, DWORD* pdwCount) noexcept;
    LONG SetValue(DWORD dwValue, LPCWSTR lpszValueName) noexcept;
    LONG SetValue(LPCWSTR lpszValue, LPCWSTR lpszValueName = nullptr) noexcept;

    LONG DeleteValue(LPCWSTR lpszValue) noexcept;
    LONG DeleteSubKey(LPCWSTR lpszSubKey) noexcept;
    // Deletes the sub-key after each of its own sub-keys, depth first.
    LONG RecurseDeleteKey(LPCWSTR lpszKey) noexcept;
    LONG EnumKey(DWORD iIndex, LPWSTR pszName, LPDWORD pnNameLength,
                 FILETIME* pftLastWriteTime = nullptr) noexcept;

    HKEY m_hKey = nullptr;
};
