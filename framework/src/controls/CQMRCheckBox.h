// CQMRCheckBox: a toggle whose state the page sets (from what its parser reports), never the touch itself.
#pragma once

#include "CQMRCtrl.h"

class CQMRCheckBox : public CQMRCtrl {
public:
    CQMRCheckBox(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}
    bool IsButtonLike() const override { return true; }

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
