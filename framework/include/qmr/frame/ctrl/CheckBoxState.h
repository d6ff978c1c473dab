// stCheckBoxState: what a check box keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

struct stCheckBoxState {
    static const GUID& Type() { return CTRLTYPE_CHECKBOX; }
    int checked = 0;
    int marked = 0;
};
