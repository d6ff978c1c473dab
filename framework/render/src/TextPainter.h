// TextPainter: DrawText-style text in a rectangle with Pango, on the renderer's pinned fonts.
#pragma once

#include <windows.h>

#include <list>
#include <string>
#include <unordered_map>

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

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

    // Layouts kept for the texts drawn last, so an unchanged text is not shaped again.
    static constexpr size_t kMaxLayouts = 512;
    size_t CachedLayouts() const { return m_layouts.size(); }

private:
    // A shaped text and where it goes inside its rectangle.
    struct Shaped {
        std::string key;
        PangoLayout* layout = nullptr;
        int x = 0; // offset from the rectangle's corner
        int y = 0;
    };
    const Shaped& Shape(const std::wstring& text, int width, int height, const LOGFONTW* font, UINT format);

    PangoContext* m_context;
    std::list<Shaped> m_lru; // most recently drawn first
    std::unordered_map<std::string, std::list<Shaped>::iterator> m_layouts;
};

} // namespace qmr::render
