// Fuzz entry: the rules a card picture must pass to be offered as a wallpaper or user logo, on arbitrary
// file bytes under either extension. Whatever it takes must at least hold the header it was judged by.
#include "WallpaperPictureRules.h"

#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qmr::testing::TempDevice device;
    qmr::debuglog::EchoOff();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"Pic.bmp", "Pic.PNG"}) {
        device.writeFile(std::string("Storagecard/") + name, bytes);
        const std::wstring path = L"\\Storagecard\\" + std::wstring(name, name + 7);
        const bool taken = IsWallpaperImage(path.c_str());
        const size_t header = name[4] == 'b' ? 54 : 24; // file and info headers; signature and IHDR size
        if (taken && size < header)
            std::abort();
    }
    qmr::debuglog::Clear();
    return 0;
}
