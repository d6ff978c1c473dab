// Fuzz entry: "RasInfo.ini" as the dialer program reads it when a page tells it the connection changed;
// every key and value it keeps must be one line's text.
#include "FuzzHost.h"

#include "CHostDialer.h"

#include <QMRDialer.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qmr::fuzz::FuzzHost& fuzz = qmr::fuzz::FuzzHost::Get();
    fuzz.WriteFile("QMRFlash/RasInfo.ini", data, size);
    HWND dialer = FindWindowW(nullptr, QMR_DIALER_WINDOW);
    if (dialer == nullptr || fuzz.host().Dialer() == nullptr)
        std::abort(); // the host made no dialer window
    SendMessageW(dialer, WM_DIALER_UPDATE, 0, 0);
    for (const auto& [key, value] : fuzz.host().Dialer()->CurRas())
        if (key.find(L'=') != std::wstring::npos || key.find(L"\r\n") != std::wstring::npos ||
            value.find(L"\r\n") != std::wstring::npos)
            std::abort(); // a key or value ran over its line
    const std::string json = fuzz.host().Dialer()->Json();
    if (json.empty() || json.front() != '{' || json.back() != '}')
        std::abort();
    qmr::fuzz::FuzzHost::EndInput();
    return 0;
}
