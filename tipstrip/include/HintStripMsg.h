// Messages and the command record between the host and the tip strip page.
#pragma once

#include <windows.h>

// Host to page: lParam points to an stTipCommand (the sender's); wParam 0 rebuilds the current slot only.
#ifndef WM_TIP_COMMAND
#define WM_TIP_COMMAND 0xA71C
#endif
// Host to page: lParam 0 switches the status icon bar on, anything else off.
#ifndef WM_ICONBAR_SWITCH
#define WM_ICONBAR_SWITCH 0xAAFF
#endif
// Page to its own window (wParam 0, lParam 0): the tips changed and want a redraw.
#ifndef WM_TIP_REFRESH
#define WM_TIP_REFRESH 0xAEE2
#endif

// Number of places a tip can be shown in at the same time.
#define TIP_SLOT_COUNT 3

#ifndef QMR_HAVE_STTIPCOMMAND
#define QMR_HAVE_STTIPCOMMAND
// show[i] non-zero asks for the tip of kind[i] in slot i; 0 asks for slot i to be empty.
struct stTipCommand {
    int show[3];
    int kind[3];
};
#endif
