// TextPainter: Pango layout per text, placed the way DrawText places it, rasterised once and kept as runs.
#include "TextPainter.h"

#include "qmr/render/DrawText.h"
#include "qmr/render/Fonts.h"

#include <qmr/text.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qmr::render {

// Lays out text with Pango, turns the glyphs into coverage once, and blends them into pixels as
// runs per colour. Draw, Measure and DrawWithPango all go through Shape, which looks up a layout
// by key or makes one and keeps it at the front of m_lru; m_layouts indexes that list. The one
// Pango context is shared, so ForImages must restore it after DrawWithPango has fitted it to
// another Cairo target. Account keeps the byte totals that Draw trims by evicting from the back of
// the list.
TextPainter::TextPainter() : m_context(pango_font_map_create_context(FontMap())) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(m_context, options);
    cairo_font_options_destroy(options);
    pango_context_set_language(m_context, pango_language_from_string("en"));
    ForImages();
}

void TextPainter::ForImages() {
    if (m_forImages)
        return;
    // Every image surface gives the same font options; setting them again would make every kept layout
    // lay itself out anew.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    pango_cairo_update_context(cr, m_context);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    m_forImages = true;
}

TextPainter::~TextPainter() {
    for (Shaped& s : m_lru)
        g_object_unref(s.layout);
    g_object_unref(m_context);
}

namespace {

// Appends the raw bytes of the value, so it suits plain scalars; a struct with padding could give
// different keys for equal values.
template <typename T> void Put(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything the layout and its placement depend on: size, format, the font's fields, then the text.
std::string LayoutKey(const std::wstring& text, int width, int height, const LOGFONTW& font, UINT format) {
    // Colour is left out because one layout serves all colours, with runs kept per colour inside
    // the entry. Any further input that comes to affect layout or placement must join the key, or
    // two different texts would share one entry.
    std::string key;
    key.reserve(64 + text.size() * sizeof(wchar_t));
    Put(key, width);
    Put(key, height);
    Put(key, format);
    Put(key, font.lfHeight);
    Put(key, font.lfWeight);
    Put(key, font.lfItalic);
    // Stops at the terminator or at LF_FACESIZE, so a name that fills the array is not read past
    // its end. The length goes in before the name; without it, face "Ab" with text "c" and face
    // "A" with text "bc" would give the same bytes.
    size_t face = 0;
    while (face < LF_FACESIZE && font.lfFaceName[face] != 0)
        ++face;
    Put(key, face);
    key.append(reinterpret_cast<const char*>(font.lfFaceName), face * sizeof(WCHAR));
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return key;
}

} // namespace

TextPainter::Shaped& TextPainter::Shape(const std::wstring& text, int width, int height, const LOGFONTW* font,
                                        UINT format) {
    LOGFONTW fallback = {};
    fallback.lfHeight = 18;
    fallback.lfWeight = 400;
    const LOGFONTW& used = font != nullptr ? *font : fallback;
    std::string key = LayoutKey(text, width, height, used, format);
    auto found = m_layouts.find(key);
    if (found != m_layouts.end()) {
        // Splicing relinks the node without copying it, so the iterator held in m_layouts stays
        // valid.
        m_lru.splice(m_lru.begin(), m_lru, found->second);
        return *found->second;
    }

    ForImages();
    std::string utf8 = qmr::Utf8FromWide(text);
    // Working on bytes is fine here, as UTF-8 never uses the CR or LF value inside a longer
    // character. Each one is replaced separately, so a CR LF pair becomes two spaces.
    bool single = (format & kDtSingleLine) != 0;
    if (single)
        for (char& c : utf8)
            if (c == '\n' || c == '\r')
                c = ' ';
    PangoLayout* layout = pango_layout_new(m_context);
    PangoFontDescription* desc = DescribeFont(used);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));

    PangoAlignment align = PANGO_ALIGN_LEFT;
    if (format & kDtCenter)
        align = PANGO_ALIGN_CENTER;
    else if (format & kDtRight)
        align = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout, align);
    // Single line wins over word break, and word break wins over the ellipsis. Only the wrapped
    // and ellipsised cases give the layout a width, in Pango units; a word wider than the
    // rectangle is then broken between characters.
    bool wrap = !single && (format & kDtWordBreak) != 0;
    if (wrap) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else if (format & kDtEndEllipsis) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }

    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    double x = 0;
    // A negative width means none was set. With a width, Pango aligns the lines itself and x stays
    // 0. Without one, a centred text 60 wide in a rectangle of 100 starts at 20, and taking off
    // logical.x puts the box's edge there, not the layout's origin.
    if (pango_layout_get_width(layout) < 0) {
        // Unbounded layout: place its box in the rectangle by hand.
        if (align == PANGO_ALIGN_CENTER)
            x += (width - logical.width) / 2.0;
        else if (align == PANGO_ALIGN_RIGHT)
            x += width - logical.width;
        x -= logical.x;
    }
    // Text taller than the rectangle gets a negative offset: 26 high in 20, vertically centred,
    // gives -3, so it overhangs equally at the top and bottom.
    double y = 0;
    if (format & kDtVCenter)
        y += (height - logical.height) / 2.0;
    else if (format & kDtBottom)
        y += height - logical.height;

    // Evicting before the insertion holds the count at kMaxLayouts and cannot remove the new
    // entry.
    if (m_lru.size() >= kMaxLayouts)
        EvictOldest();
    // Whole pixels keep glyph edges the same wherever the control sits.
    Shaped shaped;
    // The entry keeps its own copy of the key, which EvictOldest needs to find the matching index
    // entry.
    shaped.key = key;
    shaped.layout = layout;
    // Halves round upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    shaped.x = static_cast<int>(std::floor(x + 0.5));
    shaped.y = static_cast<int>(std::floor(y + 0.5));
    m_lru.push_front(std::move(shaped));
    m_layouts.emplace(std::move(key), m_lru.begin());
    return m_lru.front();
}

