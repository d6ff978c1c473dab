// DrawText format bits the renderer understands (the Win32 DT_* values pages pass as numbers).
#pragma once

namespace qmr::render {

constexpr unsigned kDtLeft = 0x0000;
constexpr unsigned kDtCenter = 0x0001;
constexpr unsigned kDtRight = 0x0002;
constexpr unsigned kDtVCenter = 0x0004;
constexpr unsigned kDtBottom = 0x0008;
constexpr unsigned kDtWordBreak = 0x0010;
constexpr unsigned kDtSingleLine = 0x0020;
constexpr unsigned kDtNoClip = 0x0100;
constexpr unsigned kDtEndEllipsis = 0x8000;

} // namespace qmr::render
