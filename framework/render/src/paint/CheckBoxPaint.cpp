// PaintCheckBox: a picture per state (one shared picture gets a drawn check), or a plain box and tick.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/CheckBoxState.h>

#include "qmr/render/Renderer.h"

#include <cairo.h>

#include <algorithm>

namespace qmr::render {

namespace {
constexpr int kCheckTextInset = 8; // text over a check box's picture starts this far in
}

void PaintCheckBox(const PaintContext& p) {
    const stCtrlState& s = p.s;
    const stCheckBoxState& box = s.Of<stCheckBoxState>();
    const RECT& r = s.rect;
    bool on = box.checked != 0;
    RenderImage* face = nullptr;
    if (!s.enabled)
        face = p.Img(kImgDisabled);
    else if (s.pressed)
        face = p.Img(kImgThird);
    if (face == nullptr)
        face = p.Img(on ? 1 : 0);
    if (face != nullptr) {
        p.Blit(face, r.left, r.top);
        // One picture for both states: the box draws its state over it.
        const bool oneFace = s.images.size() >= 2 && s.images[0] == s.images[1];
        if (oneFace && on && s.enabled && !s.pressed) {
            const COLORREF a = kTheme.accent;
            cairo_t* cr = p.Cairo();
            cairo_set_source_rgba(cr, GetRValue(a) / 255.0, GetGValue(a) / 255.0, GetBValue(a) / 255.0, 0.28);
            RoundRect(cr, r.left + 1, r.top + 1, W(r) - 2, H(r) - 2, 6);
            cairo_fill_preserve(cr);
            SetColor(cr, a);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    } else if (s.images.empty()) {
        cairo_t* cr = p.Cairo();
        double side = std::min(H(r) - 8, 30);
        double bx = r.left + 4, by = r.top + (H(r) - side) / 2;
        SetColor(cr, s.enabled ? kTheme.text : kTheme.textDim);
        cairo_set_line_width(cr, 2);
        RoundRect(cr, bx + 1, by + 1, side - 2, side - 2, 4);
        cairo_stroke(cr);
        if (on) {
            SetColor(cr, s.enabled ? kTheme.accent : kTheme.textDim);
            cairo_set_line_width(cr, 4);
            cairo_move_to(cr, bx + side * 0.22, by + side * 0.52);
            cairo_line_to(cr, bx + side * 0.42, by + side * 0.74);
            cairo_line_to(cr, bx + side * 0.80, by + side * 0.28);
            cairo_stroke(cr);
        }
    }
    // Text over the box's picture keeps clear of its left edge.
    RECT area = p.TextArea();
    if (face != nullptr && Empty(s.textRect))
        area.left += kCheckTextInset;
    p.Text(s.text, area, s.enabled ? p.ColorAt(0, 0, kTheme.text) : p.ColorAt(2, 0, kTheme.textDim),
           kFormatLine);
}

} // namespace qmr::render
