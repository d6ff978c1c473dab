// CQMRPicture: skin images or a bitmap handed in; a release on it reports the point.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/PictureState.h>

class CQMRPicture : public CQMRTypedCtrl<stPictureState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRPicture(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}
    ~CQMRPicture() override;

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    void OnRelease(POINT pt, bool inside) override;
};
