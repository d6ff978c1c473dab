// TextPainter: DrawText-style text in a rectangle with Pango, on the renderer's pinned fonts.
#pragma once

#include "GlyphLayers.h"
#include "PixelRuns.h"

#include <windows.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    // font null: an 18-pixel (cell) regular face. Each text is rasterised once and kept as PixelRuns per
    // colour, which give the pixels Pango draws. False (nothing drawn) when its image cannot be made.
    bool Draw(const PixelTarget& target, const std::wstring& text, const RECT& rect, const LOGFONTW* font,
              UINT format, COLORREF color);
    // The size of the text as Draw lays it out in the rectangle.
    struct Extent {
        int width = 0;  // the widest line
        int height = 0; // every line
        int lines = 0;
        int inkLeft = 0; // the drawn pixels' columns, from the rectangle's left edge
        int inkRight = 0;
        bool bounded = false; // wrapped or ellipsised at the rectangle's width
    };
    Extent Measure(const std::wstring& text, const RECT& rect, const LOGFONTW* font, UINT format);
    // The same through Pango and Cairo on any context.
    void DrawWithPango(cairo_t* cr, const std::wstring& text, const RECT& rect, const LOGFONTW* font,
                       UINT format, COLORREF color);

    // Texts kept (layout, coverage and coloured runs) for the texts drawn last, so an unchanged text is
    // neither shaped nor rasterised again; bounded in number and in bytes.
    static constexpr size_t kMaxLayouts = 512;
    static constexpr size_t kMaxBytes = 8u << 20;
    static constexpr size_t kMaxColors = 4; // runs kept per text
    size_t CachedLayouts() const { return m_layouts.size(); }
    size_t CachedBytes() const { return m_bytes; }

private:
    struct Colored {
        COLORREF color;
        std::vector<PixelRuns> layers; // one per glyph layer
    };
    // A shaped text, where it goes inside its rectangle, and its glyphs once rasterised.
    struct Shaped {
        std::string key;
        PangoLayout* layout = nullptr;
        int x = 0; // offset of the layout from the rectangle's corner
        int y = 0;
        bool rasterised = false;
        bool drawable = false; // false: only Pango can draw it
        GlyphLayers glyphs;
        std::vector<Colored> colored; // most recent last
        size_t bytes = 0;
    };
    Shaped& Shape(const std::wstring& text, int width, int height, const LOGFONTW* font, UINT format);
    const std::vector<PixelRuns>& RunsIn(Shaped& shaped, COLORREF color);
    void Account(Shaped& shaped, ptrdiff_t bytes);
    void EvictOldest();
    // Sets the context up as an image surface's (options and matrix) unless it is already.
    void ForImages();

    PangoContext* m_context;
    bool m_forImages = false;
    std::list<Shaped> m_lru; // most recently drawn first
    std::unordered_map<std::string, std::list<Shaped>::iterator> m_layouts;
    size_t m_bytes = 0;
};

} // namespace qmr::render
