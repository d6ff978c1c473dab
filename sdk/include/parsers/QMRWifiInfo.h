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

// Report codes (wParam of WM_WIFI_INFO).
#define WPARAM_WIFI_CARDSTATE 1    // 1 card present, 0 absent
#define WPARAM_WIFI_CONNECTITEM 2  // LISTWIFIITEMINFO* of the connected network, or null
#define WPARAM_WIFI_SIGNAL 3       // the connected network's signal in dBm, 0 when none (no page uses it)
#define WPARAM_WIFI_COUNT 4        // how many networks the unit sees (no page uses it)
#define WPARAM_WIFI_SELROW 5       // a list row to mark and select
#define WPARAM_WIFI_CONNECTSTATE 6 // 1 connected, 2 in progress, other not connected
#define WPARAM_WIFI_DISCONNSTATE 7 // 1 disconnected, 0 still connected, 2 in progress
#define WPARAM_WIFI_ADDLIST 16     // LISTWIFIITEMINFO* to add or update
#define WPARAM_WIFI_DELLIST 17     // LISTWIFIITEMINFO* to remove, or null for all

// Commands (second argument of SendCommand).
#define WIFICMD_CONNECT 1    // lParam: the network's record, its tchKey filled for a secured network
#define WIFICMD_SCAN 2       // lParam 0
#define WIFICMD_DISCONNECT 5 // lParam: the network's record
#define WIFICMD_PAGESTATE 6  // lParam 1 shown, 0 hidden or closing

#define WIFI_TEXT_CHARS 260
#define WIFI_MAX_NETWORKS 10 // networks the unit sees at most

// One network. The parser owns it and keeps it at the same address for the process's life; pages keep
// the pointer and write the typed key into tchKey before asking to connect.
struct LISTWIFIITEMINFO {
    int32_t nRow;                   // list row, in order of first report
    WCHAR tchName[WIFI_TEXT_CHARS]; // with terminator
    WCHAR tchKey[WIFI_TEXT_CHARS];  // with terminator
    int32_t bConnected;
    int32_t nAuthMode;      // NDIS 802.11 authentication mode (0 open ... 7 WPA2-PSK)
    int32_t nEncryptStatus; // NDIS 802.11 encryption status (0 WEP enabled, 1 disabled, ...)
    int32_t nSignal;        // dBm
};

// Slots 3 and 4; SendCommand's first argument is WM_WIFI_INFO.
struct IQMRWifiInfo : public IUnknown {
    STDMETHOD(SendCommand)(UINT uMsg, WPARAM wCommand, LPARAM lArgument) = 0;
    STDMETHOD(RequestInfo)(UINT uCode, LPARAM lReserved) = 0;

protected:
    ~IQMRWifiInfo() = default;
};
