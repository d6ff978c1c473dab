// PaintSlider: track, fill up to the thumb and thumb, from images or plain shapes.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/SliderState.h>

#include "qmr/render/RenderImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace qmr::render {

namespace {
void PlainTrack(cairo_t* cr, const RECT& r, bool vertical) {
    if (vertical)
        RoundRect(cr, r.left + W(r) / 2.0 - 3, r.top, 6, H(r), 3);
    else
        RoundRect(cr, r.left, r.top + H(r) / 2.0 - 3, W(r), 6, 3);
    cairo_fill(cr);
}
} // namespace

void PaintSlider(const PaintContext& p) {
    const stCtrlState& s = p.s;
    const stSliderState& slider = s.Of<stSliderState>();
    const RECT& r = s.rect;
    double span = slider.max > slider.min ? slider.max - slider.min : 0;
    double frac = span > 0 ? std::clamp((slider.value - slider.min) / span, 0.0, 1.0) : 0.0;
    // Six images are a track and a thumb in three states each (a position indicator, no fill).
    const bool sixImages = s.images.size() == 6;
    RenderImage* track = p.Img(0);
    RenderImage* thumb = sixImages                          ? p.Img(s.pressed ? 4 : 3)
                         : s.pressed && p.Img(2) != nullptr ? p.Img(2)
                                                            : p.Img(1);
    RenderImage* fill = sixImages ? nullptr : p.Img(3);
    bool vertical = slider.vertical;
    double tw = thumb != nullptr ? thumb->Width() : (vertical ? W(r) : 18);
    double th = thumb != nullptr ? thumb->Height() : (vertical ? std::max(24, H(r) / 8) : H(r));
    double tx = vertical ? r.left + (W(r) - tw) / 2 : std::round(r.left + frac * (W(r) - tw));
    // A list's scroll bar and a position indicator run down from the top; a level slider rises with
    // its value.
    double down = slider.boundListId != 0 || sixImages ? frac : 1.0 - frac;
    double ty = vertical ? std::round(r.top + down * (H(r) - th)) : r.top + (H(r) - th) / 2;
    bool plain = s.images.empty();
    if (track != nullptr) {
        p.Blit(track, r.left, r.top);
    } else if (plain) {
        SetColor(p.Cairo(), kTheme.line);
        PlainTrack(p.Cairo(), r, vertical);
    }
    if (!sixImages && (fill != nullptr || plain)) {
        // The filled part: up to the thumb's middle.
        double fx = r.left, fy = r.top, fw = W(r), fh = H(r);
        if (vertical && slider.boundListId != 0)
            fh = ty + th / 2 - r.top;
        else if (vertical)
            fy = ty + th / 2, fh = r.bottom - (ty + th / 2);
        else
            fw = tx + tw / 2 - r.left;
        if (fill != nullptr) {
            p.BlitInside(fill, r.left, r.top, fx, fy, fw, fh);
        } else if (s.enabled) {
            cairo_t* cr = p.Cairo();
            cairo_save(cr);
            cairo_rectangle(cr, fx, fy, fw, fh);
            cairo_clip(cr);
            SetColor(cr, kTheme.accent);
            PlainTrack(cr, r, vertical);
            cairo_restore(cr);
        }
    }
    if (thumb != nullptr) {
        p.Blit(thumb, tx, ty);
    } else if (plain) {
        cairo_t* cr = p.Cairo();
        SetColor(cr, s.pressed ? kTheme.accent : (s.enabled ? kTheme.text : kTheme.textDim));
        RoundRect(cr, tx, ty, tw, th, 5);
        cairo_fill(cr);
    }
}

} // namespace qmr::render
