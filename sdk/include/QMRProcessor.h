// The host's system processor (kind 255) and the two interfaces reached from it by QueryInterface.
#pragma once

#include <windows.h>

#include "QMRSlots.h"

// The plug-in side passes MFC arrays and strings (<afx.h>); only references cross here.
class CString;
class CStringArray;

// {5E8A3C17-2B9D-4F60-A4E1-8D3C7B6A0F33}: IID of IQMRProcessor (framework-assigned).
DEFINE_GUID(IID_IQMRProcessor, 0x5E8A3C17, 0x2B9D, 0x4F60, 0xA4, 0xE1, 0x8D, 0x3C, 0x7B, 0x6A, 0x0F, 0x33);
// {2C9C8DDF-9B7A-4B33-905A-84C72FBF5B0C}
DEFINE_GUID(IID_IQMRLanguageList, 0x2C9C8DDF, 0x9B7A, 0x4B33, 0x90, 0x5A, 0x84, 0xC7, 0x2F, 0xBF, 0x5B, 0x0C);
// {6A58B29F-BAFF-44FF-97C2-82D101F7750F}
DEFINE_GUID(IID_IQMRProcessorCmd, 0x6A58B29F, 0xBAFF, 0x44FF, 0x97, 0xC2, 0x82, 0xD1, 0x01, 0xF7, 0x75, 0x0F);

struct IQMRProcessor : public IUnknown {
    QMR_RESERVED_SLOT(3)
    QMR_RESERVED_SLOT(4)
    QMR_RESERVED_SLOT(5)
    QMR_RESERVED_SLOT(6)
    QMR_RESERVED_SLOT(7)
    QMR_RESERVED_SLOT(8)
    QMR_RESERVED_SLOT(9)
    QMR_RESERVED_SLOT(10)
    QMR_RESERVED_SLOT(11)
    QMR_RESERVED_SLOT(12)
    QMR_RESERVED_SLOT(13)
    // 14: navigation program path and a second text, MAX_PATH characters each.
    STDMETHOD(GetNaviPath)(int* kind, WCHAR* path, WCHAR* second) = 0;
    STDMETHOD(SetNaviPath)(int kind, const WCHAR* path) = 0; // 15
    QMR_RESERVED_SLOT(16)
    QMR_RESERVED_SLOT(17)
    QMR_RESERVED_SLOT(18)
    // 19: name (256 characters) of the current UI language; scratch is the caller's work array.
    STDMETHOD(GetCurLanguage)(CStringArray& scratch, WCHAR* name) = 0;
    STDMETHOD(ChangeLanguage)(const WCHAR* name) = 0; // 20
    QMR_RESERVED_SLOT(21)
    QMR_RESERVED_SLOT(22)
    QMR_RESERVED_SLOT(23)
    QMR_RESERVED_SLOT(24)
    QMR_RESERVED_SLOT(25)
    QMR_RESERVED_SLOT(26)
    QMR_RESERVED_SLOT(27)
    QMR_RESERVED_SLOT(28)
    QMR_RESERVED_SLOT(29)
    QMR_RESERVED_SLOT(30)
    QMR_RESERVED_SLOT(31)
    QMR_RESERVED_SLOT(32)
    QMR_RESERVED_SLOT(33)
    QMR_RESERVED_SLOT(34)
    QMR_RESERVED_SLOT(35)
    QMR_RESERVED_SLOT(36)
    QMR_RESERVED_SLOT(37)
    QMR_RESERVED_SLOT(38)
    STDMETHOD_(int, QueryState)(int what) = 0; // 39: 0 when the GPS monitor window may be bound (what 2)
    QMR_RESERVED_SLOT(40)
    QMR_RESERVED_SLOT(41)
    QMR_RESERVED_SLOT(42)
    QMR_RESERVED_SLOT(43)
    QMR_RESERVED_SLOT(44)
    STDMETHOD(ResetGps)() = 0; // 45
    QMR_RESERVED_SLOT(46)
    // 47: colours is four COLORREF values.
    STDMETHOD(BindGpsMonitorWnd)(HWND page, COLORREF colorKey, const COLORREF* colors, RECT area) = 0;
    STDMETHOD(RefreshGpsMonitor)() = 0; // 48
    QMR_RESERVED_SLOT(49)
    // 50: non-zero on success.
    STDMETHOD_(int, RetrieveTimeDateOptionParam)(CStringArray& zoneNames, CString& currentZone) = 0;
    STDMETHOD(GetZoneLocalTime)(SYSTEMTIME* time, int zone) = 0; // 51
    // 52: 0 on success.
    STDMETHOD_(int, ChangeTimeZone)(SYSTEMTIME* result, int zone, SYSTEMTIME shown) = 0;
    STDMETHOD(GetSystemVersions)(CStringArray& versions) = 0; // 53

protected:
    ~IQMRProcessor() = default;
};

struct IQMRLanguageList : public IUnknown {
    // 3: names of the UI languages, the current one (MAX_PATH characters), flag image names.
    STDMETHOD(GetLanguageList)(CStringArray& names, WCHAR* current, CStringArray& flagKeys) = 0;

protected:
    ~IQMRLanguageList() = default;
};

struct IQMRProcessorCmd : public IUnknown {
    QMR_RESERVED_SLOT(3)
    STDMETHOD(SendProcessorCmd)(UINT command, WPARAM wParam, LPARAM lParam) = 0; // 4

protected:
    ~IQMRProcessorCmd() = default;
};
