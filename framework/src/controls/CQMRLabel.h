// CQMRLabel: a text with a style.
#pragma once

#include "CQMRCtrl.h"

class CQMRLabel : public CQMRCtrl {
public:
    CQMRLabel(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {}

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    // A label reports nothing unless it has a key binding, so an unbound one lets touches through.
    bool TakesTouches() const override;
};
