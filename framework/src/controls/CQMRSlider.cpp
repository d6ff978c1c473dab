// CQMRSlider: range, value and position commands, touch tracking and the list binding.
#include "CQMRSlider.h"

#include "CQMRList.h"

// Keeps a value between sliderMin and sliderMax and moves it by command or touch. A press or drag
// goes through MoveTo, which maps the point with ValueAt and, if the value changed, scrolls the
// bound list and reports it. In the other direction the list calls SyncFromList, which sets range
// and value without calling back, so the two do not loop. The slider holds a reference on its
// list, while the list has a plain pointer back.
CQMRSlider::CQMRSlider(const GUID& type, UINT id, const RECT& rect) : CQMRCtrl(type, id, rect) {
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
    const RECT& r = m_state.rect;
    m_state.sliderVertical = (r.bottom - r.top) > (r.right - r.left);
}

void CQMRSlider::SetValue(int value) {
    m_state.sliderValue = std::max(m_state.sliderMin, std::min(m_state.sliderMax, value));
}

void CQMRSlider::SyncFromList(int top, int maxTop) {
    m_state.sliderMin = 0;
    m_state.sliderMax = maxTop;
    SetValue(top);
}

int CQMRSlider::ValueAt(POINT pt) const {
    const RECT& r = m_state.rect;
    // Taken in 64 bits because the difference of two ints can exceed an int.
    const long long span = static_cast<long long>(m_state.sliderMax) - m_state.sliderMin;
    long long along, length;
    if (m_state.sliderVertical) {
        // One less than the height, so that the last pixel gives the end of the range.
        length = r.bottom - r.top - 1;
        // A list's scroll bar runs top to bottom; a level slider has its minimum at the bottom.
        along = m_pList ? pt.y - r.top : r.bottom - 1 - pt.y;
    } else {
        length = r.right - r.left - 1;
        along = pt.x - r.left;
    }
    if (length <= 0 || span <= 0)
        return m_state.sliderMin;
    along = std::max(0LL, std::min(length, along));
    // Half the length is added to round to the nearest value. For a bound bar 100 high with range
    // 0..4, length is 99: 10 below the top gives (40 + 49) / 99 = 0, and 99 gives (396 + 49) / 99
    // = 4.
    return static_cast<int>(m_state.sliderMin + (along * span + length / 2) / length);
}

void CQMRSlider::MoveTo(POINT pt) {
    int before = m_state.sliderValue;
    SetValue(ValueAt(pt));
    // Drags within the same value send no event and leave the list alone.
    if (m_state.sliderValue == before)
        return;
    if (m_pList)
        m_pList->SetTopRow(m_state.sliderValue);
    Report(CTRLEVT_SCROLL, static_cast<UINT>(m_state.sliderValue));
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
    Report(CTRLEVT_SCROLL_RELEASE, static_cast<UINT>(m_state.sliderValue));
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
        *out = m_state.sliderValue;
        return 0;
    }
    case SLIDERCMD_SETRANGE: {
        int lo = static_cast<int>(static_cast<INT_PTR>(wParam));
        int hi = static_cast<int>(lParam);
        if (lo > hi)
            return Refuse(command, L"minimum above maximum");
        m_state.sliderMin = lo;
        m_state.sliderMax = hi;
        // Setting the same value again clamps it to the new range.
        SetValue(m_state.sliderValue);
        return 0;
    }
    case SLIDERCMD_GETRANGE: {
        auto* lo = reinterpret_cast<int*>(wParam);
        auto* hi = reinterpret_cast<int*>(lParam);
        if (!lo || !hi)
            return Refuse(command, L"no output");
        *lo = m_state.sliderMin;
        *hi = m_state.sliderMax;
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
        m_state.boundListId = list->GetCtrlID();
        // Binding syncs at once, so the slider takes over the list's range and top row here.
        list->BindScrollBar(this);
        return 0;
    }
    case SLIDERCMD_SETUP4:
    case SLIDERCMD_SETUP8:
    case SLIDERCMD_SETUP9:
    case SLIDERCMD_SETUP170:
        m_state.options[command] = {wParam, lParam};
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}
