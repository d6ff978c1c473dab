// The pages the settings container makes: the main menu and the sub-page of each number.
#pragma once

#include <windows.h>

class CQMRSettingBase;

// One row of the sub-page table: the number the host switches to, the number the page stores.
struct SettingSubPageKind {
    UINT number;
    UINT subPageId;
    CQMRSettingBase* (*make)();
};

// The table row for a sub-page number, or null for a number that makes no page (11, 16, 19, ...).
const SettingSubPageKind* FindSettingSubPageKind(UINT number);
// The page of a sub-page number with its m_nSubPageId set, or null when nothing is made.
CQMRSettingBase* MakeSettingSubPage(UINT number);

// Page makers, one per page class; null when the page cannot be made. Each page class supplies its own.
CQMRSettingBase* NewSettingMainPage();
CQMRSettingBase* NewSystemSetPage();
CQMRSettingBase* NewNaviSetPage();
CQMRSettingBase* NewVedioSetPage();
CQMRSettingBase* NewFSetPage();
CQMRSettingBase* NewGpsMonitorPage();
CQMRSettingBase* NewTimeSetPage();
CQMRSettingBase* NewLangSetPage();
CQMRSettingBase* NewFXPSetPage();
CQMRSettingBase* NewTriColorLightSetPage();
CQMRSettingBase* NewLogoSetPage();
CQMRSettingBase* NewBkgroundSetPage();
CQMRSettingBase* NewTpSetPage();
CQMRSettingBase* NewAudioSetPage();
CQMRSettingBase* NewShotCupSetPage();
CQMRSettingBase* NewNetWorkPage();
CQMRSettingBase* NewWifiPage();
