// PaintMarkButton: a button's look, with its marked face and colour while marked.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/MarkButtonState.h>

namespace qmr::render {

void PaintMarkButton(const PaintContext& p) {
    PaintButtonFace(p, p.s.Of<stMarkButtonState>().marked != 0);
}

} // namespace qmr::render
