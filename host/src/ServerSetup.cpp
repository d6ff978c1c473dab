// Registers the device's servers the first time the host starts on a device.
#include "ServerSetup.h"

#include <windows.h>

#include <qmr/registry.h>

#include <string>
#include <vector>

namespace qmr::host {

namespace {
constexpr const WCHAR* kRegisteredKey = L"Software\\QMR\\Shell\\Registered";
typedef HRESULT (*PFN_DLLREGISTERSERVER)();
} // namespace

int RegisterDeviceServers() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    HANDLE find = FindFirstFileW(L"\\Windows\\*.dll", &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);

    // The servers' keys and the marks that they are registered reach the file in one write.
    qmr::registry::Batch batch;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRegisteredKey, 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return 0;
    int count = 0;
    for (const std::wstring& name : names) {
        DWORD done = 0, size = sizeof done, type = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&done), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && done == 1)
            continue;
        std::wstring path = L"\\Windows\\" + name;
        HMODULE module = LoadLibraryW(path.c_str());
        if (module == nullptr) {
            NKDbgPrintfW(L"[host] %s: cannot load to register it\r\n", name.c_str());
            continue;
        }
        auto registerServer =
            reinterpret_cast<PFN_DLLREGISTERSERVER>(GetProcAddress(module, "DllRegisterServer"));
        bool plugin = GetProcAddress(module, "QueryPageId") != nullptr;
        if (registerServer != nullptr && !plugin) {
            HRESULT hr = registerServer();
            if (SUCCEEDED(hr)) {
                DWORD one = 1;
                RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                               sizeof one);
                ++count;
                NKDbgPrintfW(L"[host] registered %s\r\n", name.c_str());
            } else {
                NKDbgPrintfW(L"[host] %s: DllRegisterServer failed 0x%08X\r\n", name.c_str(),
                             static_cast<unsigned>(hr));
            }
        }
        FreeLibrary(module);
    }
    RegCloseKey(key);
    return count;
}

} // namespace qmr::host
