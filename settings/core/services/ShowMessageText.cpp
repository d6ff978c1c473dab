// A plain message box for diagnostics.
#include "ShowMessageText.h"

int ShowMessageText(const WCHAR* text) {
    if (text == NULL)
        text = L"";
    return MessageBoxW(NULL, text, text, MB_OK);
}
