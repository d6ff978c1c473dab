// The media source parsers of the tip strip: their ids, report messages and request slots.
#pragma once

#include <windows.h>
#include "QMRParserEvent.h"

#define QMR_DVDPARSER_SERVER L"QMRDVDNEWParser.dll"
#define QMR_DVDVIRTPARSER_SERVER L"QMRDvdVirtParser.dll"
#define QMR_RADIOPARSER_SERVER L"QMRRadioParser.dll"
#define QMR_SATRADIOPARSER_SERVER L"QMRSatRadioParser.dll"
#define QMR_IPODPARSER_SERVER L"QMRIpodParser.dll"
#define QMR_CDCPARSER_SERVER L"CDCParser.dll"

#define WM_RADIO_INFO 0xA715
#define WM_SATRADIO_INFO 0xA905
#define WM_DVD_INFO 0xAAF9
#define WM_TV_INFO 0xAAFA // no parser of its own
#define WM_IPOD_INFO 0xAEE1
#define WM_DVDVIRT_INFO 0xB4BD
#define WM_CDC_INFO 0xB4BE

// {29A459B3-63F0-488D-A250-3DE8C4CDAD33}
DEFINE_GUID(CLSID_QMRDvdParser, 0x29A459B3, 0x63F0, 0x488D, 0xA2, 0x50, 0x3D, 0xE8, 0xC4, 0xCD, 0xAD, 0x33);
// {F626F284-67F8-40FB-B934-99BA2ECC4DD7}
DEFINE_GUID(IID_IQMRDvdParser, 0xF626F284, 0x67F8, 0x40FB, 0xB9, 0x34, 0x99, 0xBA, 0x2E, 0xCC, 0x4D, 0xD7);
// {A1A0C1EC-8947-449A-B8D7-662B32630770}
DEFINE_GUID(CLSID_QMRDvdVirtParser, 0xA1A0C1EC, 0x8947, 0x449A, 0xB8, 0xD7, 0x66, 0x2B, 0x32, 0x63, 0x07,
            0x70);
// {879CEEA2-8394-41A7-A93E-190BEE04834F}
DEFINE_GUID(IID_IQMRDvdVirtParser, 0x879CEEA2, 0x8394, 0x41A7, 0xA9, 0x3E, 0x19, 0x0B, 0xEE, 0x04, 0x83,
            0x4F);
// {F215F3A7-FE66-483F-B948-C1384BC36ED7}
DEFINE_GUID(CLSID_QMRRadioParser, 0xF215F3A7, 0xFE66, 0x483F, 0xB9, 0x48, 0xC1, 0x38, 0x4B, 0xC3, 0x6E, 0xD7);
// {2E5C384F-4BC0-49B1-8189-28B8F685A312}
DEFINE_GUID(IID_IQMRRadioParser, 0x2E5C384F, 0x4BC0, 0x49B1, 0x81, 0x89, 0x28, 0xB8, 0xF6, 0x85, 0xA3, 0x12);
// {15D3A8D7-B7DE-4778-BF2A-D43EC1B09D71}
DEFINE_GUID(CLSID_QMRSatRadioParser, 0x15D3A8D7, 0xB7DE, 0x4778, 0xBF, 0x2A, 0xD4, 0x3E, 0xC1, 0xB0, 0x9D,
            0x71);
// {12AFF6C7-002A-4AED-87B4-C9F8799189C1}
DEFINE_GUID(IID_IQMRSatRadioParser, 0x12AFF6C7, 0x002A, 0x4AED, 0x87, 0xB4, 0xC9, 0xF8, 0x79, 0x91, 0x89,
            0xC1);
// {8A571CC7-1CCA-458A-B771-9CD6B1339A79}
DEFINE_GUID(CLSID_QMRIpodParser, 0x8A571CC7, 0x1CCA, 0x458A, 0xB7, 0x71, 0x9C, 0xD6, 0xB1, 0x33, 0x9A, 0x79);
// {77A589F8-6EB5-4DA5-A729-A56FD4EC4AE8}
DEFINE_GUID(IID_IQMRIpodParser, 0x77A589F8, 0x6EB5, 0x4DA5, 0xA7, 0x29, 0xA5, 0x6F, 0xD4, 0xEC, 0x4A, 0xE8);
// {DBF1BD6F-BE63-4B70-9E4E-347A48D778DB}
DEFINE_GUID(CLSID_QMRCdcParser, 0xDBF1BD6F, 0xBE63, 0x4B70, 0x9E, 0x4E, 0x34, 0x7A, 0x48, 0xD7, 0x78, 0xDB);
// {F8E68C47-BB05-43E0-8191-BE1926EFD421}
DEFINE_GUID(IID_IQMRCdcParser, 0xF8E68C47, 0xBB05, 0x43E0, 0x81, 0x91, 0xBE, 0x19, 0x26, 0xEF, 0xD4, 0x21);

