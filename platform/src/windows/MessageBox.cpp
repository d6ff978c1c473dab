// MessageBoxW: nobody can answer a box here, so its text goes to the debug log and its first button is taken.
#include "winuser.h"

#include "qmr/debuglog.h"

#include <string>

extern "C" int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::wstring line = L"MessageBox [";
    line += caption != nullptr ? caption : L"Error";
    line += L"] ";
    line += text != nullptr ? text : L"";
    line += L"\n";
    qmr::debuglog::Write(line);
    switch (type & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}
