// stSliderState: what a slider keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

struct stSliderState {
    static const GUID& Type() { return CTRLTYPE_SLIDER; }
    int min = 0;
    int max = 100;
    int value = 0;
    bool vertical = false; // taller than wide
    UINT boundListId = 0;  // the list it scrolls (SLIDERCMD_BINDLIST); 0: none
};
