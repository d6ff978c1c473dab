// PaintContext and the shared drawing helpers.
#include "PaintContext.h"

#include "../TextPainter.h"

#include "qmr/render/DrawText.h"
#include "qmr/render/RenderImage.h"
#include "qmr/render/SkinImages.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace qmr::render {

const UINT kFormatLine = kDtSingleLine | kDtVCenter;

RenderImage* PaintContext::Img(size_t slot) const {
    return slot < s.images.size() ? skins.Get(s.skinPath, s.images[slot]) : nullptr;
}

void PaintContext::Text(const std::wstring& text, const RECT& area, COLORREF color,
                        UINT fallbackFormat) const {
    // The control's drawn area (its rectangle and text rectangle) clips its text, DT_NOCLIP or not.
    TextAs(text, area, color, s.textFormat != 0 ? s.textFormat : fallbackFormat);
}

void PaintContext::TextAs(const std::wstring& text, const RECT& area, COLORREF color, UINT format) const {
    painter.Draw(cr, text, area, s.hasFont ? &s.font : nullptr, format, color);
}

COLORREF PaintContext::ColorAt(size_t index, size_t fallback, COLORREF otherwise) const {
    if (index < s.colors.size())
        return s.colors[index];
    if (fallback < s.colors.size())
        return s.colors[fallback];
    return otherwise;
}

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
    cairo_set_source_surface(cr, image->Surface(), x, y);
    cairo_paint(cr);
}

} // namespace qmr::render
