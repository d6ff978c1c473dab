// ForgetSettingHost: clears what the host handed the settings base (window, callback, loader, processor), so
// that one test's host does not reach the next.
#pragma once

#include "CQMRSettingBase.h"

namespace settingtest {

inline void ForgetSettingHost() {
    CQMRSettingBase::m_shPageWnd = nullptr;
    CQMRSettingBase::m_spfnCtrlCallBack = nullptr;
    CQMRSettingBase::m_spCallBackParam = nullptr;
    CQMRSettingBase::m_spImageLoader = nullptr;
    CQMRSettingBase::m_spProcessor = nullptr;
}

} // namespace settingtest
