// CQMRButton: keeps the main menu's option command.
#include "CQMRButton.h"

#include <qmr/frame/ctrl/ButtonFace.h>

LRESULT CQMRButton::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    if (command == BTNCMD_SETUP1278 || command == LABELCMD_SETSTYLE) {
        if (command == LABELCMD_SETSTYLE)
            EditOwn().style = static_cast<int>(wParam);
        Edit().options[command] = {wParam, lParam};
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

void CQMRButton::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stButtonState& own = s.Of<stButtonState>();
    if (detail == CtrlDetail::Full) {
        j.Num("style", own.style);
    }
    j.Num("image", qmr::frame::ButtonFaceImage(s, false));
}