// Needs a non-empty list. The node goes last because its key and layout are still used for the
// index and the unref.
void TextPainter::EvictOldest() {
    Shaped& oldest = m_lru.back();
    m_bytes -= oldest.bytes;
    m_layouts.erase(oldest.key);
    g_object_unref(oldest.layout);
    m_lru.pop_back();
}

// Changes the entry's total and the overall total together, so eviction can subtract exactly what
// the entry added. A negative amount works through unsigned wraparound: 500 plus -200 gives 300.
void TextPainter::Account(Shaped& shaped, ptrdiff_t bytes) {
    shaped.bytes += bytes;
    m_bytes += bytes;
}

// Finds the runs for a colour or builds them from the stored coverage, one per glyph layer in the
// same order. A hit moves to the back: A, B, C becomes B, C, A when A is asked for. The reference
// lasts until the next call for this text or its eviction.
const std::vector<PixelRuns>& TextPainter::RunsIn(Shaped& shaped, COLORREF color) {
    auto& colored = shaped.colored;
    for (size_t i = 0; i < colored.size(); ++i)
        if (colored[i].color == color) {
            std::rotate(colored.begin() + i, colored.begin() + i + 1, colored.end());
            return colored.back().layers;
        }
    // The front holds the colour unused for longest; its bytes are given back before it is erased.
    if (colored.size() >= kMaxColors) {
        for (const PixelRuns& runs : colored.front().layers)
            Account(shaped, -static_cast<ptrdiff_t>(runs.Bytes()));
        colored.erase(colored.begin());
    }
    // COLORREF keeps red in the low byte, while the runs are given red in the high one: RGB(255,
    // 128, 0) becomes 0xFF8000.
    const uint32_t rgb = static_cast<uint32_t>(GetRValue(color)) << 16 |
                         static_cast<uint32_t>(GetGValue(color)) << 8 | GetBValue(color);
    Colored made{color, {}};
    for (const GlyphLayers::Layer& layer : shaped.glyphs.Layers()) {
        made.layers.push_back(
            PixelRuns::FromCoverage(layer.coverage.data(), layer.width, layer.height, layer.width, rgb));
        Account(shaped, static_cast<ptrdiff_t>(made.layers.back().Bytes()));
    }
    colored.push_back(std::move(made));
    return colored.back().layers;
}

