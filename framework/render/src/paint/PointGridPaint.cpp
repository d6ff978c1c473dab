// PaintPointGrid: its background and the points, the selected cell ringed in the grid colour.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/PointGridState.h>

#include <cairo.h>

namespace qmr::render {

namespace {
double PointSize(const stCtrlState& s) {
    const stPointGridState& grid = s.Of<stPointGridState>();
    return grid.pointSize > 0 ? grid.pointSize : 4;
}
} // namespace

// Points and the selection ring sit on the grid's edges, which pages lay out from its rectangle's border.
LONG PointGridOverhang(const stCtrlState& s) {
    return static_cast<LONG>(PointSize(s)) / 2 + 6;
}

void PaintPointGrid(const PaintContext& p) {
    const stCtrlState& s = p.s;
    const stPointGridState& grid = s.Of<stPointGridState>();
    p.Blit(p.Img(0), s.rect.left, s.rect.top);
    cairo_t* cr = grid.points.empty() ? nullptr : p.Cairo();
    double size = PointSize(s);
    // Points are in screen coordinates, as pages add them (they lay the grid out from the control's
    // rectangle).
    COLORREF c = p.ColorAt(0, 0, kTheme.text);
    COLORREF mark = grid.color != 0 ? grid.color : kTheme.accent;
    for (size_t i = 0; i < grid.points.size(); ++i) {
        double px = grid.points[i].x, py = grid.points[i].y;
        SetColor(cr, c);
        cairo_rectangle(cr, px - size / 2, py - size / 2, size, size);
        cairo_fill(cr);
        if (static_cast<int>(i) == grid.sel) {
            SetColor(cr, mark);
            cairo_set_line_width(cr, 2);
            cairo_rectangle(cr, px - size / 2 - 4, py - size / 2 - 4, size + 8, size + 8);
            cairo_stroke(cr);
        }
    }
}

} // namespace qmr::render
