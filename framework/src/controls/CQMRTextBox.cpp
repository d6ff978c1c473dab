// CQMRTextBox: TEXTBOXCMD_SETUP1027 sets the limit, TEXTBOXCMD_SETTEXT the text (cut to the limit).
#include "CQMRTextBox.h"

LRESULT CQMRTextBox::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case TEXTBOXCMD_SETUP1027:
        if (static_cast<INT_PTR>(wParam) < 0)
            return Refuse(command, L"negative limit");
        Edit().boxLimit = static_cast<int>(wParam);
        if (State().boxLimit > 0 && State().boxText.size() > static_cast<size_t>(State().boxLimit))
            Edit().boxText.resize(State().boxLimit);
        return 0;
    case TEXTBOXCMD_SETTEXT: {
        const auto* text = reinterpret_cast<const WCHAR*>(wParam);
        Edit().boxText = text ? text : L"";
        if (State().boxLimit > 0 && State().boxText.size() > static_cast<size_t>(State().boxLimit))
            Edit().boxText.resize(State().boxLimit);
        return 0;
    }
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

void CQMRTextBox::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    j.Text("boxText", s.boxText);
    if (detail == CtrlDetail::Full) {
        j.Num("limit", s.boxLimit);
    }
}
