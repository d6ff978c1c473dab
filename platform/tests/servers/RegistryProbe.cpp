// A second process for the registry tests: reads or writes one HKEY_CURRENT_USER text value of a device.
// Usage: qmr_registry_probe DEVICE get|set|set-and-die SUBKEY NAME [TEXT]
// "get" prints the text or "<missing>"; "set-and-die" leaves at once, without any exit handlers.
#include "qmr/device.h"
#include "qmr/text.h"
#include "windows.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 5)
        return 2;
    qmr::SetDeviceRoot(argv[1]);
    std::string op = argv[2];
    std::wstring subKey = qmr::WideFromUtf8(argv[3]);
    std::wstring name = qmr::WideFromUtf8(argv[4]);
    HKEY key = nullptr;
    if (op == "get") {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            std::puts("<missing>");
            return 0;
        }
        WCHAR text[256] = {};
        DWORD size = sizeof text - sizeof(WCHAR);
        DWORD type = 0;
        LONG error =
            RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        std::puts(error == ERROR_SUCCESS && type == REG_SZ ? qmr::Utf8FromWide(text).c_str() : "<missing>");
        return 0;
    }
    if ((op == "set" || op == "set-and-die") && argc >= 6) {
        std::wstring text = qmr::WideFromUtf8(argv[5]);
        if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return 1;
        LONG error = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
        if (op == "set-and-die")
            _exit(error == ERROR_SUCCESS ? 0 : 1);
        RegCloseKey(key);
        return error == ERROR_SUCCESS ? 0 : 1;
    }
    return 2;
}
