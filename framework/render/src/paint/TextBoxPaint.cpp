// PaintTextBox: a label's look showing the typed text, or its own text while nothing is typed.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/TextBoxState.h>

namespace qmr::render {

void PaintTextBox(const PaintContext& p) {
    const std::wstring& typed = p.s.Of<stTextBoxState>().text;
    PaintLabelText(p, typed.empty() ? p.s.text : typed);
}

} // namespace qmr::render
