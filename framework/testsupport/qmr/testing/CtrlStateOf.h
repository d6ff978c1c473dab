// CtrlStateOf: the state of the control a test looked up by id; when there is no such control (null) the test
// fails and gets an empty state.
#pragma once

#include <QMRCtrlBase.h>
#include <QMRCtrlState.h>

#include <gtest/gtest.h>

namespace qmr::testing {

inline const stCtrlState& CtrlStateOf(IQMRCtrlBase* ctrl, UINT id) {
    EXPECT_NE(ctrl, nullptr) << "no control " << id;
    static const stCtrlState none;
    return ctrl != nullptr ? *ctrl->GetCtrlState() : none;
}

} // namespace qmr::testing
