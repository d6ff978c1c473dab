// CQMRLabel: a text with a style.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/LabelState.h>

class CQMRLabel : public CQMRTypedCtrl<stLabelState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRLabel(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    // A label reports nothing unless it has a key binding, so an unbound one lets touches through.
    bool TakesTouches() const override;
};
