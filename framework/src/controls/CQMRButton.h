// CQMRButton: a push button; an unbound release inside it answers WM_COMMAND.
#pragma once

#include "CQMRCtrl.h"

class CQMRButton : public CQMRCtrl {
public:
    CQMRButton(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}
    bool IsButtonLike() const override { return true; }

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
