// CQMRButton: a push button; an unbound release inside it answers WM_COMMAND.
#pragma once

#include "CQMRCtrl.h"

#include <qmr/frame/CtrlJson.h>

class CQMRButton : public CQMRCtrl {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRButton(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}
    bool IsButtonLike() const override { return true; }

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
