// stLabelState: what a label keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

struct stLabelState {
    static const GUID& Type() { return CTRLTYPE_LABEL; }
    int style = 0; // 0, 1 or 2
};
