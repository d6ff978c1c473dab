// stCtrlState: what every control keeps, read by the host's renderer and the control-tree dump.
#pragma once

#include <windows.h>

#include <cassert>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct stCtrlState {
    // Every control.
    UINT id = 0;
    // Bumped by every change to the state, the type's own included: a control whose revision is
    // unchanged looks the same.
    uint32_t revision = 0;
    GUID type = {};
    UINT pageId = 0;
    UINT subPageId = 0;
    RECT rect = {};
    RECT layoutRect = {}; // the rectangle the control was made with
    RECT textRect = {};
    bool visible = true;
    bool enabled = true;
    bool pressed = false;   // shows its pressed look
    bool attached = true;   // false after the detach command: no touches, no host
    bool pageShown = false; // its page is shown (CQMRPage::ShowPage): draw when this and visible hold
    std::wstring text;
    bool hasFont = false;
    LOGFONTW font = {};
    UINT textFormat = 0;
    std::vector<COLORREF> colors;
    std::wstring skinPath;
    std::vector<int> images; // per state, as the control type uses them
    std::vector<int> intList;
    // Commands whose meaning is the renderer's (command -> last wParam, lParam).
    std::map<UINT, std::pair<WPARAM, LPARAM>> options;

    // The state of the control's own type (stSliderState, stListState, ... in <qmr/frame/ctrl/>); a state
    // with none (not a framework control's) answers the type's defaults. Asking a control for another
    // type's state is the caller's mistake.
    template <class T> const T& Of() const {
        static const T none{};
        if (typeState == nullptr)
            return none;
        const bool ofType = IsEqualGUID(type, T::Type());
        assert(ofType && "the state of another control type");
        return ofType ? *static_cast<const T*>(typeState) : none;
    }

    stCtrlState() = default;
    // The type's state belongs to the control, so a copy could outlive it.
    stCtrlState(const stCtrlState&) = delete;
    stCtrlState& operator=(const stCtrlState&) = delete;

    // Set once, by the control that holds the type's state.
    const void* typeState = nullptr;
};
