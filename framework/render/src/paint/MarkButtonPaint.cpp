// PaintMarkButton: a button's look, with its marked face and colour while marked.
#include "CtrlPainters.h"

namespace qmr::render {

void PaintMarkButton(const PaintContext& p) {
    PaintButtonFace(p, p.s.marked != 0);
}

} // namespace qmr::render
