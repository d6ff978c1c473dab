// PaintButton: a face per state, or a plain rounded face; text coloured by state.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/ButtonFace.h>

#include "qmr/render/DrawText.h"
#include "qmr/render/Renderer.h"

#include <cairo.h>

namespace qmr::render {

void PaintButtonFace(const PaintContext& p, bool mark) {
    const stCtrlState& s = p.s;
    const RECT& r = s.rect;
    // The face the dumps name (qmr::frame::ButtonFaceImage), else the normal one when it cannot be read.
    RenderImage* face = p.Img(qmr::frame::ButtonFaceSlotOf(s, mark));
    if (face == nullptr)
        face = p.Img(qmr::frame::kFaceNormal);
    if (face != nullptr) {
        p.Blit(face, r.left, r.top);
    } else if (s.images.empty()) {
        cairo_t* cr = p.Cairo();
        SetColor(cr, s.pressed ? kTheme.faceDown : kTheme.face);
        RoundRect(cr, r.left + 1, r.top + 1, W(r) - 2, H(r) - 2, 8);
        cairo_fill(cr);
        if (mark || !s.enabled) {
            SetColor(cr, kTheme.accent);
            cairo_set_line_width(cr, 2);
            RoundRect(cr, r.left + 2, r.top + 2, W(r) - 4, H(r) - 4, 7);
            cairo_stroke(cr);
        }
    }
    COLORREF c = p.ColorAt(0, 0, kTheme.text);
    if (!s.enabled)
        c = p.ColorAt(3, 0, kTheme.textDim); // the page's colours, else dimmed (the accent means chosen)
    else if (s.pressed)
        c = p.ColorAt(1, 0, kTheme.text);
    else if (mark)
        c = p.ColorAt(2, 0, kTheme.accent);
    p.Text(s.text, p.TextArea(), c, kFormatLine | kDtCenter);
}

void PaintButton(const PaintContext& p) {
    PaintButtonFace(p, false);
}

} // namespace qmr::render
