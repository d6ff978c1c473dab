// Window messages the framework delivers to a page's DefWindowProcW, and the key actions of WM_PAGE_KEY.
#pragma once

#include <windows.h>

// Key action on a control with a key binding: wParam control id, lParam PAGEKEY_*.
#define WM_PAGE_KEY 0x9A0C
// A list reports the touched row: wParam control id, lParam row or -1.
#define WM_LIST_SELECT 0x9A09

#define PAGEKEY_RELEASE 0
#define PAGEKEY_PRESS 1
#define PAGEKEY_HOLD 2

// Win32 numbers the framework sends as well (same values as <winuser.h>).
#ifndef WM_COMMAND
#define WM_COMMAND 0x0111
#endif
#ifndef WM_HSCROLL
#define WM_HSCROLL 0x0114
#endif
#ifndef WM_VSCROLL
#define WM_VSCROLL 0x0115
#endif
#ifndef WM_LBUTTONUP
#define WM_LBUTTONUP 0x0202
#endif
// Low word of a slider's scroll wParam: the thumb is moving, or was released.
#ifndef SB_THUMBPOSITION
#define SB_THUMBPOSITION 4
#endif
#ifndef SB_THUMBTRACK
#define SB_THUMBTRACK 5
#endif
