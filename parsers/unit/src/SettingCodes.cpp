// What the setting parser answers: each settings page's kinds are in a Setting<Page>Codes.cpp of its own.
#include "SettingKinds.h"

namespace qmr::unit {

void AddSettingCodes(ServerCodes& codes) {
    AddSystemOptionCodes(codes);
    AddVideoCodes(codes);
    AddLightCodes(codes);
    AddTimeCodes(codes);
    AddFxpCodes(codes);
    AddLogoCodes(codes);
}

} // namespace qmr::unit
