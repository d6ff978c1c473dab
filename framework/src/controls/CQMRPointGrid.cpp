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
        if (m_state.gridPoints.size() >= kMaxPoints)
            return Refuse(command, L"too many points");
        m_state.gridPoints.push_back(*pt);
        m_state.gridPointSize = static_cast<int>(lParam);
        return 0;
    }
    case GRIDCMD_SELECT: {
        int cell = static_cast<int>(static_cast<INT_PTR>(wParam));
        // -1 clears the selection. With nine points 0 to 8 are accepted, and a refused 9 leaves
        // the old selection.
        if (cell < -1 || cell >= static_cast<int>(m_state.gridPoints.size()))
            return Refuse(command, L"no such cell");
        m_state.gridSel = cell;
        return 0;
    }
    case GRIDCMD_GETSELECT: {
        auto* out = reinterpret_cast<int*>(wParam);
        if (!out)
            return Refuse(command, L"no output");
        *out = m_state.gridSel;
        return 0;
    }
    case GRIDCMD_CLEAR:
        m_state.gridPoints.clear();
        // The old index would point past the emptied list.
        m_state.gridSel = -1;
        return 0;
    case GRIDCMD_SETCOLOR:
        m_state.gridColor = static_cast<COLORREF>(wParam);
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
