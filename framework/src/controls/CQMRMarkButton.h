// CQMRMarkButton: a button that also shows a mark and a check state.
#pragma once

#include "CQMRButton.h"
#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/MarkButtonState.h>

class CQMRMarkButton : public CQMRTypedCtrl<stMarkButtonState, CQMRButton> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRMarkButton(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
