// DrawnText: one text as the renderer drew it, with its size as laid out (for checks that texts fit).
#pragma once

#include <windows.h>

#include <string>

namespace qmr::render {

struct DrawnText {
    UINT ctrlId = 0;
    GUID ctrlType = {};
    UINT pageId = 0;
    UINT subPageId = 0;
    std::wstring text;
    RECT area = {};  // where the text is placed and clipped
    UINT format = 0; // the DT_* format it was drawn with
    LOGFONTW font = {};
    bool hasFont = false;
    // The laid-out text: the widest line and the whole height in pixels, and its lines.
    int width = 0;
    int height = 0;
    int lines = 0;
    // The columns its pixels cover, from the area's left edge (outside 0..width: cut off).
    int inkLeft = 0;
    int inkRight = 0;
    // The layout is held to the area's width (word break or end ellipsis): it never runs past the sides.
    bool bounded = false;
};

} // namespace qmr::render
