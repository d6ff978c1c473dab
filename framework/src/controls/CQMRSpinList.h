// CQMRSpinList: a list of texts showing one current entry, stepped back and forward.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/SpinListState.h>

class CQMRSpinList : public CQMRTypedCtrl<stSpinListState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRSpinList(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
