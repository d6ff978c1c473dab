// stPointGridState: what a point grid keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

#include <vector>

struct stPointGridState {
    static const GUID& Type() { return CTRLTYPE_POINTGRID; }
    std::vector<POINT> points; // the cells, in the order added
    int pointSize = 0;
    int sel = -1;
    COLORREF color = 0; // the selected cell's ring (GRIDCMD_SETCOLOR)
};
