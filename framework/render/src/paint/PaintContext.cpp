// PaintContext and the shared drawing helpers.
#include "PaintContext.h"

#include "Canvas.h"
#include "../TextPainter.h"

#include "qmr/render/DrawText.h"
#include "qmr/render/RenderImage.h"
#include "qmr/render/SkinImages.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace qmr::render {

// Gives the control painters their drawing operations, picking direct pixel drawing where it can
// and Cairo otherwise. Pictures come from the skin by slot and go out as runs at whole pixel
// positions; texts go to the shared TextPainter and are optionally recorded with their
// measurements. The Cairo route goes through the canvas, which sets its clip on first use. The
// free functions below work on a Cairo context and leave clipping to their caller.
const UINT kFormatLine = kDtSingleLine | kDtVCenter;

namespace {
// The bound keeps the later casts to int and LONG in range, even for left plus width. NaN fails
// the comparison and so takes the Cairo path.
bool Whole(double v) {
    return v == std::floor(v) && std::fabs(v) < 1e6;
}
} // namespace

cairo_t* PaintContext::Cairo() const {
    return canvas.Cairo();
}

void PaintContext::Blit(RenderImage* image, double x, double y) const {
    if (image == nullptr)
        return;
    const PixelRuns* runs = image->Runs();
    if (runs != nullptr && Whole(x) && Whole(y))
        runs->Draw(canvas.Pixels(), static_cast<int>(x), static_cast<int>(y));
    else
        qmr::render::Blit(Cairo(), image, x, y);
}

void PaintContext::BlitInside(RenderImage* image, double x, double y, double left, double top, double width,
                              double height) const {
    if (image == nullptr)
        return;
    const PixelRuns* runs = image->Runs();
    if (runs != nullptr && Whole(x) && Whole(y) && Whole(left) && Whole(top) && Whole(width) &&
        Whole(height)) {
        // A copy is narrowed, so the canvas keeps its own clip for later drawing. A clip of 0 to
        // 100 and a box from 80, 50 wide, leave 80 to 100.
        PixelTarget inside = canvas.Pixels();
        RECT& c = inside.clip;
        c = {std::max(c.left, static_cast<LONG>(left)), std::max(c.top, static_cast<LONG>(top)),
             std::min(c.right, static_cast<LONG>(left + width)),
             std::min(c.bottom, static_cast<LONG>(top + height))};
        if (c.left < c.right && c.top < c.bottom)
            runs->Draw(inside, static_cast<int>(x), static_cast<int>(y));
        return;
    }
    cairo_t* cr = Cairo();
    // Save and restore confine the extra clip to this picture.
    cairo_save(cr);
    cairo_rectangle(cr, left, top, width, height);
    cairo_clip(cr);
    qmr::render::Blit(cr, image, x, y);
    cairo_restore(cr);
}

RenderImage* PaintContext::Img(size_t slot) const {
    // Null covers both a slot the control does not list and a picture the skin cannot give;
    // painters test for it to choose a fallback.
    return slot < s.images.size() ? skins.Get(s.skinPath, s.images[slot]) : nullptr;
}

void PaintContext::Text(const std::wstring& text, const RECT& area, COLORREF color,
                        UINT fallbackFormat) const {
    // The control's drawn area (its rectangle and text rectangle) clips its text, DT_NOCLIP or not.
    TextAs(text, area, color, s.textFormat != 0 ? s.textFormat : fallbackFormat);
}

void PaintContext::TextAs(const std::wstring& text, const RECT& area, COLORREF color, UINT format) const {
    const LOGFONTW* font = s.hasFont ? &s.font : nullptr;
    // Skips the same empty texts and areas that Draw skips. Measure leaves the layout cached, so
    // the Draw below reuses it.
    if (drawnTexts != nullptr && !text.empty() && !Empty(area)) {
        const TextPainter::Extent extent = painter.Measure(text, area, font, format);
        DrawnText& drawn = drawnTexts->emplace_back();
        drawn.ctrlId = s.id;
        drawn.ctrlType = s.type;
        drawn.pageId = s.pageId;
        drawn.subPageId = s.subPageId;
        drawn.text = text;
        drawn.area = area;
        drawn.format = format;
        drawn.hasFont = s.hasFont;
        drawn.font = s.font;
        drawn.width = extent.width;
        drawn.height = extent.height;
        drawn.lines = extent.lines;
        drawn.inkLeft = extent.inkLeft;
        drawn.inkRight = extent.inkRight;
        drawn.bounded = extent.bounded;
    }
    // False means no pixel was touched, so drawing again with Pango cannot double the text.
    if (!painter.Draw(canvas.Pixels(), text, area, font, format, color))
        painter.DrawWithPango(Cairo(), text, area, font, format, color);
}

// Tries the wanted entry, then the fallback entry, then the fixed colour. With two colours listed,
// ColorAt(3, 0, x) gives entry 0; with none it gives x.
COLORREF PaintContext::ColorAt(size_t index, size_t fallback, COLORREF otherwise) const {
    if (index < s.colors.size())
        return s.colors[index];
    if (fallback < s.colors.size())
        return s.colors[fallback];
    return otherwise;
}

// The reference points into the control's state and is valid only as long as that is.
const RECT& PaintContext::TextArea() const {
    return Empty(s.textRect) ? s.rect : s.textRect;
}

void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, COLORREF c) {
    SetColor(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Only builds the path; the caller fills or strokes it. The radius is cut to half the shorter
// side, so 20 by 10 with radius 8 uses 5. Cairo joins the four corner arcs with straight edges,
// and the new sub-path prevents a line from an earlier point.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Blit(cairo_t* cr, RenderImage* image, double x, double y) {
    if (image == nullptr)
        return;
    // The offset puts the picture's top left corner at x, y; outside the picture the source is
    // transparent, so painting the whole clip changes nothing there.
    cairo_set_source_surface(cr, image->Surface(), x, y);
    cairo_paint(cr);
}

} // namespace qmr::render
