// OptionDeck's exports: the page id and the one settings container it hands the host.
#include <windows.h>

#include <new>

#include "CQMRSettingBase.h"

extern "C" DLLEXPORT int QueryPageId(int* id) {
    if (id == nullptr)
        return 1;
    *id = 17;
    return 0;
}

// 0 when this call made the container, 255 when it existed already, 1 when there is none. The integer
// argument is not used.
extern "C" DLLEXPORT int CreatePage(CQMRPage** page, int value) {
    if (page == nullptr)
        return 1; // nobody could receive the page
    int result = 255;
    if (CQMRSettingBase::m_spContainer == nullptr) {
        CQMRSettingBase::m_spContainer = new (std::nothrow) CQMRSettingBase();
        result = 0;
    }
    if (CQMRSettingBase::m_spContainer == nullptr)
        return 1;
    *page = CQMRSettingBase::m_spContainer;
    CQMRSettingBase::m_spContainer->m_nSubPageId = 1;
    return result;
}
