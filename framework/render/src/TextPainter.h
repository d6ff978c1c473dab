// TextPainter: DrawText-style text in a rectangle with Pango, on the renderer's pinned fonts.
#pragma once

#include <windows.h>

#include <string>

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace qmr::render {

class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws text in the rectangle by the DT_* format: left/centre/right, top/vertical centre/bottom,
    // single line (line breaks become spaces), word break, end ellipsis; clipped unless DT_NOCLIP.
    // font null: an 18-pixel (cell) regular face.
    void Draw(cairo_t* cr, const std::wstring& text, const RECT& rect, const LOGFONTW* font, UINT format,
              COLORREF color);

private:
    PangoContext* m_context;
};

} // namespace qmr::render
