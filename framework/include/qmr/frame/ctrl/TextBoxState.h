// stTextBoxState: what a text box keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

#include <string>

struct stTextBoxState {
    static const GUID& Type() { return CTRLTYPE_TEXTBOX; }
    std::wstring text;
    int limit = 0; // 0: no limit
};
