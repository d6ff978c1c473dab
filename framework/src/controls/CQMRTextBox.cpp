// CQMRTextBox: TEXTBOXCMD_SETUP1027 sets the limit, TEXTBOXCMD_SETTEXT the text (cut to the limit).
#include "CQMRTextBox.h"

// Stores a text and the limit that cuts it, whichever of the two arrives first: both commands
// apply the same cut. A limit of 0 means no cut, and a null text empties the box. Other commands
// go to the base control.
LRESULT CQMRTextBox::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case TEXTBOXCMD_SETUP1027:
        if (static_cast<INT_PTR>(wParam) < 0)
            return Refuse(command, L"negative limit");
        EditOwn().limit = static_cast<int>(wParam);
        // A lower limit shortens text already held, and raising it later doesn't bring the lost
        // end back.
        if (Own().limit > 0 && Own().text.size() > static_cast<size_t>(Own().limit))
            EditOwn().text.resize(Own().limit);
        return 0;
    case TEXTBOXCMD_SETTEXT: {
        const auto* text = reinterpret_cast<const WCHAR*>(wParam);
        EditOwn().text = text ? text : L"";
        if (Own().limit > 0 && Own().text.size() > static_cast<size_t>(Own().limit))
            EditOwn().text.resize(Own().limit);
        return 0;
    }
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

// The limit appears only in the Full form.
void CQMRTextBox::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stTextBoxState& own = s.Of<stTextBoxState>();
    j.Text("boxText", own.text);
    if (detail == CtrlDetail::Full) {
        j.Num("limit", own.limit);
    }
}
