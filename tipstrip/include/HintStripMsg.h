// Messages and the command record between the host and the tip strip page.
#pragma once

#include <windows.h>

// Host to page: lParam points to an stTipCommand (the sender's); wParam 0 rebuilds the current slot only.
#define WM_TIP_COMMAND 0xA71C
// Host to page: lParam 0 switches the status icon bar on, anything else off.
#define WM_ICONBAR_SWITCH 0xAAFF
// Page to its own window (wParam 0, lParam 0): the tips changed and want a redraw.
#define WM_TIP_REFRESH 0xAEE2

// Number of places a tip can be shown in at the same time.
#define TIP_SLOT_COUNT 3

// show[i] non-zero asks for the tip of kind[i] in slot i; 0 asks for slot i to be empty.
struct stTipCommand {
    int show[TIP_SLOT_COUNT];
    int kind[TIP_SLOT_COUNT];
};
