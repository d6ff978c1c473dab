// The dial-up dialer program as the pages reach it: its window, found by name, and the message it takes.
#pragma once

#include <windows.h>

#define QMR_DIALER_WINDOW L"QmrDialer"
// Sent to the dialer's window (0, 0) after "RasInfo.ini" was rewritten: read section "CurRas" again.
#define WM_DIALER_UPDATE 0xABF9
