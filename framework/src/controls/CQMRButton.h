// CQMRButton: a push button; an unbound release inside it answers WM_COMMAND.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/ButtonState.h>

class CQMRButton : public CQMRTypedCtrl<stButtonState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRButton(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}
    bool IsButtonLike() const override { return true; }

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
