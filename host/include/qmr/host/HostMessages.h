// Messages the host exchanges with the tip page, and the host window's own messages.
#pragma once

#include <QMRTipMsg.h>

// Posted to the host window by the menu-key handler: wParam the sub-page to switch to.
#define WM_QMRHOST_SWITCH (WM_APP + 0x170)
// Posted to the host window after a change of language: every page loads its texts again.
#define WM_QMRHOST_LANGUAGE (WM_APP + 0x171)
