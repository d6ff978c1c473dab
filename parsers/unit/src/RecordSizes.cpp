// Byte counts of the records reports carry, so that a short record is never handed to a page, and the
// reports that carry a number only.
#include "SettingKinds.h"

#include <parsers/QMRAudioParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRWifiInfo.h>

namespace qmr::unit {

size_t KnownRecordSize(UINT message, WPARAM wParam) {
    struct Known {
        UINT message;
        WPARAM wParam;
        size_t size;
    };
    static const Known known[] = {
        // Common parser.
        {WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, sizeof(stMcuFuncFlags)},
        {WM_COMM_INFO, WPARAM_COMM_SHOTCUPKEYS, sizeof(stShotCupKeys)},
        {WM_COMM_INFO, WPARAM_COMM_STATUS, sizeof(stCommStatus)},
        {WM_COMM_INFO, WPARAM_COMM_VOLUMERANGE, sizeof(stCommVolumeRange)},
        {WM_COMM_INFO, WPARAM_COMM_DATETIME, 5 * sizeof(int32_t)},
        {WM_COMM_INFO, WPARAM_COMM_NAVIPATH, sizeof(stCommNaviPath)},
        // Audio parser.
        {WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, sizeof(STAUDIOATBU)},
        {WM_AUDIO_INFO, WPARAM_AUDIO_ATBUEX, sizeof(STAUDIOATBUEX)},
        // Setting parser, by page.
        {WM_SETTING_INFO, kReportSystemStates, 40},
        {WM_SETTING_INFO, kReportSystemMask, 68},
        {WM_SETTING_INFO, kReportVideoLevels, 16},
        {WM_SETTING_INFO, kReportVideoMode, 4},
        {WM_SETTING_INFO, kReportLightLevels, 12},
        {WM_SETTING_INFO, kReportLightCell, 8},
        {WM_SETTING_INFO, 8, 4}, // date and time options
        {WM_SETTING_INFO, 9, 4},
        {WM_SETTING_INFO, 11, 4},
        {WM_SETTING_INFO, kReportFxpMarks, sizeof(stFXPBtnsStatus)},
        {WM_SETTING_INFO, kReportFxpMode, sizeof(stFXPModeInfo)},
        {WM_SETTING_INFO, kReportFxpState, 1},
        {WM_SETTING_INFO, kReportLogoEnable, kLogoIds * sizeof(int32_t)},
        // Factory parser.
        {WM_FSETTING_INFO, WPARAM_FSET_VALUES, FSET_MAX_ITEMS * sizeof(int32_t)},
        // Wi-Fi parser: network records, kept by the page by pointer.
        {WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, sizeof(LISTWIFIITEMINFO)},
        {WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, sizeof(LISTWIFIITEMINFO)},
        {WM_WIFI_INFO, WPARAM_WIFI_DELLIST, sizeof(LISTWIFIITEMINFO)},
        // Media parsers.
        {WM_RADIO_INFO, WPARAM_RADIO_STATION, sizeof(stRadioStation)},
        {WM_DVD_INFO, WPARAM_DVD_PLAYSTATE, sizeof(stMediaPlayState)},
        {WM_DVD_INFO, WPARAM_DVD_NUMBER, sizeof(stMediaNumber)},
        {WM_CDC_INFO, WPARAM_CDC_PLAYSTATE, sizeof(stMediaPlayState)},
        {WM_CDC_INFO, WPARAM_CDC_TRACK, sizeof(stCdcTrack)},
        {WM_CDC_INFO, WPARAM_CDC_TRACK2, sizeof(stCdcTrack)},
        {WM_DVDVIRT_INFO, WPARAM_DVDVIRT_PLAYSTATE, sizeof(stMediaPlayState)},
        {WM_DVDVIRT_INFO, WPARAM_DVDVIRT_NUMBER, sizeof(stMediaNumber)},
        {WM_DVDVIRT_INFO, WPARAM_DVDVIRT_NUMBER2, sizeof(stMediaNumber)},
        {WM_IPOD_INFO, WPARAM_IPOD_PLAYSTATE, sizeof(stIpodPlayState)},
        {WM_IPOD_INFO, WPARAM_IPOD_NUMBER, sizeof(stMediaNumber)},
        {WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, sizeof(stSatRadioStation)},
    };
    for (const Known& k : known)
        if (k.message == message && k.wParam == wParam)
            return k.size;
    return 0;
}

bool IsValueReport(UINT message, WPARAM wParam) {
    return message == WM_COMM_INFO && wParam == WPARAM_COMM_3GSTATE;
}

} // namespace qmr::unit
