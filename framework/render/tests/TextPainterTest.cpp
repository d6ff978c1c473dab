// Kept texts: drawn from their kept runs they give Pango's pixels; a changed text, font, rectangle or format
// is shaped anew; the cache stays bounded in number and bytes.
#include "TextPainter.h"

#include "qmr/render/DrawText.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using qmr::render::PixelTarget;
using qmr::render::TextPainter;

namespace {

// The frame helpers share this size, and several cases repeat it as {0, 0, 200, 60}; changing it
// means changing those rectangles too.
constexpr int kWidth = 200;
constexpr int kHeight = 60;

// The cases fill this by position, so the field order matters. Colour and weight come last so that
// a case can leave them at white and 400.
struct Text {
    std::wstring text;
    RECT rect;
    LONG height; // of the font
    UINT format;
    COLORREF color = RGB(255, 255, 255);
    LONG weight = 400;
};

// A 200x60 frame under the text: black, or a pattern of every shade so blending shows.
cairo_surface_t* Frame(bool patterned) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    // Cairo gives the stride in bytes; dividing by 4 turns it into pixels for indexing the 32-bit
    // values.
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    // For example, the patterned pixel at (10, 10) has red 70 + 130 = 200, green 30 and blue 110,
    // which gives 0xFFC81E6E. The mask makes each channel wrap at 256.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            px[y * stride + x] = patterned
                                     ? 0xFF000000u | static_cast<uint32_t>((x * 7 + y * 13) & 0xFF) << 16 |
                                           static_cast<uint32_t>((x * 3) & 0xFF) << 8 |
                                           static_cast<uint32_t>((y * 11) & 0xFF)
                                     : 0xFF000000u;
    // The pixels were written straight to memory, so Cairo must be told before it draws on this
    // surface.
    cairo_surface_mark_dirty(surface);
    return surface;
}

LOGFONTW FontOf(const Text& t) {
    LOGFONTW font = {};
    font.lfHeight = t.height;
    font.lfWeight = t.weight;
    return font;
}

// Takes over the surface: it copies the bytes out and then destroys it, so a caller must not use
// or destroy the surface afterwards.
std::vector<unsigned char> PixelsOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * kHeight);
    // The unused byte of each pixel is not part of the picture.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0;
    cairo_surface_destroy(surface);
    return pixels;
}

// Equal frames, else how many pixels differ, the first one and the largest difference.
testing::AssertionResult Same(const std::vector<unsigned char>& got, const std::vector<unsigned char>& want) {
    // Equality covers the sizes too. The loop below only gathers details for the failure message.
    if (got == want)
        return testing::AssertionSuccess();
    size_t differing = 0, first = 0;
    int worst = 0;
    // Steps one 4-byte pixel at a time and stops at the end of the shorter buffer, so frames of
    // unequal size are not read past their end.
    for (size_t i = 0; i + 3 < got.size() && i + 3 < want.size(); i += 4) {
        int most = 0;
        // Only the three colour bytes are compared; the fourth is the unused one that PixelsOf
        // clears.
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(got[i + c] - want[i + c]));
        // The increment runs for each differing pixel because it sits behind the first test, and
        // its old value of 0 marks the first of them.
        if (most > 0 && differing++ == 0)
            first = i / 4;
        worst = std::max(worst, most);
    }
    // The row length in pixels turns an index back into a position: with 200 per row, pixel 1450
    // is reported as (50, 7).
    const size_t stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, kWidth) / 4;
    return testing::AssertionFailure() << differing << " pixels differ, first at (" << first % stride << ", "
                                       << first / stride << "), by up to " << worst;
}

// The frame with the text drawn from the painter's kept runs, clipped to the clip.
std::vector<unsigned char> Drawn(TextPainter& painter, const Text& t, bool patterned = false,
                                 RECT clip = {0, 0, kWidth, kHeight}) {
    // The painter writes directly into the surface's memory, so the surface has to outlive the
    // draw and be marked dirty afterwards. The painter comes from the caller, which lets its cache
    // carry over from one call to the next.
    cairo_surface_t* surface = Frame(patterned);
    PixelTarget target;
    target.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    target.stride = cairo_image_surface_get_stride(surface) / 4;
    target.clip = clip;
    LOGFONTW font = FontOf(t);
    // A refusal to draw counts as a failure here, so a text that the painter leaves to Pango
    // cannot go through this helper.
    EXPECT_TRUE(painter.Draw(target, t.text, t.rect, &font, t.format, t.color));
    cairo_surface_mark_dirty(surface);
    return PixelsOf(surface);
}

