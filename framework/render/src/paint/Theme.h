// Theme: the colours of the plain look controls fall back to when they have no images.
#pragma once

#include <windows.h>

namespace qmr::render {

struct Theme {
    COLORREF text;     // control text
    COLORREF textDim;  // disabled text
    COLORREF face;     // plain control face
    COLORREF faceDown; // pressed face, selected row
    COLORREF accent;   // marks, fills, checks
    COLORREF line;     // separators, slider track
};

extern const Theme kTheme;

} // namespace qmr::render
