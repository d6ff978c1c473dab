// The host's image and skin loader: skins and pictures read through the device, the skin index.
#include "CHostImageLoader.h"

#include <qmr/frame/QSkinFile.h>
#include <qmr/render/RenderImage.h>
#include <qmr/testing/TempDevice.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using qmr::host::CHostImageLoader;

namespace {
// A minimal BMP header of the size (the loader only reads the size).
std::string Bmp(int w, int h) {
    // The 54 bytes are the 14-byte file header and the 40-byte info header; what isn't set below
    // stays zero.
    std::string b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    b[14] = 40;
    // Width and height take four bytes each, lowest byte first: 800 is 0x320 and goes out as 0x20,
    // 0x03, 0, 0.
    for (int i = 0; i < 4; ++i) {
        b[18 + i] = static_cast<char>((w >> (8 * i)) & 0xFF);
        b[22 + i] = static_cast<char>((h >> (8 * i)) & 0xFF);
    }
    b[26] = 1;
    b[28] = 24;
    // Three zero bytes a pixel make the picture black, which the pixel checks of the last test
    // count on.
    return b + std::string(static_cast<size_t>(w * h * 3), '\0');
}

// The device and the loader are members, so both exist before the constructor's body writes the
// files. The destructor's body runs before members are destroyed, so the loader is released while
// its device is still there.
struct LoaderFixture {
    LoaderFixture() {
        std::string skin, why;
        // The order of this list sets the image indexes the tests use: "back" is 0 and "knob" is
        // 1.
        EXPECT_TRUE(qmr::frame::QSkinFile::Pack({{"back", Bmp(4, 2)}, {"knob", Bmp(3, 5)}}, skin, why))
            << why;
        device.writeFile("Windows/Test.QSkin", skin);
        device.writeFile("QMRFlash/Photo.bmp", Bmp(8, 6));
        device.writeFile("Windows/Broken.QSkin", "QSKN garbage");
    }
    ~LoaderFixture() { loader->Release(); }
    qmr::testing::TempDevice device;
    CHostImageLoader* loader = new CHostImageLoader();
};
} // namespace

TEST(ImageLoader, loads_skin_images_by_index_and_pictures_by_their_unit_path) {
    LoaderFixture f;
    // The failure codes differ by cause: an index outside a good skin is an invalid argument, a
    // skin that can't be parsed is a plain failure, an absent file is "not found", and a path that
    // climbs above the device's root is "access denied", not "not found".
    struct Case {
        const wchar_t* path;
        int id;
        HRESULT hr;
        LONG width, height;
    } cases[] = {
        {L"Test.QSkin", 1, S_OK, 3, 5},            // beside the host program
        {L"\\Windows\\test.qskin", 0, S_OK, 4, 2}, // a unit path, letter case ignored
        {L"Test.QSkin", 2, E_INVALIDARG, 0, 0},    // past the last image
        {L"Test.QSkin", -1, E_INVALIDARG, 0, 0},
        {L"\\QMRFlash\\Photo.bmp", 0, S_OK, 8, 6}, // a picture file is image 0
        {L"\\QMRFlash\\Photo.bmp", 1, E_FAIL, 0, 0},
        {L"Broken.QSkin", 0, E_FAIL, 0, 0},
        {L"Missing.QSkin", 0, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 0, 0},
        {L"\\..\\etc\\passwd", 0, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), 0, 0},
    };
    for (const Case& c : cases) {
        // A junk pointer goes in so that the null check below proves that a failed load clears the
        // caller's pointer itself.
        IQMRImage* image = reinterpret_cast<IQMRImage*>(0xdeadbeef);
        EXPECT_EQ(f.loader->LoadQSkinImage(c.path, c.id, &image), c.hr) << c.id;
        if (c.hr != S_OK) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        // ASSERT ends the test here, as the lines below would dereference a null image.
        ASSERT_NE(image, nullptr);
        RECT size = {-1, -1, -1, -1};
        EXPECT_EQ(image->GetImageSize(&size), S_OK);
        EXPECT_EQ(size.right, c.width);
        EXPECT_EQ(size.bottom, c.height);
        image->Release();
    }
}

