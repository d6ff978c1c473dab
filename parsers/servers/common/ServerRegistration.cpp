// Self-registration of a server library under HKEY_CLASSES_ROOT.
#include "ServerRegistration.h"

#include <qmr/registry.h>

#include <cstdio>
#include <string>

namespace qmr::parsers {
namespace {

std::wstring ClsidText(REFCLSID c) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(c.Data1),
                  unsigned(c.Data2), unsigned(c.Data3), c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3],
                  c.Data4[4], c.Data4[5], c.Data4[6], c.Data4[7]);
    return std::wstring(text, text + 38);
}

// Creates the key and, when value is given, sets its default value (REG_SZ with its terminator).
bool SetKey(const std::wstring& path, const WCHAR* value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LONG result = ERROR_SUCCESS;
    if (value != nullptr)
        result = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                static_cast<DWORD>((wcslen(value) + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Deletes a key with everything below it, depth first.
void DeleteTree(HKEY parent, const std::wstring& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    for (;;) {
        WCHAR child[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::wstring before = child;
        DeleteTree(key, before);
        // A child that could not be deleted would be found again at index 0.
        length = 256;
        if (RegEnumKeyExW(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
            before == child)
            break;
    }
    RegCloseKey(key);
    RegDeleteKeyW(parent, name.c_str());
}

} // namespace

HRESULT RegisterServer(REFCLSID clsid, const WCHAR* serverFile, const WCHAR* friendlyName,
                       const WCHAR* progId) {
    // The unit path the library was loaded from; its bare name when it cannot be found.
    WCHAR path[MAX_PATH] = {};
    HMODULE self = GetModuleHandleW(serverFile);
    if (self == nullptr || GetModuleFileNameW(self, path, MAX_PATH) == 0 || path[0] == 0)
        wcsncpy(path, serverFile, MAX_PATH - 1);

    std::wstring classKey = L"CLSID\\" + ClsidText(clsid);
    qmr::registry::Batch batch; // the registration's keys reach the file in one write
    bool ok = SetKey(classKey, friendlyName) && SetKey(classKey + L"\\InprocServer32", path);
    if (ok && progId != nullptr)
        ok = SetKey(classKey + L"\\ProgID", progId) && SetKey(progId, friendlyName) &&
             SetKey(std::wstring(progId) + L"\\CLSID", ClsidText(clsid).c_str());
    if (!ok) {
        std::wstring line = L"[parsers] cannot register " + std::wstring(serverFile) + L"\r\n";
        OutputDebugStringW(line.c_str());
        return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT UnregisterServer(REFCLSID clsid, const WCHAR* progId) {
    DeleteTree(HKEY_CLASSES_ROOT, L"CLSID\\" + ClsidText(clsid));
    if (progId != nullptr)
        DeleteTree(HKEY_CLASSES_ROOT, progId);
    return S_OK;
}

} // namespace qmr::parsers
