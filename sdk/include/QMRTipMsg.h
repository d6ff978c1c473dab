// Messages and the command record between the host and the tip strip page.
#pragma once

#include <windows.h>

// Host to tip page: lParam points to an stTipCommand (the sender's). wParam non-zero applies the command to
// every slot; wParam 0 rebuilds only the slot the last command left current.
#define WM_TIP_COMMAND 0xA71C
// Host to tip page: lParam 0 switches the status icon bar on, anything else off.
#define WM_ICONBAR_SWITCH 0xAAFF
// Tip page to its own window (wParam 0, lParam 0): the tips changed and want a redraw.
#define WM_TIP_REFRESH 0xAEE2

// show[i] non-zero asks for the tip of kind[i] (1-38) in slot i; 0 asks for slot i to be empty.
struct stTipCommand {
    int show[3];
    int kind[3];
};