// Report codes (wParam) and their records; every word is 32-bit little-endian.
#define WPARAM_RADIO_STATION 3 // stRadioStation
#define WPARAM_DVD_PLAYSTATE 2 // stMediaPlayState
#define WPARAM_DVD_NUMBER 4    // stMediaNumber
#define WPARAM_CDC_PLAYSTATE 1 // stMediaPlayState
#define WPARAM_CDC_TRACK 3     // stCdcTrack (13 carries the same record)
#define WPARAM_CDC_TRACK2 13
#define WPARAM_DVDVIRT_PLAYSTATE 1 // stMediaPlayState, speed -1 none
#define WPARAM_DVDVIRT_NUMBER 3    // stMediaNumber (5 carries the same record)
#define WPARAM_DVDVIRT_NUMBER2 5
#define WPARAM_IPOD_PLAYSTATE 2   // stIpodPlayState
#define WPARAM_IPOD_NUMBER 3      // stMediaNumber
#define WPARAM_SATRADIO_STATE 2   // lParam: the state value
#define WPARAM_SATRADIO_STATION 3 // stSatRadioStation
#define SATRADIO_REQUEST_ALL 255

struct stRadioStation {
    signed char chBand; // 0 FM, 1 AM, 2 FML
    BYTE byReserved[3];
    int32_t nPreset;  // number shown after the band name
    int32_t nChannel; // 0 none
    float fFrequency; // MHz for FM, kHz for AM
};
static_assert(sizeof(stRadioStation) == 16, "four words");

struct stMediaPlayState {
    int32_t nState;
    int32_t nReserved[2];
    int32_t nSpeed; // 0 none (virtual disc: -1 none)
};
static_assert(sizeof(stMediaPlayState) == 16, "four words");

struct stMediaNumber {
    int32_t nNumber; // below 0 none
    int32_t nCount;  // 0 none
};
static_assert(sizeof(stMediaNumber) == 8, "two words");

struct stCdcTrack {
    int32_t nTrack;
    int32_t nCount; // 0 none, -1 nothing at all
    int32_t nDisc;  // -1 none
};
static_assert(sizeof(stCdcTrack) == 12, "three words");

struct stIpodPlayState {
    BYTE byState;
    BYTE byReserved[3];
};
static_assert(sizeof(stIpodPlayState) == 4, "one word");

// Holds a pointer, so it has its natural size here; the text is valid during the report only.
struct stSatRadioStation {
    signed char chBand;
    BYTE byReserved[3];
    int32_t nReserved;
    int32_t nNumber;
    const WCHAR* pszText;
};

// The unnamed slots before each request keep the order and are refused.
struct IQMRRadioParser : public IUnknown { // slot 8
    STDMETHOD(Reserved3)() = 0;
    STDMETHOD(Reserved4)() = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(Reserved6)() = 0;
    STDMETHOD(Reserved7)() = 0;
    STDMETHOD(RequestInfo)(UINT uCode) = 0;

protected:
    ~IQMRRadioParser() = default;
};

struct IQMRDvdVirtParser : public IUnknown { // slot 8
    STDMETHOD(Reserved3)() = 0;
    STDMETHOD(Reserved4)() = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(Reserved6)() = 0;
    STDMETHOD(Reserved7)() = 0;
    STDMETHOD(RequestInfo)(UINT uCode) = 0;

protected:
    ~IQMRDvdVirtParser() = default;
};

struct IQMRDvdParser : public IUnknown { // slot 7
    STDMETHOD(Reserved3)() = 0;
    STDMETHOD(Reserved4)() = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(Reserved6)() = 0;
    STDMETHOD(RequestInfo)(UINT uCode, LPARAM lReserved) = 0;

protected:
    ~IQMRDvdParser() = default;
};

struct IQMRSatRadioParser : public IUnknown { // slot 7
    STDMETHOD(Reserved3)() = 0;
    STDMETHOD(Reserved4)() = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(Reserved6)() = 0;
    STDMETHOD(RequestInfo)(UINT uCode) = 0;

protected:
    ~IQMRSatRadioParser() = default;
};

struct IQMRIpodParser : public IUnknown { // slot 6
    STDMETHOD(Reserved3)() = 0;
    STDMETHOD(Reserved4)() = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(RequestInfo)(UINT uCode) = 0;

protected:
    ~IQMRIpodParser() = default;
};

struct IQMRCdcParser : public IUnknown { // slot 6: (WM_CDC_INFO, code, 0)
    STDMETHOD(Reserved3)() = 0;
    STDMETHOD(Reserved4)() = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(SendCommand)(UINT uMsg, WPARAM wCode, LPARAM lArgument) = 0;

protected:
    ~IQMRCdcParser() = default;
};
