// Images with pixels: BMP and PNG decoding with their size checks, and scaled copies between bitmaps.
#include "RenderTestSupport.h"

#include "qmr/render/RenderImage.h"

#include <cstring>

using qmr::render::RenderImage;

namespace {

// A BMP of 2x2 pixels (blue, green / red, white from the top), 24 bits, bottom-up unless topDown.
std::string Bmp(bool topDown, int bpp = 24) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    int stride = (2 * bpp + 31) / 32 * 4;
    std::string b = "BM";
    u32(b, static_cast<uint32_t>(54 + stride * 2));
    u32(b, 0);
    u32(b, 54);
    u32(b, 40);
    u32(b, 2);
    u32(b, static_cast<uint32_t>(topDown ? -2 : 2));
    u16(b, 1);
    u16(b, static_cast<uint16_t>(bpp));
    u32(b, 0);
    for (int i = 0; i < 5; ++i)
        u32(b, 0);
    // Pixels stored BGR(A); rows top first when top-down.
    const char top[] = {'\xFF', 0, 0, 0, '\xFF', 0};              // blue, green
    const char bottom[] = {0, 0, '\xFF', '\xFF', '\xFF', '\xFF'}; // red, white
    auto row = [&](const char* px) {
        std::string r;
        for (int x = 0; x < 2; ++x) {
            r.append(px + 3 * x, 3);
            if (bpp == 32)
                r.push_back(0);
        }
        r.resize(static_cast<size_t>(stride), 0);
        return r;
    };
    b += topDown ? row(top) + row(bottom) : row(bottom) + row(top);
    return b;
}

enum class Bits16 { Rgb555, Fields565, Fields555, Fields444 };

// A bottom-up 16-bit BMP of 2x2 pixels: blue, green / red, white from the top (white's red is half way in
// the 5-6-5 and 5-5-5 forms, to show how the channels widen).
std::string Bmp16(Bits16 form) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const bool fields = form != Bits16::Rgb555;
    const bool g6 = form == Bits16::Fields565;
    const uint32_t offset = fields ? 66 : 54;
    std::string b = "BM";
    u32(b, offset + 8);
    u32(b, 0);
    u32(b, offset);
    u32(b, 40);
    u32(b, 2);
    u32(b, 2);
    b += std::string("\x01\x00\x10\x00", 4);
    u32(b, fields ? 3 : 0);
    for (int i = 0; i < 5; ++i)
        u32(b, 0);
    if (form == Bits16::Fields444) {
        u32(b, 0x0F00);
        u32(b, 0x00F0);
        u32(b, 0x000F);
    } else if (fields) {
        u32(b, g6 ? 0xF800 : 0x7C00);
        u32(b, g6 ? 0x07E0 : 0x03E0);
        u32(b, 0x001F);
    }
    auto px = [&](uint32_t r5, uint32_t gTop, uint32_t b5) {
        const uint32_t v = g6 ? r5 << 11 | (gTop != 0 ? 0x3Fu : 0u) << 5 | b5
                              : r5 << 10 | (gTop != 0 ? 0x1Fu : 0u) << 5 | b5;
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8));
    };
    px(31, 0, 0);  // red
    px(16, 1, 31); // white, its red half way
    px(0, 0, 31);  // blue
    px(0, 1, 0);   // green
    return b;
}

uint32_t PixelOf(RenderImage* image, int x, int y) {
    cairo_surface_flush(image->Surface());
    const unsigned char* data = cairo_image_surface_get_data(image->Surface());
    uint32_t px;
    std::memcpy(&px, data + y * cairo_image_surface_get_stride(image->Surface()) + x * 4, 4);
    return px & 0xFFFFFF;
}

} // namespace

TEST(RenderImage, bmps_decode_bottom_up_top_down_and_32_bit_to_the_same_pixels) {
    for (auto [topDown, bpp] : {std::pair{false, 24}, std::pair{true, 24}, std::pair{false, 32}}) {
        RenderImage* image = RenderImage::FromImageBytes(Bmp(topDown, bpp));
        ASSERT_NE(image, nullptr) << topDown << bpp;
        EXPECT_EQ(image->Width(), 2);
        EXPECT_EQ(PixelOf(image, 0, 0), 0x0000FFu);
        EXPECT_EQ(PixelOf(image, 1, 0), 0x00FF00u);
        EXPECT_EQ(PixelOf(image, 0, 1), 0xFF0000u);
        EXPECT_EQ(PixelOf(image, 1, 1), 0xFFFFFFu);
        image->Release();
    }
}

