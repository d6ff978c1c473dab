// PaintSpinList: its face (or a plain one) and the current entry.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/SpinListState.h>

#include "qmr/render/DrawText.h"

#include <cairo.h>

namespace qmr::render {

void PaintSpinList(const PaintContext& p) {
    const stCtrlState& s = p.s;
    const stSpinListState& spin = s.Of<stSpinListState>();
    const RECT& r = s.rect;
    RenderImage* face = p.Img(0);
    if (face != nullptr) {
        p.Blit(face, r.left, r.top);
    } else if (s.images.empty()) {
        // Drawn just for a spin list with no images at all; one whose first image is absent or
        // unreadable gets no face.
        cairo_t* cr = p.Cairo();
        SetColor(cr, kTheme.face);
        RoundRect(cr, r.left + 1, r.top + 1, W(r) - 2, H(r) - 2, 6);
        cairo_fill(cr);
    }
    // An empty list, or a cur outside items such as -1, leaves the face without text. A disabled
    // entry takes colour 2, else colour 0, else the dim theme colour.
    if (spin.cur >= 0 && static_cast<size_t>(spin.cur) < spin.items.size())
        p.Text(spin.items[static_cast<size_t>(spin.cur)], p.TextArea(),
               s.enabled ? p.ColorAt(0, 0, kTheme.text) : p.ColorAt(2, 0, kTheme.textDim),
               kFormatLine | kDtCenter);
}

} // namespace qmr::render
