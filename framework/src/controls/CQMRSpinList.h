// CQMRSpinList: a list of texts showing one current entry, stepped back and forward.
#pragma once

#include "CQMRCtrl.h"

class CQMRSpinList : public CQMRCtrl {
public:
    CQMRSpinList(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
