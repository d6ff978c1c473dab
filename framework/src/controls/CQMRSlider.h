// CQMRSlider: a value in a range, moved by touch; can be bound to a list as its scroll bar.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/SliderState.h>

class CQMRList;

class CQMRSlider : public CQMRTypedCtrl<stSliderState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRSlider(const GUID& type, UINT id, const RECT& rect);
    ~CQMRSlider() override;
    // The bound list scrolled or changed its rows: the range is 0..maxTop and the value the top row.
    void SyncFromList(int top, int maxTop);
    // The bound list goes away.
    bool ScrollsVertically() const override { return Own().vertical; }
    void ListGone() {
        m_pList = nullptr;
        EditOwn().boundListId = 0;
    }

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    // Pages disable sliders that show levels and still act on their scroll messages.
    bool TakesTouchWhenDisabled() const override { return true; }
    void OnPress(POINT pt) override;
    void OnDrag(POINT pt) override;
    void OnRelease(POINT pt, bool inside) override;
    void OnMoved() override;

private:
    void SetValue(int value);
    int ValueAt(POINT pt) const;
    void MoveTo(POINT pt);
    CQMRList* m_pList = nullptr; // a reference held
};
