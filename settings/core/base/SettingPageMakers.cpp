// Makers of the main menu and of the system, time, language and shortcut pages; every other page's maker
// sits beside its page.
#include "SettingPageFactory.h"

#include "CQMRSettingBase.h"
#include "CQMRSetMainPage.h"
#include "CQMRLangSetPage.h"
#include "CQMRShotCupSetPage.h"
#include "CQMRSystemSetPage.h"
#include "CQMRTimeSetPage.h"

#include <new>

CQMRSettingBase* NewSettingMainPage() {
    return new (std::nothrow) CQMRSetMainPage;
}

CQMRSettingBase* NewSystemSetPage() {
    return new (std::nothrow) CQMRSystemSetPage;
}
CQMRSettingBase* NewTimeSetPage() {
    return new (std::nothrow) CQMRTimeSetPage;
}
CQMRSettingBase* NewLangSetPage() {
    return new (std::nothrow) CQMRLangSetPage;
}
CQMRSettingBase* NewShotCupSetPage() {
    return new (std::nothrow) CQMRShotCupSetPage;
}
