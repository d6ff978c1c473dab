// Taps through the host as a finger gives them: down and up at one point, then one turn of the loop.
#pragma once

#include "qmr/host/Host.h"
#include "qmr/testing/CtrlCentre.h"

namespace settingtest {

inline void HostTap(qmr::host::Host& host, POINT pt) {
    host.TouchDown(pt);
    host.TouchUp(pt);
    host.Turn();
}

// A tap in the middle of the shown control id; false when no such control is shown.
inline bool HostTapCtrl(qmr::host::Host& host, UINT id) {
    IQMRCtrlBase* ctrl = host.ShownCtrl(id);
    if (ctrl == nullptr)
        return false;
    HostTap(host, qmr::testing::CtrlCentre(ctrl));
    return true;
}

} // namespace settingtest
