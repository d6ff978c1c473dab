// PainterFor: the table of control types' paint functions.
#include "CtrlPainters.h"

#include <QMRCtrlTypes.h>

namespace qmr::render {

namespace {
// Links each control type id to its paint function and, for the point grid, its overhang.
// PainterFor scans the table in order and compares ids by value through the stored addresses. The
// returned pointer refers to this static table, so callers never free it.
const CtrlPainter kPainters[] = {
    {&CTRLTYPE_BUTTON, PaintButton, nullptr},     {&CTRLTYPE_MARKBUTTON, PaintMarkButton, nullptr},
    {&CTRLTYPE_CHECKBOX, PaintCheckBox, nullptr}, {&CTRLTYPE_LABEL, PaintLabel, nullptr},
    {&CTRLTYPE_TEXTBOX, PaintTextBox, nullptr},   {&CTRLTYPE_PICTURE, PaintPicture, nullptr},
    {&CTRLTYPE_SPINLIST, PaintSpinList, nullptr}, {&CTRLTYPE_SLIDER, PaintSlider, nullptr},
    {&CTRLTYPE_LIST, PaintList, nullptr},         {&CTRLTYPE_POINTGRID, PaintPointGrid, PointGridOverhang},
};
} // namespace

const CtrlPainter* PainterFor(const GUID& type) {
    for (const CtrlPainter& p : kPainters)
        if (IsEqualGUID(*p.type, type))
            return &p;
    return nullptr;
}

} // namespace qmr::render
