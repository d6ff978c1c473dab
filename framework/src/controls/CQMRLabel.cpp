// CQMRLabel: LABELCMD_SETSTYLE (styles 0, 1 and 2).
#include "CQMRLabel.h"

#include <QMRPage.h>

LRESULT CQMRLabel::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    if (command == LABELCMD_SETSTYLE) {
        if (wParam > 2)
            return Refuse(command, L"style is 0, 1 or 2");
        m_state.labelStyle = static_cast<int>(wParam);
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

bool CQMRLabel::TakesTouches() const {
    bool viaCommon = false;
    CQMRPage* owner = Owner();
    return owner != nullptr && owner->GetPageCtrlKeyID(m_state.id, viaCommon) != 0;
}
