// CQMRCheckBox: a toggle; a release inside flips its check state before the page hears of it.
#pragma once

#include "CQMRCtrl.h"

class CQMRCheckBox : public CQMRCtrl {
public:
    CQMRCheckBox(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}
    bool IsButtonLike() const override { return true; }

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    void OnRelease(POINT pt, bool inside) override;
};
