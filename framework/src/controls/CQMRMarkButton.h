// CQMRMarkButton: a button that also shows a mark and a check state.
#pragma once

#include "CQMRButton.h"

class CQMRMarkButton : public CQMRButton {
public:
    CQMRMarkButton(const GUID& type, UINT id, const RECT& rect) : CQMRButton(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
};
