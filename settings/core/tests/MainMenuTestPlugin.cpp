// A plug-in build for host tests: the real container and main menu (whose maker comes with it), with one
// small sub-page class standing in for every sub-page. It highlights its menu button as sub-pages do.
#include "CQMRSetMainPage.h"
#include "SettingPageFactory.h"

#include <new>

namespace {

class MenuTestSubPage : public CQMRSettingBase {
public:
    int InitPage() override {
        int result = CQMRSettingBase::InitPage();
        // The shortcut-key page (17) has no entry in the menu's table and names its button itself.
        HighLightOneBtn(m_nSubPageId == 17 ? IDC_SETTING_MENU_SHORTCUT : Subpage2Btnid(m_nSubPageId));
        return result;
    }
};

CQMRSettingBase* NewSubPage() {
    return new (std::nothrow) MenuTestSubPage;
}

} // namespace

CQMRSettingBase* NewSystemSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewNaviSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewVedioSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewFSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewGpsMonitorPage() {
    return NewSubPage();
}
CQMRSettingBase* NewTimeSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewLangSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewFXPSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewTriColorLightSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewLogoSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewBkgroundSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewTpSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewAudioSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewShotCupSetPage() {
    return NewSubPage();
}
CQMRSettingBase* NewNetWorkPage() {
    return NewSubPage();
}
CQMRSettingBase* NewWifiPage() {
    return NewSubPage();
}
