// Kept text layouts: a changed text, font, rectangle or format is shaped anew; the cache stays bounded.
#include "TextPainter.h"

#include "qmr/render/DrawText.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using qmr::render::TextPainter;

namespace {

struct Text {
    std::wstring text;
    RECT rect;
    LONG height; // of the font
    UINT format;
};

// The pixels of a 200x60 surface with the text drawn on black.
std::vector<unsigned char> Drawn(TextPainter& painter, const Text& t) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 60);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    LOGFONTW font = {};
    font.lfHeight = t.height;
    font.lfWeight = 400;
    painter.Draw(cr, t.text, t.rect, &font, t.format, RGB(255, 255, 255));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * 60);
    cairo_surface_destroy(surface);
    return pixels;
}

using qmr::render::kDtCenter;
using qmr::render::kDtRight;
using qmr::render::kDtSingleLine;
using qmr::render::kDtVCenter;

TEST(TextPainterTest, EachChangeDrawsWhatAFreshPainterDraws) {
    const Text base = {L"Volume", {10, 10, 190, 50}, 20, kDtSingleLine | kDtVCenter};
    std::vector<Text> changed = {
        {L"Balance", base.rect, base.height, base.format},
        {base.text, {30, 0, 190, 40}, base.height, base.format},
        {base.text, base.rect, 28, base.format},
        {base.text, base.rect, base.height, base.format | kDtRight},
        {base.text, base.rect, base.height, base.format | kDtCenter},
    };
    TextPainter kept;
    std::vector<unsigned char> first = Drawn(kept, base);
    for (const Text& t : changed) {
        TextPainter fresh;
        std::vector<unsigned char> expected = Drawn(fresh, t);
        EXPECT_NE(expected, first) << "the case must change the drawing";
        EXPECT_EQ(Drawn(kept, t), expected);
    }
    EXPECT_EQ(Drawn(kept, base), first);
}

TEST(TextPainterTest, KeepsAtMostItsBoundAndStillDrawsAnEvictedText) {
    TextPainter painter;
    const Text first = {L"text 0", {0, 0, 200, 60}, 18, kDtSingleLine};
    std::vector<unsigned char> before = Drawn(painter, first);
    for (size_t i = 1; i < TextPainter::kMaxLayouts + 20; ++i)
        Drawn(painter, {L"text " + std::to_wstring(i), first.rect, first.height, first.format});
    EXPECT_EQ(painter.CachedLayouts(), TextPainter::kMaxLayouts);
    EXPECT_EQ(Drawn(painter, first), before);
}

} // namespace
