// PaintList: the visible rows from the top row, their cells by column, the selection and row marks.
#include "CtrlPainters.h"

#include <qmr/frame/ctrl/ListState.h>

#include "qmr/render/DrawText.h"
#include "qmr/render/RenderImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace qmr::render {

// Paints rows downwards from the top row until one would start at or below the control's bottom
// edge. Each row is layered: picture or plain fill and line, then cell texts from left to right,
// then the mark. Slot 0 is the background, 1 a row, 2 the selected row and 3 the mark.
void PaintList(const PaintContext& p) {
    const stCtrlState& s = p.s;
    const stListState& list = s.Of<stListState>();
    const RECT& r = s.rect;
    p.Blit(p.Img(0), r.left, r.top);
    // With a height of 0 all rows would land on the same y and the bottom check would never end
    // the loop.
    int rowH = std::max(1, list.itemHeight);
    int first = std::max(0, list.top);
    for (size_t i = static_cast<size_t>(first); i < list.rows.size(); ++i) {
        // With top 5 and rows 20 high, row 7 starts 40 pixels below the control's top.
        int y = r.top + static_cast<int>(i - static_cast<size_t>(first)) * rowH;
        if (y >= r.bottom)
            break;
        bool selected = static_cast<int>(i) == list.sel;
        RenderImage* rowImg = selected && p.Img(2) != nullptr ? p.Img(2) : p.Img(1);
        if (rowImg != nullptr) {
            p.Blit(rowImg, r.left, y);
        } else if (s.images.size() < 2) {
            // Drawn only when fewer than two pictures are listed; a listed row picture that fails
            // to load leaves the row plain.
            cairo_t* cr = p.Cairo();
            if (selected)
                FillRect(cr, r.left, y, W(r), rowH, kTheme.faceDown);
            FillRect(cr, r.left + 6, y + rowH - 1, W(r) - 12, 1, kTheme.line);
        }
        const stListRowState& row = list.rows[i];
        COLORREF c = selected ? p.ColorAt(1, 0, kTheme.text) : p.ColorAt(0, 0, kTheme.text);
        int x = r.left;
        // Without columns, the first cell takes the full width.
        size_t columns = std::max<size_t>(1, list.columns.size());
        for (size_t col = 0; col < columns && col < row.cells.size(); ++col) {
            int cw = list.columns.empty() ? W(r) : list.columns[col].width;
            UINT format = list.columns.empty() ? 0 : static_cast<UINT>(list.columns[col].format);
            // Only horizontal alignment is taken from the column; cells stay on one line and end
            // in an ellipsis when too wide.
            format = (format & (kDtCenter | kDtRight)) | kFormatLine | kDtEndEllipsis;
            RECT cell = {x + 10, y, x + cw - 10, y + rowH};
            p.TextAs(row.cells[col], cell, c, format);
            x += cw;
        }
        if (row.marked) {
            RenderImage* mark = p.Img(3);
            if (mark != nullptr) {
                // Half-pixel positions are possible: a mark 16 high in a row of 31 is offset by
                // 7.5, which Blit then draws through Cairo.
                p.Blit(mark, r.right - mark->Width() - 8, y + (rowH - mark->Height()) / 2.0);
            } else {
                cairo_t* cr = p.Cairo();
                SetColor(cr, kTheme.accent);
                cairo_arc(cr, r.right - 20, y + rowH / 2.0, 6, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
    }
}

} // namespace qmr::render
