// CQMRMarkButton: mark (CTRLCMD_SETBITMAP 1/0) and check state commands.
#include "CQMRMarkButton.h"

#include <qmr/frame/ctrl/ButtonFace.h>

LRESULT CQMRMarkButton::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case CTRLCMD_SETBITMAP:
        EditOwn().marked = wParam != 0 ? 1 : 0;
        return 0;
    case CTRLCMD_SETCHECK:
    case CTRLCMD_INITCHECK:
        EditOwn().checked = static_cast<int>(static_cast<LONG>(wParam));
        return 0;
    case CTRLCMD_SETUP772:
        Edit().options[command] = {wParam, lParam};
        return 0;
    }
    return CQMRButton::Command(command, wParam, lParam);
}

void CQMRMarkButton::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s,
                              qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stMarkButtonState& own = s.Of<stMarkButtonState>();
    (void)detail;
    j.Num("checked", own.checked);
    j.Num("marked", own.marked);
    j.Num("image", qmr::frame::ButtonFaceImage(s, own.marked != 0));
}