// The same drawn by Pango and Cairo.
std::vector<unsigned char> DrawnByPango(const Text& t, bool patterned = false,
                                        RECT clip = {0, 0, kWidth, kHeight}) {
    cairo_surface_t* surface = Frame(patterned);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    LOGFONTW font = FontOf(t);
    // A new painter for each call means that the reference cannot depend on texts kept from
    // earlier draws.
    TextPainter painter;
    painter.DrawWithPango(cr, t.text, t.rect, &font, t.format, t.color);
    cairo_destroy(cr);
    return PixelsOf(surface);
}

using qmr::render::kDtBottom;
using qmr::render::kDtCenter;
using qmr::render::kDtEndEllipsis;
using qmr::render::kDtNoClip;
using qmr::render::kDtRight;
using qmr::render::kDtSingleLine;
using qmr::render::kDtVCenter;
using qmr::render::kDtWordBreak;

TEST(TextPainterTest, KeptRunsGiveThePixelsPangoDraws) {
    const UINT line = kDtSingleLine | kDtVCenter;
    // The clip check at the end uses the first entry by index, and its clip was chosen to cut
    // through that entry's rectangle, so a new case belongs further down.
    const std::vector<Text> cases = {
        {L"Volume", {10, 10, 190, 50}, 20, line},
        {L"Bass boost", {0, 0, 200, 60}, 18, line | kDtCenter, RGB(120, 200, 255)},
        {L"Settings", {0, 0, 200, 60}, 28, line | kDtRight, RGB(230, 230, 230), 700},
        {L"A long caption that is cut with an ellipsis", {5, 5, 150, 40}, 18, line | kDtEndEllipsis},
        {L"Words that wrap onto a second line here", {5, 0, 160, 60}, 16, kDtWordBreak | kDtBottom},
        {L"\x97F3\x91CF Audio \x8BBE\x7F6E", {0, 0, 200, 60}, 22, line | kDtCenter, RGB(255, 200, 0)},
        {L"Clipped by its rectangle", {20, 20, 90, 36}, 24, line},
        {L"Not clipped", {150, 20, 170, 40}, 20, line | kDtNoClip, RGB(90, 255, 90)},
        {L"ffi AV To Wa", {0, 0, 200, 60}, 40, line, RGB(200, 80, 40)},
    };
    for (bool patterned : {false, true}) {
        // Each background starts with an empty cache. The first draw of a case therefore has to
        // shape the text, and the second can use what was kept.
        TextPainter painter;
        for (const Text& t : cases) {
            // The index comes from the distance between addresses, which works only because the
            // loop takes the cases by reference.
            SCOPED_TRACE(testing::Message() << "case " << (&t - cases.data()) << ", patterned " << patterned);
            std::vector<unsigned char> expected = DrawnByPango(t, patterned);
            EXPECT_TRUE(Same(Drawn(painter, t, patterned), expected)) << "first draw";
            EXPECT_TRUE(Same(Drawn(painter, t, patterned), expected)) << "from the kept runs";
        }
    }
    // The frame's clip cuts through the glyphs the same way Cairo's does.
    TextPainter painter;
    // The clip lies inside the text's rectangle of 10..190 by 10..50 and cuts it on all four
    // sides. The painter is new, so the text is also shaped for the first time under this clip.
    const RECT clip = {30, 25, 120, 41};
    EXPECT_TRUE(Same(Drawn(painter, cases[0], true, clip), DrawnByPango(cases[0], true, clip)));
}

