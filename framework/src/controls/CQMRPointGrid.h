// CQMRPointGrid: a set of points (cells) with one selected cell drawn in a colour.
#pragma once

#include "CQMRCtrl.h"

#include <qmr/frame/CtrlJson.h>

class CQMRPointGrid : public CQMRCtrl {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRPointGrid(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    void OnRelease(POINT pt, bool inside) override;
};
