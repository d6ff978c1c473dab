// CQMRPointGrid: a set of points (cells) with one selected cell drawn in a colour.
#pragma once

#include "CQMRCtrl.h"

class CQMRPointGrid : public CQMRCtrl {
public:
    CQMRPointGrid(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    void OnRelease(POINT pt, bool inside) override;
};
