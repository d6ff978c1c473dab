// CQMRCheckBox: a toggle; bound to a key its page sets its state, unbound the page flips it on release.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/CheckBoxState.h>

class CQMRCheckBox : public CQMRTypedCtrl<stCheckBoxState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRCheckBox(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}
    bool IsButtonLike() const override { return true; }
    // An unbound check box is a plain toggle: it shows its new state before the page hears of it. A bound
    // one shows what its parser reports back.
    void OnUnboundClick() override;

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
