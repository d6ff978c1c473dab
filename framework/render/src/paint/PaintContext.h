// PaintContext: what a control type's paint function draws with, and the drawing helpers they share.
#pragma once

#include <QMRCtrlState.h>

#include "Theme.h"

#include "qmr/render/DrawnText.h"

#include <cstddef>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace qmr::render {

class Canvas;
class RenderImage;
class SkinImages;
class TextPainter;

// Single-line, vertically centred text: the default format of most controls.
extern const UINT kFormatLine;

struct PaintContext {
    const stCtrlState& s;
    SkinImages& skins;
    TextPainter& painter;
    Canvas& canvas;
    // Every text drawn is recorded here when set.
    std::vector<DrawnText>* drawnTexts = nullptr;

    // Cairo on the frame, clipped to the control: for shapes.
    cairo_t* Cairo() const;
    // The image in a slot of the control's list, or null when absent or unreadable.
    RenderImage* Img(size_t slot) const;
    // Draws an image at its own size from the point; nothing for null.
    void Blit(RenderImage* image, double x, double y) const;
    // The same, inside an area too.
    void BlitInside(RenderImage* image, double x, double y, double left, double top, double width,
                    double height) const;
    // Draws text in the control's font and format (the fallback format when it has none).
    void Text(const std::wstring& text, const RECT& area, COLORREF color, UINT fallbackFormat) const;
    // Draws text in the control's font with this exact format.
    void TextAs(const std::wstring& text, const RECT& area, COLORREF color, UINT format) const;
    // Colour at an index of SetCtrlColors, else at the fallback index, else the given colour.
    COLORREF ColorAt(size_t index, size_t fallback, COLORREF otherwise) const;
    // The text rectangle when set, else the control's rectangle.
    const RECT& TextArea() const;
};

void SetColor(cairo_t* cr, COLORREF c);
void FillRect(cairo_t* cr, double x, double y, double w, double h, COLORREF c);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Draws an image at its own size from the point through Cairo, inside its clip; nothing for null.
void Blit(cairo_t* cr, RenderImage* image, double x, double y);
inline int W(const RECT& r) {
    return r.right - r.left;
}
inline int H(const RECT& r) {
    return r.bottom - r.top;
}
inline bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace qmr::render
