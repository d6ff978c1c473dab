// The paint table: each control type's paint function and the area it paints, keyed by type id.
#pragma once

#include "PaintContext.h"

namespace qmr::render {

struct CtrlPainter {
    const GUID* type;
    void (*paint)(const PaintContext& p);
    // How far the type paints outside its rectangle (a point grid's edge points); null for nothing.
    LONG (*overhang)(const stCtrlState& s);
};

// The painter of a type, or null for a type without a look.
const CtrlPainter* PainterFor(const GUID& type);

// One paint function per control type, each in its own file.
void PaintButton(const PaintContext& p);
void PaintMarkButton(const PaintContext& p);
// A button's look; a marked one shows its marked face and colour.
void PaintButtonFace(const PaintContext& p, bool mark);
void PaintCheckBox(const PaintContext& p);
void PaintLabel(const PaintContext& p);
void PaintTextBox(const PaintContext& p);
// A label's look with the given text.
void PaintLabelText(const PaintContext& p, const std::wstring& text);
void PaintPicture(const PaintContext& p);
void PaintSpinList(const PaintContext& p);
void PaintSlider(const PaintContext& p);
void PaintList(const PaintContext& p);
void PaintPointGrid(const PaintContext& p);
LONG PointGridOverhang(const stCtrlState& s);

} // namespace qmr::render
