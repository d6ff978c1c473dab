// Fuzz entry: the rules a card picture must pass to be offered as a wallpaper or user logo, on arbitrary
// file bytes under either extension. The file and its bytes are judged alike, and what is taken holds at
// least the headers it was judged by and is no larger than such a picture can be.
#include "WallpaperPictureRules.h"

#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "picture rules fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qmr::testing::TempDevice device;
    qmr::debuglog::EchoOff();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"Pic.bmp", "Pic.PNG"}) {
        device.writeFile(std::string("Storagecard/") + name, bytes);
        const std::wstring path = L"\\Storagecard\\" + std::wstring(name, name + 7);
        const std::wstring extension(name + 4, name + 7);
        const bool taken = IsWallpaperImage(path.c_str());
        Check(taken == IsWallpaperPicture(data, static_cast<DWORD>(size), extension.c_str()),
              "the file and its bytes were judged apart");
        const size_t headers = name[4] == 'b' ? 54 : 24; // file and info headers; signature and IHDR
        Check(!taken || (size >= headers && size <= MaxWallpaperFileSize(extension.c_str())),
              "a picture shorter than its headers or longer than the largest was taken");
    }
    qmr::debuglog::Clear();
    return 0;
}
