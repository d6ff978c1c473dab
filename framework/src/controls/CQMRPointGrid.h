// CQMRPointGrid: a set of points (cells) with one selected cell drawn in a colour.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/PointGridState.h>

class CQMRPointGrid : public CQMRTypedCtrl<stPointGridState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRPointGrid(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    void OnRelease(POINT pt, bool inside) override;
};
