// CQMRCheckBox: check state, mark and option commands.
#include "CQMRCheckBox.h"

LRESULT CQMRCheckBox::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case CTRLCMD_SETCHECK:
    case CTRLCMD_INITCHECK:
        EditOwn().checked = static_cast<int>(static_cast<LONG>(wParam));
        return 0;
    case CTRLCMD_SETBITMAP:
        EditOwn().marked = wParam != 0 ? 1 : 0;
        return 0;
    case CTRLCMD_SETUP772:
        Edit().options[command] = {wParam, lParam};
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

void CQMRCheckBox::OnUnboundClick() {
    SendCtrlCmd(CTRLCMD_SETCHECK, Own().checked != 0 ? 0 : 1, 0);
}

void CQMRCheckBox::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stCheckBoxState& own = s.Of<stCheckBoxState>();
    (void)detail;
    j.Num("checked", own.checked);
    j.Num("marked", own.marked);
}
