// The factory-settings parser pair: keys and query, their ids and report message.
#pragma once

#include <windows.h>

#include <string>
#include <vector>
#include "QMRParserEvent.h"

#define QMR_FSETTINGPARSER_SERVER L"QMRFSettingParse.dll"
#define WM_FSETTING_INFO 0xB4C1

// {4055FFA4-B7CA-4CF6-B7A6-525C6028CD81}
DEFINE_GUID(CLSID_QMRFSettingParser, 0x4055FFA4, 0xB7CA, 0x4CF6, 0xB7, 0xA6, 0x52, 0x5C, 0x60, 0x28, 0xCD,
            0x81);
// {B5AC3861-7B37-4C62-8D3D-5D99F19C6B8C}
DEFINE_GUID(IID_IQMRFSettingParser, 0xB5AC3861, 0x7B37, 0x4C62, 0x8D, 0x3D, 0x5D, 0x99, 0xF1, 0x9C, 0x6B,
            0x8C);
// {B7DFE8D6-90D6-4421-AE55-E8BD594B8B51}
DEFINE_GUID(IID_IQMRFSettingQuery, 0xB7DFE8D6, 0x90D6, 0x4421, 0xAE, 0x55, 0xE8, 0xBD, 0x59, 0x4B, 0x8B,
            0x51);

// Report kinds (wParam of WM_FSETTING_INFO).
#define WPARAM_FSET_VALUES 1 // lParam: int32[32] values, 0 off, 1 on
#define WPARAM_FSET_COUNT 2  // lParam: address of the int32 item count
#define WPARAM_FSET_ITEM 3   // lParam: address of one stFSetItemInfo
#define WPARAM_FSET_MODE 4   // lParam: factory mode, 0 off
// GetSetting kinds.
#define FSET_GET_VALUES 0 // int32[32], 128 bytes
#define FSET_GET_COUNT 1  // int32, 4 bytes
#define FSET_GET_ITEMS 2  // a const FSetItemVector* (sizeof the pointer)
#define FSET_MAX_ITEMS 32
// Key of the settings page's notice button, sent to the setting parser: asks the unit for factory mode.
#define KEYID_FACTORY_MODE 76

// One factory item; the parser owns it, pages only read it.
struct stFSetItemInfo {
    int32_t nIndex;              // position 0-31
    uint32_t uKey;               // key code of the item's toggle
    int32_t nRed, nGreen, nBlue; // text colour, low bytes used
    std::wstring strName;
};
typedef std::vector<stFSetItemInfo> FSetItemVector;

// Slots 3 to 5.
struct IQMRFSettingParser : public IUnknown {
    STDMETHOD(KeyDown)(UINT uKey) = 0;
    STDMETHOD(KeyHold)(UINT uKey) = 0;
    STDMETHOD(KeyUp)(UINT uKey) = 0;

protected:
    ~IQMRFSettingParser() = default;
};

// Slot 3: fills at most cbBuffer bytes; TRUE when the record was written.
struct IQMRFSettingQuery : public IUnknown {
    STDMETHOD_(BOOL, GetSetting)(UINT uKind, void* pBuffer, UINT cbBuffer) = 0;

protected:
    ~IQMRFSettingQuery() = default;
};