TEST(TextPainterTest, ATextWithAMissingGlyphIsLeftToPango) {
    // No pinned face has a glyph for a private-use character: Pango draws a box for it with a path.
    const Text t = {L"A\xE000", {0, 0, 200, 60}, 20, kDtSingleLine | kDtVCenter};
    TextPainter painter;
    cairo_surface_t* surface = Frame(false);
    PixelTarget target{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                       cairo_image_surface_get_stride(surface) / 4,
                       {0, 0, kWidth, kHeight}};
    LOGFONTW font = FontOf(t);
    // The A does have a glyph, yet it must not be drawn either: a refused text has to leave the
    // target untouched, so that drawing it with Pango afterwards starts from a clean frame.
    EXPECT_FALSE(painter.Draw(target, t.text, t.rect, &font, t.format, t.color));
    cairo_surface_mark_dirty(surface);
    EXPECT_EQ(PixelsOf(surface), PixelsOf(Frame(false))) << "nothing drawn";
    // Pango does put something on the frame, so the unchanged pixels above come from the refusal
    // and not from a text without ink.
    EXPECT_NE(DrawnByPango(t), PixelsOf(Frame(false)));
}

TEST(TextPainterTest, EachChangeDrawsWhatAFreshPainterDraws) {
    const Text base = {L"Volume", {10, 10, 190, 50}, 20, kDtSingleLine | kDtVCenter};
    // Each entry differs from the base in one respect, so a cache lookup that ignored it would
    // return the base's drawing. The moved rectangle, for instance, shifts the left edge from 10
    // to 30 and the vertical middle from 30 to 20.
    std::vector<Text> changed = {
        {L"Balance", base.rect, base.height, base.format},
        {base.text, {30, 0, 190, 40}, base.height, base.format},
        {base.text, base.rect, 28, base.format},
        {base.text, base.rect, base.height, base.format | kDtRight},
        {base.text, base.rect, base.height, base.format | kDtCenter},
        {base.text, base.rect, base.height, base.format, RGB(255, 0, 0)},
    };
    // This painter holds the base text and each earlier case while it draws the next one, whereas
    // fresh has nothing to reuse by mistake.
    TextPainter kept;
    std::vector<unsigned char> first = Drawn(kept, base);
    for (const Text& t : changed) {
        TextPainter fresh;
        std::vector<unsigned char> expected = Drawn(fresh, t);
        // If a case looked the same as the base, a stale cache entry would go unnoticed.
        EXPECT_NE(expected, first) << "the case must change the drawing";
        EXPECT_EQ(Drawn(kept, t), expected);
    }
    // The base must also come back unharmed after the variants were added next to it.
    EXPECT_EQ(Drawn(kept, base), first);
}

TEST(TextPainterTest, KeepsAtMostItsBoundsAndStillDrawsAnEvictedText) {
    TextPainter painter;
    const Text first = {L"text 0", {0, 0, 200, 60}, 18, kDtSingleLine};
    std::vector<unsigned char> before = Drawn(painter, first);
    // Together with the first text this makes kMaxLayouts + 20 different texts, 20 more than may
    // be kept. The count must then sit exactly at the limit.
    for (size_t i = 1; i < TextPainter::kMaxLayouts + 20; ++i)
        Drawn(painter, {L"text " + std::to_wstring(i), first.rect, first.height, first.format});
    EXPECT_EQ(painter.CachedLayouts(), TextPainter::kMaxLayouts);
    // The first text is the oldest and has not been drawn since, but its pixels must be the same
    // whether it is still kept or shaped again.
    EXPECT_EQ(Drawn(painter, first), before);

    // Large texts in many colours reach the byte bound before the count bound.
    TextPainter big;
    // Number and colour both change on every pass, so no two draws ask for the same text. The
    // rectangle is far wider than the frame, and the target's clip keeps the drawing inside it.
    // With i at most 199, the colour channels stay within 0 to 255.
    for (int i = 0; i < 200; ++i)
        Drawn(big, {L"WWWWWWWWWWWWWWWWWWWW " + std::to_wstring(i),
                    {0, 0, 2000, 60},
                    60,
                    first.format,
                    RGB(i, 255 - i, 128)});
    EXPECT_LE(big.CachedBytes(), TextPainter::kMaxBytes);
    // Fewer entries than the 200 texts drawn shows that some were dropped.
    EXPECT_LT(big.CachedLayouts(), 200u);
    // This painter has not drawn the first text before, so it must shape it correctly with a cache
    // that is already dropping entries.
    EXPECT_EQ(Drawn(big, first), before);
}

} // namespace
