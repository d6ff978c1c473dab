// Canvas: where one control paints: the frame's pixels inside its clip, and Cairo clipped alike for shapes.
#pragma once

#include "../PixelRuns.h"

typedef struct _cairo cairo_t;

namespace qmr::render {

class Canvas {
public:
    // cr draws into the frame whose pixels the target holds; clip: where the control may paint, inside
    // the target's clip.
    Canvas(cairo_t* cr, const PixelTarget& frame, const RECT& clip);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The frame's pixels, clipped to the control.
    const PixelTarget& Pixels() const { return m_pixels; }
    // Cairo clipped to the control (clipped on first use; the clip is undone when the canvas goes).
    cairo_t* Cairo();

private:
    cairo_t* m_cr;
    PixelTarget m_pixels;
    bool m_clipped = false;
};

} // namespace qmr::render
