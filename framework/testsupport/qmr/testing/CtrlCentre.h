// CtrlCentre: the middle of a control's rectangle, where tests touch it.
#pragma once

#include <QMRCtrlBase.h>

namespace qmr::testing {

inline POINT CtrlCentre(IQMRCtrlBase* ctrl) {
    RECT r = {};
    ctrl->GetCtrlRect(&r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace qmr::testing
