// PaintLabel: its background image and its text (dimmed while disabled).
#include "CtrlPainters.h"

namespace qmr::render {

void PaintLabelText(const PaintContext& p, const std::wstring& text) {
    const stCtrlState& s = p.s;
    p.Blit(p.Img(0), s.rect.left, s.rect.top);
    p.Text(text, p.TextArea(), s.enabled ? p.ColorAt(0, 0, kTheme.text) : p.ColorAt(2, 0, kTheme.textDim),
           kFormatLine);
}

void PaintLabel(const PaintContext& p) {
    PaintLabelText(p, p.s.text);
}

} // namespace qmr::render
