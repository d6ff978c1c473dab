// The page classes of the plug-in as the container makes them. A page whose class is not in the plug-in
// yet cannot be made (null), so a switch to its number shows nothing.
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
