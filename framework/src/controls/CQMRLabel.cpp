// CQMRLabel: LABELCMD_SETSTYLE (styles 0, 1 and 2).
#include "CQMRLabel.h"

#include <QMRPage.h>

LRESULT CQMRLabel::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    if (command == LABELCMD_SETSTYLE) {
        if (wParam > 2)
            return Refuse(command, L"style is 0, 1 or 2");
        EditOwn().style = static_cast<int>(wParam);
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

bool CQMRLabel::TakesTouches() const {
    bool viaCommon = false;
    CQMRPage* owner = Owner();
    return owner != nullptr && owner->GetPageCtrlKeyID(State().id, viaCommon) != 0;
}

void CQMRLabel::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stLabelState& own = s.Of<stLabelState>();
    (void)detail;
    j.Num("style", own.style);
}
