// CQMRPointGrid: points are added in row-major order, so a cell index is the point's position.
#include "CQMRPointGrid.h"

namespace {
// Keeps a list of points, one size and colour for them all, and the index of the selected one.
// Command fills and queries this state, and a release inside the control reports the touched
// point, leaving the selection to whoever receives the event.
constexpr size_t kMaxPoints = 4096;
}

LRESULT CQMRPointGrid::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case GRIDCMD_ADDPOINT: {
        const auto* pt = reinterpret_cast<const POINT*>(wParam);
        if (!pt || lParam <= 0)
            return Refuse(command, L"no point or no size");
        if (Own().points.size() >= kMaxPoints)
            return Refuse(command, L"too many points");
        EditOwn().points.push_back(*pt);
        EditOwn().pointSize = static_cast<int>(lParam);
        return 0;
    }
    case GRIDCMD_SELECT: {
        int cell = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (cell < -1 || cell >= static_cast<int>(Own().points.size()))
            return Refuse(command, L"no such cell");
        EditOwn().sel = cell;
        return 0;
    }
    case GRIDCMD_GETSELECT: {
        auto* out = reinterpret_cast<int*>(wParam);
        if (!out)
            return Refuse(command, L"no output");
        *out = Own().sel;
        return 0;
    }
    case GRIDCMD_CLEAR:
        EditOwn().points.clear();
        EditOwn().sel = -1;
        return 0;
    case GRIDCMD_SETCOLOR:
        EditOwn().color = static_cast<COLORREF>(wParam);
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

void CQMRPointGrid::OnRelease(POINT pt, bool inside) {
    CQMRCtrl::OnRelease(pt, inside);
    // MAKELONG packs x into the low and y into the high 16 bits.
    if (inside)
        Report(CTRLEVT_POINT_UP, static_cast<UINT>(MAKELONG(pt.x, pt.y)));
}

void CQMRPointGrid::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stPointGridState& own = s.Of<stPointGridState>();
    if (detail == CtrlDetail::Brief) {
        j.Num("points", static_cast<long long>(own.points.size()));
        j.Num("selected", own.sel);
        return;
    }
    j.Key("points");
    j.Open('[');
    for (const POINT& p : own.points) {
        j.Open('[');
        j.Num(p.x);
        j.Num(p.y);
        j.Close(']');
    }
    j.Close(']');
    j.Num("pointSize", own.pointSize);
    j.Num("selected", own.sel);
    j.Num("color", own.color);
}
