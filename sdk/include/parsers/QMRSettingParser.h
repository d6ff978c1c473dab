// The setting parser: key and command interface, query interface, ids and report message.
#pragma once

#include <windows.h>
#include "QMRParserEvent.h"

#define QMR_SETTINGPARSER_SERVER L"QMRSettingParse.dll"
// Report: wParam the report kind, lParam a value or a record pointer.
#define WM_SETTING_INFO 0xB4BF

// {A289F8E4-F568-42C8-B5EB-B7D6663332C6}
DEFINE_GUID(CLSID_QMRSettingParser, 0xA289F8E4, 0xF568, 0x42C8, 0xB5, 0xEB, 0xB7, 0xD6, 0x66, 0x33, 0x32,
            0xC6);
// {594E9632-E4CD-42B2-B48B-9582B2B0A135}
DEFINE_GUID(IID_IQMRSettingParser, 0x594E9632, 0xE4CD, 0x42B2, 0xB4, 0x8B, 0x95, 0x82, 0xB2, 0xB0, 0xA1,
            0x35);
// {2F42B6B5-79CD-4B99-8064-D6B73626CC6F}
DEFINE_GUID(IID_IQMRSettingQuery, 0x2F42B6B5, 0x79CD, 0x4B99, 0x80, 0x64, 0xD6, 0xB7, 0x36, 0x26, 0xCC, 0x6F);

// FXP keys: marks of the key buttons (GetSetting 5, report 4).
struct stFXPBtnsStatus {
    int32_t nMarks[10]; // word k: the mark of the button with key code 24 + k
    int32_t nCheck;     // the check state of the FXP switch button
};
static_assert(sizeof(stFXPBtnsStatus) == 44, "eleven words");

// FXP mode (GetSetting 8, report 5): 32 bytes with the mode at byte 28. The name is a fixed text here,
// not a string object, so that the record can be copied byte for byte; pages do not read it.
struct stFXPModeInfo {
    WCHAR szName[7];
    int32_t nMode; // 0 or -1, 1, 2
};
static_assert(sizeof(stFXPModeInfo) == 32, "32 bytes");

// Slots 3 to 6.
struct IQMRSettingParser : public IUnknown {
    STDMETHOD(KeyDown)(UINT uKey) = 0;
    STDMETHOD(KeyHold)(UINT uKey) = 0;
    STDMETHOD(KeyUp)(UINT uKey) = 0;
    STDMETHOD(SendSetting)(UINT uKind, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IQMRSettingParser() = default;
};

// Slots 3 and 4. The get, report and send kinds are separate number spaces.
struct IQMRSettingQuery : public IUnknown {
    // Fills at most cbBuffer bytes before it returns; TRUE when the record was written.
    STDMETHOD_(BOOL, GetSetting)(UINT uKind, void* pBuffer, UINT cbBuffer) = 0;
    // Asks for a WM_SETTING_INFO report with wParam uKind; it may arrive before this returns.
    STDMETHOD(RequestInfo)(UINT uKind, LPARAM lReserved) = 0;

protected:
    ~IQMRSettingQuery() = default;
};
