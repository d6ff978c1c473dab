// PaintPicture: its background image, the bitmap it was given over it, and its text.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/PictureState.h>

#include "qmr/render/DrawText.h"
#include "qmr/render/RenderImage.h"

namespace qmr::render {

void PaintPicture(const PaintContext& p) {
    const stCtrlState& s = p.s;
    const stPictureState& picture = s.Of<stPictureState>();
    p.Blit(p.Img(0), s.rect.left, s.rect.top);
    p.Blit(RenderImage::Of(picture.bitmap), s.rect.left, s.rect.top);
    p.Text(s.text, p.TextArea(), p.ColorAt(0, 0, kTheme.text), kFormatLine | kDtCenter);
}

} // namespace qmr::render
