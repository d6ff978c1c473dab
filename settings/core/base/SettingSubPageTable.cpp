// The container's sub-page table: which page each number makes and the number the page stores.
#include "SettingPageFactory.h"

#include "CQMRSettingBase.h"

namespace {

// Numbers 1 and 2 both open the system options page; 11, 16, 19 and every other number make nothing.
const SettingSubPageKind kSubPages[] = {
    {1, 2, NewSystemSetPage},    {2, 2, NewSystemSetPage},
    {3, 3, NewNaviSetPage},      {4, 4, NewVedioSetPage},
    {5, 5, NewFSetPage},         {6, 6, NewGpsMonitorPage},
    {7, 7, NewTimeSetPage},      {8, 8, NewLangSetPage},
    {9, 9, NewFXPSetPage},       {10, 10, NewTriColorLightSetPage},
    {12, 12, NewLogoSetPage},    {13, 13, NewBkgroundSetPage},
    {14, 14, NewTpSetPage},      {15, 15, NewAudioSetPage},
    {17, 17, NewShotCupSetPage}, {18, 18, NewNetWorkPage},
    {20, 20, NewWifiPage},
};

} // namespace

const SettingSubPageKind* FindSettingSubPageKind(UINT number) {
    for (const SettingSubPageKind& kind : kSubPages)
        if (kind.number == number)
            return &kind;
    return nullptr;
}

CQMRSettingBase* MakeSettingSubPage(UINT number) {
    const SettingSubPageKind* kind = FindSettingSubPageKind(number);
    if (kind == nullptr)
        return nullptr;
    CQMRSettingBase* page = kind->make();
    if (page != nullptr)
        page->m_nSubPageId = kind->subPageId;
    return page;
}
