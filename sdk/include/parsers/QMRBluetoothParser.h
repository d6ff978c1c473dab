// The bluetooth parser: keys and requests, its ids and report codes.
#pragma once

#include <windows.h>
#include "QMRParserEvent.h"

#define QMR_BLUETOOTHPARSER_SERVER L"QMRBluetoothParser.dll"
// Report: wParam a code (WPARAM_BT_...), lParam a value or wide text.
#define WM_BT_INFO 0xA906

// {B7D9B745-F0DD-4540-870F-72E4CC0FAD73}
DEFINE_GUID(CLSID_QMRBluetoothParser, 0xB7D9B745, 0xF0DD, 0x4540, 0x87, 0x0F, 0x72, 0xE4, 0xCC, 0x0F, 0xAD,
            0x73);
// {BD64E4CD-7530-4F3C-94B5-F8296E374481}
DEFINE_GUID(IID_IQMRBluetoothParser, 0xBD64E4CD, 0x7530, 0x4F3C, 0x94, 0xB5, 0xF8, 0x29, 0x6E, 0x37, 0x44,
            0x81);

#define WPARAM_BT_CALLNAME 3   // wide text
#define WPARAM_BT_CALLNUMBER 4 // wide text
#define WPARAM_BT_CALLSTATE 7  // wide text
#define WPARAM_BT_CALLTIME 8   // seconds
#define WPARAM_BT_CALLFLAGS 17
#define WPARAM_BT_VERSION 30   // wide text
#define WPARAM_BT_ORMATIP 63   // text number
#define WPARAM_BT_SIRISTATE 65 // state number

// Slots 3 to 12; the unnamed slots keep the order and are refused.
struct IQMRBluetoothParser : public IUnknown {
    STDMETHOD(Reserved3)() = 0;
    STDMETHOD(KeyDown)(UINT uKey) = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(KeyUp)(UINT uKey) = 0;
    STDMETHOD(Reserved7)() = 0;
    STDMETHOD(Reserved8)() = 0;
    STDMETHOD(Reserved9)() = 0;
    STDMETHOD(Reserved10)() = 0;
    STDMETHOD(Reserved11)() = 0;
    STDMETHOD(RequestInfo)(UINT uCode) = 0;

protected:
    ~IQMRBluetoothParser() = default;
};
