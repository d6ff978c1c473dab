// CQMRTextBox: a multi-line text area with a length limit.
#pragma once

#include "CQMRCtrl.h"

class CQMRTextBox : public CQMRCtrl {
public:
    CQMRTextBox(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
