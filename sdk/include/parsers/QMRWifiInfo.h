// The Wi-Fi parser: commands and requests, its ids and report message.
#pragma once

#include <windows.h>
#include "QMRParserEvent.h"

#define QMR_WIFIINFO_SERVER L"QMRWifiInfo.dll"
#define WM_WIFI_INFO 0xAB03

// {44C2D325-3A6E-4732-B3F5-108945618BD7}
DEFINE_GUID(CLSID_QMRWifiInfo, 0x44C2D325, 0x3A6E, 0x4732, 0xB3, 0xF5, 0x10, 0x89, 0x45, 0x61, 0x8B, 0xD7);
// {7E2CE807-366A-4ED5-AD76-EB470FB4261C}
DEFINE_GUID(IID_IQMRWifiInfo, 0x7E2CE807, 0x366A, 0x4ED5, 0xAD, 0x76, 0xEB, 0x47, 0x0F, 0xB4, 0x26, 0x1C);

// Slots 3 and 4; SendCommand's first argument is WM_WIFI_INFO.
struct IQMRWifiInfo : public IUnknown {
    STDMETHOD(SendCommand)(UINT uMsg, WPARAM wCommand, LPARAM lArgument) = 0;
    STDMETHOD(RequestInfo)(UINT uCode, LPARAM lReserved) = 0;

protected:
    ~IQMRWifiInfo() = default;
};
