// TextPainter: Pango layout per text, placed the way DrawText places it.
#include "TextPainter.h"

#include "qmr/render/DrawText.h"
#include "qmr/render/Fonts.h"

#include <qmr/text.h>

#include <pango/pangocairo.h>

namespace qmr::render {

// Lays out and paints text in a rectangle with Pango. One context, set up here with gray
// antialiasing and without hinting so glyphs keep their unrounded shapes and advances, lives as
// long as the object. Draw adapts it to the target, builds a fresh layout for each call, measures
// it, and only then places, clips and paints it.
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
    g_object_unref(m_context);
}

void TextPainter::Draw(cairo_t* cr, const std::wstring& text, const RECT& rect, const LOGFONTW* font,
                       UINT format, COLORREF color) {
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (text.empty() || width <= 0 || height <= 0)
        return;
    std::string utf8 = qmr::Utf8FromWide(text);
    bool single = (format & kDtSingleLine) != 0;
    // Pango would start a new line at these characters. Replacing single bytes is enough, since
    // UTF-8 never uses values below 0x80 inside a longer character; a CR LF pair becomes two
    // spaces.
    if (single)
        for (char& c : utf8)
            if (c == '\n' || c == '\r')
                c = ' ';

    // Takes over the transformation and resolution of cr before the layout is measured, so the
    // measured size fits what is painted.
    pango_cairo_update_context(cr, m_context);
    PangoLayout* layout = pango_layout_new(m_context);
    LOGFONTW fallback = {};
    fallback.lfHeight = 18;
    fallback.lfWeight = 400;
    PangoFontDescription* desc = DescribeFont(font != nullptr ? *font : fallback);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));

    PangoAlignment align = PANGO_ALIGN_LEFT;
    if (format & kDtCenter)
        align = PANGO_ALIGN_CENTER;
    else if (format & kDtRight)
        align = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout, align);
    // Single line wins over word break, and word break wins over the ellipsis. With none of these
    // limits the layout gets no width and long text simply runs on.
    bool wrap = !single && (format & kDtWordBreak) != 0;
    if (wrap) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        // Breaks between words, and inside a word only when it does not fit on a line by itself.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else if (format & kDtEndEllipsis) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }

    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    double x = rect.left;
    // The width is -1 unless set above. With a width, Pango aligns the lines itself and a second
    // offset would shift them twice. Without one, a 60-pixel text centred in a 160-pixel rectangle
    // at 20 starts at 20 + 50 = 70.
    if (pango_layout_get_width(layout) < 0) {
        // Unbounded layout: place its box in the rectangle by hand.
        if (align == PANGO_ALIGN_CENTER)
            x += (width - logical.width) / 2.0;
        else if (align == PANGO_ALIGN_RIGHT)
            x += width - logical.width;
        x -= logical.x;
    }
    double y = rect.top;
    // Text taller than the rectangle gets a negative offset: 50 pixels centred in 40 start 5 above
    // the top.
    if (format & kDtVCenter)
        y += (height - logical.height) / 2.0;
    else if (format & kDtBottom)
        y += height - logical.height;

    // Keeps the clip and the colour set below from leaking into the caller's later drawing.
    cairo_save(cr);
    if (!(format & kDtNoClip)) {
        cairo_rectangle(cr, rect.left, rect.top, width, height);
        cairo_clip(cr);
    }
    // A COLORREF has red in its lowest byte, so 0x0000FF paints pure red.
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    // Whole pixels keep glyph edges the same wherever the control sits.
    cairo_move_to(cr, static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

} // namespace qmr::render
