// CQMRTextBox: a multi-line text area with a length limit.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/TextBoxState.h>

class CQMRTextBox : public CQMRTypedCtrl<stTextBoxState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRTextBox(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
