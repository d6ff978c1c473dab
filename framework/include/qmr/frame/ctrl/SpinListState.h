// stSpinListState: what a spin list keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

#include <string>
#include <vector>

struct stSpinListState {
    static const GUID& Type() { return CTRLTYPE_SPINLIST; }
    std::vector<std::wstring> items;
    int cur = -1; // -1: no entries
};
