// The card picture rules: the extension of a path and the header checks of a wallpaper picture.
#include "WallpaperPictureRules.h"

#include "qmr/testing/PictureBytes.h"
#include "qmr/testing/TempDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qmr::testing::BmpBytes;
using qmr::testing::BmpRows;
using qmr::testing::PngBytes;
using qmr::testing::PngSignature;

TEST(GetFileExtension, is_the_text_after_the_last_dot_of_the_whole_path) {
    const struct {
        const WCHAR* path;
        const WCHAR* extension;
    } cases[] = {
        {L"\\Storagecard\\Pictures\\Sunset.bmp", L"bmp"},
        {L"\\Storagecard\\SUNSET.PNG", L"PNG"},
        {L"\\Storagecard\\Sunset.old.png", L"png"},
        {L"\\Storagecard\\My.Pictures\\Sunset", L"Pictures\\Sunset"}, // the only dot is in a folder name
        {L"\\Storagecard\\Sunset", L""},
        {L"\\Storagecard\\Sunset.", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<LPCWSTR>(GetFileExtension(c.path)), c.extension) << c.path;
    EXPECT_STREQ(static_cast<LPCWSTR>(GetFileExtension(nullptr)), L"");
}

TEST(IsWallpaperImage, takes_800x480_bottom_up_16_or_24_bit_bmps_and_signed_pngs_only) {
    qmr::testing::TempDevice device;
    const uint32_t rgb = 0x3C7AD8;
    const struct {
        const char* name;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"Sunset.bmp", BmpBytes(800, 480, rgb), true},
        {"SUNSET2.BMP", BmpBytes(800, 480, rgb), true},
        {"Sunset16.Bmp", BmpBytes(800, 480, rgb, 16), true},
        {"Deep32.bmp", BmpBytes(800, 480, rgb, 32), false},
        {"TopDown.bmp", BmpBytes(800, 480, rgb, 24, BmpRows::TopDown), false},
        {"Tall.bmp", BmpBytes(800, 600, rgb), false},
        {"Narrow.bmp", BmpBytes(640, 480, rgb), false},
        {"Swapped.bmp", BmpBytes(480, 800, rgb), false},
        {"Cut.bmp", BmpBytes(800, 480, rgb).substr(0, 40), false},
        {"Meadow.png", PngBytes(800, 480, rgb), true},
        {"MEADOW2.Png", PngBytes(800, 480, rgb), true},
        {"Small.png", PngBytes(320, 240, rgb), false},
        {"NoSignature.png", PngBytes(800, 480, rgb, PngSignature::Missing), false},
        {"PngInside.bmp", PngBytes(800, 480, rgb), false},
        {"BmpInside.png", BmpBytes(800, 480, rgb), false},
        {"Sunset.jpg", BmpBytes(800, 480, rgb), false},
        {"Cut.png", PngBytes(800, 480, rgb).substr(0, 20), false},
    };
    for (const auto& c : cases) {
        device.writeFile(std::string("Storagecard/") + c.name, c.bytes);
        const std::wstring path = L"\\Storagecard\\" + std::wstring(c.name, c.name + strlen(c.name));
        EXPECT_EQ(IsWallpaperImage(path.c_str()), c.passes) << c.name;
    }
    EXPECT_FALSE(IsWallpaperImage(L"\\Storagecard\\Missing.bmp"));
    device.makeDir("Storagecard/Folder.bmp");
    EXPECT_FALSE(IsWallpaperImage(L"\\Storagecard\\Folder.bmp"));
}

} // namespace