TEST(ImageLoader, skin_info_counts_images_and_the_skin_index_finds_names) {
    LoaderFixture f;
    // The count starts at 0 and the other three at a marker value, so the checks can tell a
    // written element from one left alone.
    DWORD info[4] = {0, 0xdeadbeef, 0xdeadbeef, 0xdeadbeef};
    EXPECT_EQ(f.loader->GetQSkinInfo(L"Test.QSkin", info), S_OK);
    EXPECT_EQ(info[0], 2u);
    EXPECT_EQ(info[1], 0xdeadbeefu); // only the count is the loader's
    EXPECT_EQ(f.loader->GetQSkinInfo(L"Missing.QSkin", info), E_FAIL);

    IQMRSkinIndex* index = nullptr;
    ASSERT_EQ(f.loader->QueryInterface(IID_IQMRSkinIndex, reinterpret_cast<void**>(&index)), S_OK);
    // The index found by name is the one LoadQSkinImage takes: "knob" was packed second, so it is
    // 1. An unknown name and a missing skin both give -1.
    EXPECT_EQ(index->GetQSkinImageIndex(L"Test.QSkin", L"knob", 0), 1);
    EXPECT_EQ(index->GetQSkinImageIndex(L"Test.QSkin", L"none", 0), -1);
    EXPECT_EQ(index->GetQSkinImageIndex(L"Missing.QSkin", L"knob", 0), -1);
    index->Release();
}

TEST(ImageLoader, bitmaps_have_a_bounded_size) {
    LoaderFixture f;
    struct Case {
        int w, h;
        HRESULT hr;
    } cases[] = {{800, 480, S_OK}, {0, 10, E_INVALIDARG}, {10, -1, E_INVALIDARG}, {100000, 10, E_INVALIDARG}};
    for (const Case& c : cases) {
        IQMRImage* bitmap = nullptr;
        EXPECT_EQ(f.loader->CreateBitmap(&bitmap, c.w, c.h, 16, 0, 0xFF00FF, 0, 32, 0), c.hr) << c.w;
        // A refused size must leave the pointer null, or the size check below would run for it and
        // compare against the bad width.
        if (bitmap != nullptr) {
            RECT size = {};
            bitmap->GetImageSize(&size);
            EXPECT_EQ(size.right, c.w);
            // The bitmap is both source and target of this one-pixel copy, so the call needs no
            // second image.
            EXPECT_EQ(bitmap->DrawImage(0, 0, 1, 1, bitmap, 0, 0, 1, 1, SRCCOPY, 0, 0),
                      S_OK); // bitmaps have pixels
            bitmap->Release();
        }
    }
}

namespace {
// The first pixel's colour (0xRRGGBB) of a loaded picture.
uint32_t FirstPixel(IQMRImage* image) {
    // Cairo wants a flush before the pixels are read directly, so that pending drawing has reached
    // memory.
    cairo_surface_t* surface = qmr::render::RenderImage::Of(image)->Surface();
    cairo_surface_flush(surface);
    uint32_t px = 0;
    std::memcpy(&px, cairo_image_surface_get_data(surface), sizeof px);
    // The mask drops the top byte, which in cairo's 32-bit colour formats is alpha or unused.
    return px & 0xFFFFFF;
}
} // namespace

TEST(ImageLoader,
     pictures_loaded_again_keep_their_pixels_when_one_is_drawn_into_and_a_changed_file_is_read_again) {
    LoaderFixture f;
    std::string white = Bmp(8, 6);
    // The header's 54 bytes stay as they are; the 8 * 6 * 3 = 144 bytes after it become 0xFF,
    // which is white.
    std::fill(white.begin() + 54, white.end(), '\xFF');
    f.device.writeFile("QMRFlash/White.bmp", white);
    IQMRImage* first = nullptr;
    ASSERT_EQ(f.loader->LoadQSkinImage(L"\\QMRFlash\\White.bmp", 0, &first), S_OK);
    EXPECT_EQ(FirstPixel(first), 0xFFFFFFu);
    // A page drawing into its image changes no image loaded later.
    IQMRImage* clear = nullptr;
    ASSERT_EQ(f.loader->CreateBitmap(&clear, 8, 6, 16, 0, 0, 0, 32, 0), S_OK);
    ASSERT_EQ(clear->DrawImage(0, 0, 8, 6, first, 0, 0, 8, 6, SRCCOPY, 0, 0), S_OK);
    // The copy from the fresh bitmap turned the first image black. If loads shared their pixels,
    // the next load would now show black instead of white.
    EXPECT_EQ(FirstPixel(first), 0u);
    IQMRImage* again = nullptr;
    ASSERT_EQ(f.loader->LoadQSkinImage(L"\\QMRFlash\\White.bmp", 0, &again), S_OK);
    EXPECT_EQ(FirstPixel(again), 0xFFFFFFu);
    again->Release();

    // The file shrinks from 198 to 99 bytes and the width from 8 to 5, so an answer from the
    // earlier load would show in both checks below.
    f.device.writeFile("QMRFlash/White.bmp", Bmp(5, 3)); // replaced by a smaller black picture
    ASSERT_EQ(f.loader->LoadQSkinImage(L"\\QMRFlash\\White.bmp", 0, &again), S_OK);
    RECT size = {};
    again->GetImageSize(&size);
    EXPECT_EQ(size.right, 5);
    EXPECT_EQ(FirstPixel(again), 0u);
    again->Release();
    clear->Release();
    first->Release();
}
