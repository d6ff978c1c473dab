// The common parser: keys, requests and commands towards the unit, its ids, report codes and records.
#pragma once

#include <windows.h>
#include "QMRParserEvent.h"

#include <cstddef>

#define QMR_COMMPARSER_SERVER L"QMRCommParser.dll"
// Report: wParam an info code (WPARAM_COMM_...), lParam a value, text or record pointer.
#define WM_COMM_INFO 0xA717

// {BB55B313-85C7-4163-AEAB-F11899A95171}
DEFINE_GUID(CLSID_QMRCommParser, 0xBB55B313, 0x85C7, 0x4163, 0xAE, 0xAB, 0xF1, 0x18, 0x99, 0xA9, 0x51, 0x71);
// {77AA647E-D118-40DF-8E9C-B080D7A3042E}
DEFINE_GUID(IID_IQMRCommParser, 0x77AA647E, 0xD118, 0x40DF, 0x8E, 0x9C, 0xB0, 0x80, 0xD7, 0xA3, 0x04, 0x2E);

// Info codes (wParam of WM_COMM_INFO, argument of RequestInfo).
#define WPARAM_COMM_STATUS 4        // lParam: BYTE[16] status flags
#define WPARAM_COMM_TIPSTART 11     // asked for by the tip strip when it starts; value
#define WPARAM_COMM_KEYBOARDTEXT 14 // lParam: wide text
#define WPARAM_COMM_SOURCE 17       // lParam: current media source id
#define WPARAM_COMM_SOURCELABEL 21  // lParam: source id (low byte)
#define WPARAM_COMM_LANGUAGE 16     // lParam: position of the language in the country-name file
#define WPARAM_COMM_FUNCFLAGS 160   // lParam: stMcuFuncFlags*
#define WPARAM_COMM_SHOTCUPKEYS 249 // lParam: stShotCupKeys*
#define WPARAM_COMM_SKINHUE 192     // lParam: hue 0-360
#define WPARAM_COMM_UUID 244        // lParam: wide text
#define WPARAM_COMM_SKINCOLOR 250   // lParam: hue
#define WPARAM_COMM_VOLUMERANGE 255 // lParam: stCommVolumeRange*
#define WPARAM_COMM_UUIDEX 3905     // lParam: wide text
#define WPARAM_COMM_3GSTATE 257     // lParam: non-zero or zero, the 3G page's status line

// Commands (first argument of SendCommand).
#define COMM_CMD_LANGUAGE 3     // (3, i, i)
#define COMM_CMD_SHOTCUPKEYS 13 // (13, stShotCupKeys*, 0)
#define COMM_CMD_LOGO 14
#define COMM_CMD_SKINCOLOR 16 // (16, hue, hue)
#define COMM_CMD_UUID 244
// (WM_COMM_INFO, code, 0): the unit answers with WM_COMM_INFO and wParam code (the 3G page's state).
#define COMM_CMD_ASKINFO WM_COMM_INFO

// Key code of a touch on a page's own touch area.
#define KEYID_TOUCH 255

// Feature block of WPARAM_COMM_FUNCFLAGS: feature bits in bytes 0 to 7, byte 8 non-zero when they are valid.
struct stMcuFuncFlags {
    BYTE byFlags[8];
    BYTE byValid;
};
static_assert(sizeof(stMcuFuncFlags) == 9, "the feature block is nine bytes");

// The shortcut bar's key table: a count, then up to 30 key codes, one per slot from the left.
struct stShotCupKeys {
    BYTE byCount;
    BYTE byKeys[30];
};
static_assert(sizeof(stShotCupKeys) == 31, "31 bytes");

// Record of WPARAM_COMM_VOLUMERANGE: byte 3 is the top of the volume range.
struct stCommVolumeRange {
    BYTE byData[4];
};
static_assert(sizeof(stCommVolumeRange) == 4, "four bytes");

// Status flags of WPARAM_COMM_STATUS.
struct stCommStatus {
    BYTE byStatus[16];
};
static_assert(sizeof(stCommStatus) == 16, "sixteen bytes");

// Slots 3 to 17; the unnamed slots keep the order and are refused.
struct IQMRCommParser : public IUnknown {
    STDMETHOD(Reserved3)() = 0;
    STDMETHOD(Reserved4)() = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(Reserved6)() = 0;
    STDMETHOD(Reserved7)() = 0;
    STDMETHOD(Reserved8)() = 0;
    STDMETHOD(Reserved9)() = 0;
    STDMETHOD(KeyDown)(UINT uKey) = 0;
    STDMETHOD(KeyHold)(UINT uKey) = 0;
    STDMETHOD(KeyUp)(UINT uKey) = 0;
    STDMETHOD(Reserved13)() = 0;
    STDMETHOD(Reserved14)() = 0;
    STDMETHOD(Reserved15)() = 0;
    // Answered by WM_COMM_INFO with wParam uCode, possibly before this returns.
    STDMETHOD(RequestInfo)(UINT uCode) = 0;
    // Scalar values are passed twice, as in (3, i, i).
    STDMETHOD(SendCommand)(UINT uCommand, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IQMRCommParser() = default;
};

// The unit's date and time: lParam points to five int32 (year, month, day, hour, minute).
#define WPARAM_COMM_DATETIME 6

// The unit's identity and part versions, each answered as wide text (the navigation page's version view).
#define WPARAM_COMM_MCUVER 2     // lParam: wide text
#define WPARAM_COMM_TCONVER 50   // lParam: wide text
#define WPARAM_COMM_MEDIAVER 51  // lParam: wide text
#define WPARAM_COMM_SERIALNO 251 // lParam: wide text
// The navigation program's path as the unit reports it: lParam points to an stCommNaviPath.
#define WPARAM_COMM_NAVIPATH 253
#define COMM_NAVIPATH_KIND_PATH 6 // nKind of a record that carries a path

// Record of WPARAM_COMM_NAVIPATH. On the unit the path starts at byte 534: four bytes of kind, then 265
// two-byte characters. Characters are sizeof(WCHAR) wide here, so the path starts at 4 + 265 * sizeof(WCHAR).
struct stCommNaviPath {
    int32_t nKind;
    WCHAR szReserved[265]; // what the unit sends before the path; no page reads it
    WCHAR szPath[MAX_PATH];
};
static_assert(offsetof(stCommNaviPath, szPath) == 4 + 265 * sizeof(WCHAR), "the path follows 265 characters");
static_assert(sizeof(stCommNaviPath) == 4 + (265 + MAX_PATH) * sizeof(WCHAR), "no padding");
