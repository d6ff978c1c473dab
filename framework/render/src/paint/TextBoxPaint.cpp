// PaintTextBox: a label's look showing the typed text, or its own text while nothing is typed.
#include "CtrlPainters.h"

namespace qmr::render {

void PaintTextBox(const PaintContext& p) {
    PaintLabelText(p, p.s.boxText.empty() ? p.s.text : p.s.boxText);
}

} // namespace qmr::render
