// IQMRCtrlBase: the framework's control interface, the control callback and the control events.
#pragma once

#include <windows.h>

#include <vector>

struct IQMRCtrlBase;
struct stCtrlState;

// What a control reports through its page's control callback (the event argument).
enum QMRCtrlEvent : UINT {
    CTRLEVT_PRESS = 1,          // touch down on the control
    CTRLEVT_HOLD = 2,           // the touch is still held (500 ms after the press, then every 200 ms)
    CTRLEVT_RELEASE = 3,        // touch up; value 1 inside the control, 0 outside
    CTRLEVT_SCROLL = 4,         // slider thumb moved; value the new slider value
    CTRLEVT_SCROLL_RELEASE = 5, // slider thumb released; value the slider value
    CTRLEVT_LIST_SELECT = 6,    // list row touched; value the row or (UINT)-1
    CTRLEVT_POINT_UP = 7,       // release on a picture or point grid; value MAKELONG(x, y)
};

// The control callback a page hands to every control it makes:
// (control, control type, QMRCtrlEvent, callback context, value).
typedef void (*PFN_QMRCTRLCALLBACK)(IQMRCtrlBase* ctrl, GUID type, UINT event, void* context, UINT value);

// Shown states for ShowCtrl.
#define CTRL_HIDE 0
#define CTRL_SHOW 5

// Slots are fixed: operations no page names keep their place as Reserved placeholders, which answer
// E_NOTIMPL. Slots 32 onwards are the framework's own (host and tests).
struct IQMRCtrlBase : public IUnknown {
    STDMETHOD(Reserved3)() = 0;                                            // 3
    STDMETHOD_(BOOL, EnableCtrl)(BOOL enable) = 0;                         // 4
    STDMETHOD_(BOOL, ShowCtrl)(int show) = 0;                              // 5: 5 or 1 show, 0 hide
    STDMETHOD(Reserved6)() = 0;                                            // 6
    STDMETHOD(Reserved7)() = 0;                                            // 7
    STDMETHOD_(BOOL, IsCtrlVisible)() = 0;                                 // 8
    STDMETHOD_(BOOL, GetCtrlRect)(RECT* rect) = 0;                         // 9
    STDMETHOD_(BOOL, GetCtrlLayoutRect)(RECT* rect) = 0;                   // 10: as created
    STDMETHOD_(UINT, GetCtrlID)() = 0;                                     // 11
    STDMETHOD(Reserved12)() = 0;                                           // 12
    STDMETHOD_(BOOL, SetText)(const WCHAR* text) = 0;                      // 13
    STDMETHOD_(BOOL, MoveCtrl)(const RECT* rect) = 0;                      // 14
    STDMETHOD_(BOOL, MoveCtrlTo)(int x, int y, int width, int height) = 0; // 15
    // Skin path, then count image indexes (int).
    virtual BOOL STDMETHODCALLTYPE SetCtrlImage(const WCHAR* skinPath, int count, ...) = 0; // 16
    STDMETHOD(Reserved17)() = 0;                                                            // 17
    STDMETHOD(Reserved18)() = 0;                                                            // 18
    STDMETHOD(Reserved19)() = 0;                                                            // 19
    // Count, then count COLORREF values (normal, pressed, disabled, ... as the control uses them).
    virtual BOOL STDMETHODCALLTYPE SetCtrlColors(int count, ...) = 0;        // 20
    STDMETHOD_(BOOL, SetCtrlIntList)(const std::vector<int>& values) = 0;    // 21
    STDMETHOD(Reserved22)() = 0;                                             // 22
    STDMETHOD(Reserved23)() = 0;                                             // 23
    STDMETHOD_(BOOL, SetCtrlFont)(int count, const LOGFONTW* fonts) = 0;     // 24: the first font is used
    STDMETHOD(Reserved25)() = 0;                                             // 25
    STDMETHOD_(BOOL, SetTextRect)(const RECT* rect) = 0;                     // 26
    STDMETHOD_(BOOL, MoveTextRect)(int x, int y, int width, int height) = 0; // 27
    STDMETHOD_(BOOL, SetTextFormat)(UINT drawTextFlags) = 0;                 // 28
    STDMETHOD(Reserved29)() = 0;                                             // 29
    STDMETHOD(Reserved30)() = 0;                                             // 30
    STDMETHOD_(LRESULT, SendCtrlCmd)(UINT command, WPARAM wParam, LPARAM lParam) = 0; // 31

    // Framework operations for the host and tests.
    STDMETHOD_(const stCtrlState*, GetCtrlState)() = 0; // 32: everything a renderer needs
    STDMETHOD_(BOOL, IsCtrlEnabled)() = 0;              // 33
    // Touches, in screen coordinates; each answers TRUE when the control took the touch.
    STDMETHOD_(BOOL, OnTouchDown)(POINT pt) = 0; // 34
    STDMETHOD_(BOOL, OnTouchMove)(POINT pt) = 0; // 35
    STDMETHOD_(BOOL, OnTouchUp)(POINT pt) = 0;   // 36
    STDMETHOD_(BOOL, OnTouchHold)() = 0;         // 37: one hold report now, while a touch is held
    STDMETHOD_(BOOL, HitTest)(POINT pt) = 0;     // 38: shown, attached and inside the rectangle

protected:
    ~IQMRCtrlBase() = default;
};

// {6F0B37D2-5C0E-4C71-9A55-2B1A3E1C0F40}: IID of IQMRCtrlBase (framework-assigned).
DEFINE_GUID(IID_IQMRCtrlBase, 0x6F0B37D2, 0x5C0E, 0x4C71, 0x9A, 0x55, 0x2B, 0x1A, 0x3E, 0x1C, 0x0F, 0x40);
