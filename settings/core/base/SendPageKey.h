// SendPageKey: a page key's press, hold or release (WM_PAGE_KEY's lParam) as the parser's KeyDown, KeyHold
// or KeyUp; any other action, or no parser, sends nothing.
#pragma once

#include <windows.h>

#include <QMRPageMsg.h>

template <class Parser> void SendPageKey(Parser* parser, UINT key, LPARAM action) {
    if (parser == nullptr)
        return;
    switch (action) {
    case PAGEKEY_PRESS:
        parser->KeyDown(key);
        break;
    case PAGEKEY_HOLD:
        parser->KeyHold(key);
        break;
    case PAGEKEY_RELEASE:
        parser->KeyUp(key);
        break;
    }
}
