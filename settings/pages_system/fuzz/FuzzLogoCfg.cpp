// Fuzz entry: "Logo.cfg" turned into the logo id the start-up logo page frames when it opens in the host
// (on the unit's logo enable map, which the page asks for).
#include "FuzzHost.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr UINT kLogoPage = 12; // a switch makes the page anew, even from itself
    qmr::fuzz::FuzzHost& fuzz = qmr::fuzz::FuzzHost::Get();
    fuzz.WriteFile("QMRFlash/Logo.cfg", data, size);
    fuzz.Switch(kLogoPage);
    fuzz.host().Turn();
    fuzz.CloseSubPage(); // and its card scan
    qmr::fuzz::FuzzHost::EndInput();
    return 0;
}
