// CQMRPicture: skin images or a bitmap handed in; a release on it reports the point.
#pragma once

#include "CQMRCtrl.h"

class CQMRPicture : public CQMRCtrl {
public:
    CQMRPicture(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}
    ~CQMRPicture() override;

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    void OnRelease(POINT pt, bool inside) override;
};
