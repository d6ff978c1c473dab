// CQMRSlider: range, value and position commands, touch tracking and the list binding.
#include "CQMRSlider.h"

#include "CQMRList.h"

CQMRSlider::CQMRSlider(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {
    OnMoved();
}

CQMRSlider::~CQMRSlider() {
    if (m_pList) {
        // Unbinding comes before Release, since Release may destroy the list and the list must not
        // keep a pointer to this slider.
        m_pList->UnbindScrollBar(this);
        m_pList->Release();
    }
}

void CQMRSlider::OnMoved() {
    const RECT& r = State().rect;
    EditOwn().vertical = (r.bottom - r.top) > (r.right - r.left);
}

void CQMRSlider::SetValue(int value) {
    EditOwn().value = std::max(Own().min, std::min(Own().max, value));
}

void CQMRSlider::SyncFromList(int top, int maxTop) {
    EditOwn().min = 0;
    EditOwn().max = maxTop;
    SetValue(top);
}

int CQMRSlider::ValueAt(POINT pt) const {
    const RECT& r = State().rect;
    const long long span = static_cast<long long>(Own().max) - Own().min;
    long long along, length;
    if (Own().vertical) {
        length = r.bottom - r.top - 1;
        // A list's scroll bar runs top to bottom; a level slider has its minimum at the bottom.
        along = m_pList ? pt.y - r.top : r.bottom - 1 - pt.y;
    } else {
        length = r.right - r.left - 1;
        along = pt.x - r.left;
    }
    if (length <= 0 || span <= 0)
        return Own().min;
    along = std::max(0LL, std::min(length, along));
    return static_cast<int>(Own().min + (along * span + length / 2) / length);
}

void CQMRSlider::MoveTo(POINT pt) {
    int before = Own().value;
    SetValue(ValueAt(pt));
    if (Own().value == before)
        return;
    if (m_pList)
        m_pList->SetTopRow(Own().value);
    Report(CTRLEVT_SCROLL, static_cast<UINT>(Own().value));
}

void CQMRSlider::OnPress(POINT pt) {
    CQMRCtrl::OnPress(pt);
    MoveTo(pt);
}

void CQMRSlider::OnDrag(POINT pt) {
    MoveTo(pt);
}

void CQMRSlider::OnRelease(POINT pt, bool inside) {
    CQMRCtrl::OnRelease(pt, inside);
    Report(CTRLEVT_SCROLL_RELEASE, static_cast<UINT>(Own().value));
}

LRESULT CQMRSlider::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case SLIDERCMD_SETVALUE:
    case SLIDERCMD_SETPOS:
        SetValue(static_cast<int>(static_cast<INT_PTR>(wParam)));
        return 0;
    case SLIDERCMD_GETVALUE: {
        auto* out = reinterpret_cast<int*>(wParam);
        if (!out)
            return Refuse(command, L"no output");
        *out = Own().value;
        return 0;
    }
    case SLIDERCMD_SETRANGE: {
        int lo = static_cast<int>(static_cast<INT_PTR>(wParam));
        int hi = static_cast<int>(lParam);
        if (lo > hi)
            return Refuse(command, L"minimum above maximum");
        EditOwn().min = lo;
        EditOwn().max = hi;
        SetValue(Own().value);
        return 0;
    }
    case SLIDERCMD_GETRANGE: {
        auto* lo = reinterpret_cast<int*>(wParam);
        auto* hi = reinterpret_cast<int*>(lParam);
        if (!lo || !hi)
            return Refuse(command, L"no output");
        *lo = Own().min;
        *hi = Own().max;
        return 0;
    }
    case SLIDERCMD_BINDLIST: {
        auto* list = dynamic_cast<CQMRList*>(AsFrameworkCtrl(reinterpret_cast<IQMRCtrlBase*>(wParam)));
        if (!list)
            return Refuse(command, L"not a list");
        if (m_pList) {
            m_pList->UnbindScrollBar(this);
            m_pList->Release();
        }
        list->AddRef();
        m_pList = list;
        EditOwn().boundListId = list->GetCtrlID();
        list->BindScrollBar(this);
        return 0;
    }
    case SLIDERCMD_SETUP4:
    case SLIDERCMD_SETUP8:
    case SLIDERCMD_SETUP9:
    case SLIDERCMD_SETUP170:
        Edit().options[command] = {wParam, lParam};
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

void CQMRSlider::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stSliderState& own = s.Of<stSliderState>();
    j.Num("min", own.min);
    j.Num("max", own.max);
    j.Num("value", own.value);
    if (detail == CtrlDetail::Full) {
        j.Bool("vertical", own.vertical);
        j.Num("boundList", own.boundListId);
    }
}
