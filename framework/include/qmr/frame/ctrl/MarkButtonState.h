// stMarkButtonState: what a mark button keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

struct stMarkButtonState {
    static const GUID& Type() { return CTRLTYPE_MARKBUTTON; }
    int checked = 0;
    int marked = 0; // shows its marked face
};
