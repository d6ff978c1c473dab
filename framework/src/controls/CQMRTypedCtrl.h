// CQMRTypedCtrl: a control type that keeps state of its own beside the state every control shares.
#pragma once

#include "CQMRCtrl.h"

// T is the type's state (stSliderState, ...); readers reach it through stCtrlState::Of<T>.
template <class T, class Base = CQMRCtrl> class CQMRTypedCtrl : public Base {
public:
    CQMRTypedCtrl(const GUID& type, UINT id, const RECT& rect) : Base(type, id, rect) {
        this->HoldTypeState(&m_own);
    }

protected:
    // The type's state to read, and to change: EditOwn bumps the revision as Edit does.
    const T& Own() const { return m_own; }
    T& EditOwn() {
        this->Edit();
        return m_own;
    }

private:
    T m_own;
};
