// Canvas: Cairo's clip is set only for controls that draw shapes (images and text go straight to pixels).
#include "Canvas.h"

#include <cairo.h>

#include <algorithm>

namespace qmr::render {

Canvas::Canvas(cairo_t* cr, const PixelTarget& frame, const RECT& clip) : m_cr(cr), m_pixels(frame) {
    const RECT& outer = frame.clip;
    m_pixels.clip = {std::max(outer.left, clip.left), std::max(outer.top, clip.top),
                     std::min(outer.right, clip.right), std::min(outer.bottom, clip.bottom)};
}

Canvas::~Canvas() {
    if (m_clipped)
        cairo_restore(m_cr);
}

cairo_t* Canvas::Cairo() {
    if (!m_clipped) {
        cairo_save(m_cr);
        const RECT& c = m_pixels.clip;
        cairo_rectangle(m_cr, c.left, c.top, std::max<LONG>(0, c.right - c.left),
                        std::max<LONG>(0, c.bottom - c.top));
        cairo_clip(m_cr);
        m_clipped = true;
    }
    return m_cr;
}

} // namespace qmr::render