bool TextPainter::Draw(const PixelTarget& target, const std::wstring& text, const RECT& rect,
                       const LOGFONTW* font, UINT format, COLORREF color) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Nothing to draw counts as success, so the caller does not fall back to DrawWithPango.
    if (text.empty() || width <= 0 || height <= 0)
        return true;
    Shaped& shaped = Shape(text, width, height, font, format);
    // The flag is set even when Build fails, so a text that cannot be rasterised is not tried
    // again on each draw.
    if (!shaped.rasterised) {
        // Shape skips this on a cache hit, and DrawWithPango may have changed the context since
        // the layout was made.
        ForImages();
        shaped.drawable = shaped.glyphs.Build(shaped.layout);
        shaped.rasterised = true;
        Account(shaped, static_cast<ptrdiff_t>(shaped.glyphs.Bytes()));
    }
    if (!shaped.drawable)
        return false;
    PixelTarget inside = target;
    if (!(format & kDtNoClip)) {
        RECT& c = inside.clip;
        c = {std::max(c.left, rect.left), std::max(c.top, rect.top), std::min(c.right, rect.right),
             std::min(c.bottom, rect.bottom)};
    }
    // A fully clipped text builds no runs for its colour, though its layout and coverage are
    // already kept.
    if (inside.clip.left < inside.clip.right && inside.clip.top < inside.clip.bottom) {
        const std::vector<GlyphLayers::Layer>& layers = shaped.glyphs.Layers();
        const std::vector<PixelRuns>& runs = RunsIn(shaped, color);
        for (size_t i = 0; i < layers.size(); ++i)
            runs[i].Draw(inside, rect.left + shaped.x + layers[i].x, rect.top + shaped.y + layers[i].y);
    }
    // Over the byte bound: the texts drawn longest ago go, never the one just drawn.
    while (m_bytes > kMaxBytes && m_lru.size() > 1)
        EvictOldest();
    return true;
}

TextPainter::Extent TextPainter::Measure(const std::wstring& text, const RECT& rect, const LOGFONTW* font,
                                         UINT format) {
    Extent extent;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (text.empty() || width <= 0 || height <= 0)
        return extent;
    // Uses the same cache entry as Draw, so measuring first saves the later layout work. It
    // rasterises nothing, but does move the text to the front of the list.
    const Shaped& shaped = Shape(text, width, height, font, format);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(shaped.layout, &ink, &logical);
    extent.width = logical.width;
    extent.inkLeft = shaped.x + ink.x;
    extent.inkRight = shaped.x + ink.x + ink.width;
    extent.height = logical.height;
    extent.lines = pango_layout_get_line_count(shaped.layout);
    extent.bounded = pango_layout_get_width(shaped.layout) >= 0;
    return extent;
}

void TextPainter::DrawWithPango(cairo_t* cr, const std::wstring& text, const RECT& rect, const LOGFONTW* font,
                                UINT format, COLORREF color) {
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (text.empty() || width <= 0 || height <= 0)
        return;
    const Shaped& shaped = Shape(text, width, height, font, format);
    // Must follow Shape, whose ForImages would set the context back on a cache miss. Clearing the
    // flag makes the next image use restore the image settings.
    pango_cairo_update_context(cr, m_context);
    m_forImages = false;

    cairo_save(cr);
    if (!(format & kDtNoClip)) {
        cairo_rectangle(cr, rect.left, rect.top, width, height);
        cairo_clip(cr);
    }
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_move_to(cr, rect.left + shaped.x, rect.top + shaped.y);
    pango_cairo_show_layout(cr, shaped.layout);
    cairo_restore(cr);
}

} // namespace qmr::render
