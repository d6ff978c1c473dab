// stButtonState: what a push button keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

struct stButtonState {
    static const GUID& Type() { return CTRLTYPE_BUTTON; }
    int style = 0; // LABELCMD_SETSTYLE, as a label's
};
