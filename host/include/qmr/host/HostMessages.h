// Messages and records the host exchanges with the tip page, and the host window's own messages.
#pragma once

#include <windows.h>

// Host to tip page: lParam points to an stTipCommand.
#ifndef WM_TIP_COMMAND
#define WM_TIP_COMMAND 0xA71C
#endif
// Host to tip page: lParam 0 switches the status icon bar on, non-zero off.
#ifndef WM_ICONBAR_SWITCH
#define WM_ICONBAR_SWITCH 0xAAFF
#endif
// Tip page to its own window: redraw (wParam 0, lParam 0).
#ifndef WM_TIP_REFRESH
#define WM_TIP_REFRESH 0xAEE2
#endif

#ifndef QMR_HAVE_STTIPCOMMAND
#define QMR_HAVE_STTIPCOMMAND
// A show flag and a tip kind (1-38, 0 hides) for each of the three tip slots.
struct stTipCommand {
    int show[3];
    int kind[3];
};
#endif

// Posted to the host window by the menu-key handler: wParam the sub-page to switch to.
#define WM_QMRHOST_SWITCH (WM_APP + 0x170)
