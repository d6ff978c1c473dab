// TextPainter: Pango layout per text, placed the way DrawText places it, kept while the text is drawn.
#include "TextPainter.h"

#include "qmr/render/DrawText.h"
#include "qmr/render/Fonts.h"

#include <qmr/text.h>

#include <pango/pangocairo.h>

#include <cmath>

namespace qmr::render {

TextPainter::TextPainter() : m_context(pango_font_map_create_context(FontMap())) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(m_context, options);
    cairo_font_options_destroy(options);
    pango_context_set_language(m_context, pango_language_from_string("en"));
}

TextPainter::~TextPainter() {
    for (Shaped& s : m_lru)
        g_object_unref(s.layout);
    g_object_unref(m_context);
}

namespace {

template <typename T> void Put(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything the layout and its placement depend on: size, format, the font's fields, then the text.
std::string LayoutKey(const std::wstring& text, int width, int height, const LOGFONTW& font, UINT format) {
    std::string key;
    key.reserve(64 + text.size() * sizeof(wchar_t));
    Put(key, width);
    Put(key, height);
    Put(key, format);
    Put(key, font.lfHeight);
    Put(key, font.lfWeight);
    Put(key, font.lfItalic);
    size_t face = 0;
    while (face < LF_FACESIZE && font.lfFaceName[face] != 0)
        ++face;
    Put(key, face);
    key.append(reinterpret_cast<const char*>(font.lfFaceName), face * sizeof(WCHAR));
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return key;
}

} // namespace

const TextPainter::Shaped& TextPainter::Shape(const std::wstring& text, int width, int height,
                                              const LOGFONTW* font, UINT format) {
    LOGFONTW fallback = {};
    fallback.lfHeight = 18;
    fallback.lfWeight = 400;
    const LOGFONTW& used = font != nullptr ? *font : fallback;
    std::string key = LayoutKey(text, width, height, used, format);
    auto found = m_layouts.find(key);
    if (found != m_layouts.end()) {
        m_lru.splice(m_lru.begin(), m_lru, found->second);
        return *found->second;
    }

    std::string utf8 = qmr::Utf8FromWide(text);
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
    if (pango_layout_get_width(layout) < 0) {
        // Unbounded layout: place its box in the rectangle by hand.
        if (align == PANGO_ALIGN_CENTER)
            x += (width - logical.width) / 2.0;
        else if (align == PANGO_ALIGN_RIGHT)
            x += width - logical.width;
        x -= logical.x;
    }
    double y = 0;
    if (format & kDtVCenter)
        y += (height - logical.height) / 2.0;
    else if (format & kDtBottom)
        y += height - logical.height;

    if (m_lru.size() >= kMaxLayouts) {
        m_layouts.erase(m_lru.back().key);
        g_object_unref(m_lru.back().layout);
        m_lru.pop_back();
    }
    // Whole pixels keep glyph edges the same wherever the control sits.
    m_lru.push_front(
        Shaped{key, layout, static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))});
    m_layouts.emplace(std::move(key), m_lru.begin());
    return m_lru.front();
}

void TextPainter::Draw(cairo_t* cr, const std::wstring& text, const RECT& rect, const LOGFONTW* font,
                       UINT format, COLORREF color) {
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (text.empty() || width <= 0 || height <= 0)
        return;
    pango_cairo_update_context(cr, m_context);
    const Shaped& shaped = Shape(text, width, height, font, format);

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
