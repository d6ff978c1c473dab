// The audio parser: keys, requests and values, its ids, report codes and capability records.
#pragma once

#include <windows.h>
#include "QMRParserEvent.h"

#define QMR_AUDIOPARSER_SERVER L"QMRSetAudioParser.dll"
// Report: wParam an item or record code, lParam the value or a record pointer.
#define WM_AUDIO_INFO 0xAAFB

// {DD59D149-BEC6-40F0-8104-B420994AFB99}
DEFINE_GUID(CLSID_QMRAudioParser, 0xDD59D149, 0xBEC6, 0x40F0, 0x81, 0x04, 0xB4, 0x20, 0x99, 0x4A, 0xFB, 0x99);
// {F486A452-DA13-4E5B-B248-BFC812D991BE}
DEFINE_GUID(IID_IQMRAudioParser, 0xF486A452, 0xDA13, 0x4E5B, 0xB2, 0x48, 0xBF, 0xC8, 0x12, 0xD9, 0x91, 0xBE);

// Items 0 to 17 are reported with their own number as code (WPARAM_AUDIO_ITEM).
#define WPARAM_AUDIO_ITEM_FIRST 0
#define WPARAM_AUDIO_ITEM_LAST 17
#define AUDIO_ITEM_COUNT 18
#define AUDIO_ITEM_PRESET 5
#define AUDIO_ITEM_SEATROW 12
#define AUDIO_ITEM_SEATCOLUMN 13
#define AUDIO_ITEM_VOLUME 14
#define WPARAM_AUDIO_ATBU 224
#define WPARAM_AUDIO_ATBUEX 0xE001
// RequestInfo code that asks for the capability records and every item.
#define AUDIO_REQUEST_ALL 255

// Capability record of WPARAM_AUDIO_ATBU: 14 unsigned 32-bit words.
struct STAUDIOATBU {
    DWORD dwMaxima; // byte 0: max of items 6-11; byte 1: items 0-2; byte 2: items 14-16 (volume)
    DWORD dwSeat;   // byte 0: seat grid size N; byte 1: max of item 3
    DWORD bFun0;    // present flags of items 0 to 4
    DWORD bFun1;
    DWORD bFun2;
    DWORD bFun3;
    DWORD bFun4;
    DWORD bFun17; // present flag of item 17
    DWORD bFun5;  // present flags of items 5, 6, 7
    DWORD bFun6;
    DWORD bFun7;
    DWORD bModeZuoyi; // seat mode: 0 items 8-11 present, else items 12-13
    DWORD bSecondTab;
    DWORD dwReserved;
};
static_assert(sizeof(STAUDIOATBU) == 56, "14 words");

// Extended capability record of WPARAM_AUDIO_ATBUEX: 12 unsigned 32-bit words.
struct STAUDIOATBUEX {
    DWORD bExToggle;   // presence of the extra toggle
    DWORD bExToggleOn; // its state
    DWORD dwReserved[10];
};
static_assert(sizeof(STAUDIOATBUEX) == 48, "12 words");

// Slots 3 to 8; slot 6 is unnamed and refused.
struct IQMRAudioParser : public IUnknown {
    STDMETHOD(KeyDown)(UINT uKey) = 0;
    STDMETHOD(KeyHold)(UINT uKey) = 0;
    STDMETHOD(KeyUp)(UINT uKey) = 0;
    STDMETHOD(Reserved6)() = 0;
    STDMETHOD(RequestInfo)(UINT uCode, LPARAM lReserved) = 0;
    STDMETHOD(SetAudioValue)(UINT uItem, LONG lValue) = 0;

protected:
    ~IQMRAudioParser() = default;
};
