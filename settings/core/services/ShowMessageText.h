// A plain message box for diagnostics.
#pragma once

#include <windows.h>

// Shows text as both caption and message, without an owner window, with an OK button only.
int ShowMessageText(const WCHAR* text);
