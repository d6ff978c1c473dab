// What a test reads from the test-page plug-in the host loaded: the events its pages recorded.
#include <windows.h>

#include "SettingTestPages.h"

extern "C" __declspec(dllexport) std::vector<std::string>* SettingTestEvents() {
    return &settingtest::Events();
}

extern "C" __declspec(dllexport) int SettingTestLivePages() {
    return settingtest::LivePages();
}

// The container's sub-page, null when it has none or there is no container.
extern "C" __declspec(dllexport) CQMRPage* SettingTestSubPage() {
    return CQMRSettingBase::m_spContainer != nullptr ? CQMRSettingBase::m_spContainer->m_pSubPage : nullptr;
}