TEST(RenderImage, sixteen_bit_bmps_decode_in_5_5_5_and_both_bit_field_forms) {
    for (Bits16 form : {Bits16::Rgb555, Bits16::Fields565, Bits16::Fields555}) {
        RenderImage* image = RenderImage::FromImageBytes(Bmp16(form));
        ASSERT_NE(image, nullptr) << static_cast<int>(form);
        EXPECT_EQ(PixelOf(image, 0, 0), 0x0000FFu);
        EXPECT_EQ(PixelOf(image, 1, 0), 0x00FF00u);
        EXPECT_EQ(PixelOf(image, 0, 1), 0xFF0000u);
        EXPECT_EQ(PixelOf(image, 1, 1), 0x84FFFFu); // 16 of 31 widens to 0x84
        image->Release();
    }
    // Other masks, a cut mask table, or a row missing are refused.
    const std::string full = Bmp16(Bits16::Fields565);
    for (const std::string& bytes : {Bmp16(Bits16::Fields444), full.substr(0, 60), full.substr(0, 70)})
        EXPECT_EQ(RenderImage::FromImageBytes(bytes), nullptr) << bytes.size();
}

TEST(RenderImage, broken_or_unsupported_image_bytes_are_refused) {
    std::string truncated = Bmp(false).substr(0, 60);
    std::string huge = Bmp(false);
    huge[18] = '\xFF';
    huge[19] = '\xFF'; // width 65535: past the limit and past the data
    std::string compressed = Bmp(false);
    compressed[30] = 1;
    std::string badOffset = Bmp(false);
    badOffset[13] = '\x7F';
    for (const std::string& bytes : {truncated, huge, compressed, badOffset,
                                     std::string("\x89PNG\r\n\x1a\nxx"), std::string("BM"), std::string()})
        EXPECT_EQ(RenderImage::FromImageBytes(bytes), nullptr) << bytes.size();
    EXPECT_EQ(RenderImage::Create(0, 5), nullptr);
    EXPECT_EQ(RenderImage::Create(5000, 5), nullptr);

    // A PNG's header size is checked before it is decoded: a claimed side over 4096 is never allocated.
    const std::string png = rendertest::SolidPng({3, 2, 0x102030});
    RenderImage* small = RenderImage::FromImageBytes(png);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 3);
    small->Release();
    // Whole PNGs one pixel past the limit, which the decoder itself would take.
    const std::string wide = rendertest::SolidPng({4097, 1, 0x102030});
    const std::string tall = rendertest::SolidPng({1, 4097, 0x102030});
    for (const std::string& bytes : {wide, tall, png.substr(0, 20)})
        EXPECT_EQ(RenderImage::FromImageBytes(bytes), nullptr) << bytes.size();
}

TEST(RenderImage, draw_image_scales_a_source_area_into_a_bitmap_and_refuses_other_targets) {
    RenderImage* source = RenderImage::FromImageBytes(Bmp(true));
    RenderImage* target = RenderImage::Create(8, 8);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    // The green pixel (1, 0) scaled up into the target's right half.
    EXPECT_EQ(source->DrawImage(4, 0, 4, 8, target, 1, 0, 1, 1, SRCCOPY, 0, 0), S_OK);
    EXPECT_EQ(PixelOf(target, 6, 4), 0x00FF00u);
    EXPECT_EQ(PixelOf(target, 1, 4), 0u); // left half untouched
    EXPECT_EQ(source->DrawImage(0, 0, 4, 4, nullptr, 0, 0, 1, 1, SRCCOPY, 0, 0), E_INVALIDARG);
    EXPECT_EQ(source->DrawImage(0, 0, 4, 4, target, 0, 0, 1, 1, 0x00EE0086, 0, 0), E_INVALIDARG);
    EXPECT_EQ(source->DrawImage(0, 0, 0, 4, target, 0, 0, 1, 1, SRCCOPY, 0, 0), E_INVALIDARG);
    EXPECT_EQ(source->DrawImage(0, 0, 4, 4, target, 1, 1, 2, 1, SRCCOPY, 0, 0),
              E_INVALIDARG); // past the source
    EXPECT_EQ(source->DrawImage(0, 0, 4, 4, target, -1, 0, 1, 1, SRCCOPY, 0, 0), E_INVALIDARG);
    RECT size = {};
    EXPECT_EQ(target->GetImageSize(&size), S_OK);
    EXPECT_EQ(size.right, 8);
    source->Release();
    target->Release();
}

TEST(RenderImage, images_sharing_pixels_keep_them_when_one_of_them_is_drawn_into) {
    RenderImage* source = RenderImage::FromImageBytes(Bmp(true));
    ASSERT_NE(source, nullptr);
    RenderImage* kept = source->Share();
    RenderImage* handed = kept->Share();
    EXPECT_EQ(handed->Surface(), source->Surface()); // no pixels copied
    // The red pixel (0, 1) over the whole of the handed-out image.
    ASSERT_EQ(source->DrawImage(0, 0, 2, 2, handed, 0, 1, 1, 1, SRCCOPY, 0, 0), S_OK);
    EXPECT_EQ(PixelOf(handed, 1, 0), 0xFF0000u);
    EXPECT_EQ(PixelOf(kept, 1, 0), 0x00FF00u);
    EXPECT_EQ(PixelOf(source, 1, 0), 0x00FF00u);
    source->Release(); // the others stay whole
    EXPECT_EQ(PixelOf(kept, 0, 0), 0x0000FFu);
    EXPECT_EQ(PixelOf(handed, 0, 0), 0xFF0000u);
    kept->Release();
    handed->Release();
}
