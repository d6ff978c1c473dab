// What each report code carries in lParam (a value, a record of a size, a text, an address of the unit's),
// and the check every delivered report passes, so that a page is never handed what the unit never sends.
#include "CodeTable.h"
#include "SettingKinds.h"

#include <parsers/QMRAudioParser.h>
#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRSettingParser.h>
#include <parsers/QMRWifiInfo.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace qmr::unit {
namespace {

constexpr ReportShape Value(UINT message, WPARAM wParam) {
    return {message, wParam, 0, Carries::Value};
}
constexpr ReportShape Text(UINT message, WPARAM wParam) {
    return {message, wParam, 0, Carries::Text};
}
constexpr ReportShape Address(UINT message, WPARAM wParam) {
    return {message, wParam, 0, Carries::Address};
}

// One row per code: a new report code is one more row here. {message, wParam, size} is a record of size
// bytes; the helpers above name the other kinds.
std::vector<ReportShape> MakeShapes() {
    std::vector<ReportShape> shapes = {
        // Common parser.
        {WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, sizeof(stMcuFuncFlags)},
        {WM_COMM_INFO, WPARAM_COMM_SHOTCUPKEYS, sizeof(stShotCupKeys)},
        {WM_COMM_INFO, WPARAM_COMM_STATUS, sizeof(stCommStatus)},
        {WM_COMM_INFO, WPARAM_COMM_VOLUMERANGE, sizeof(stCommVolumeRange)},
        {WM_COMM_INFO, WPARAM_COMM_DATETIME, 5 * sizeof(int32_t)},
        {WM_COMM_INFO, WPARAM_COMM_NAVIPATH, sizeof(stCommNaviPath)},
        Value(WM_COMM_INFO, WPARAM_COMM_TIPSTART),
        Value(WM_COMM_INFO, WPARAM_COMM_SOURCE),
        Value(WM_COMM_INFO, WPARAM_COMM_SOURCELABEL),
        Value(WM_COMM_INFO, WPARAM_COMM_LANGUAGE),
        Value(WM_COMM_INFO, WPARAM_COMM_SKINHUE),
        Value(WM_COMM_INFO, WPARAM_COMM_SKINCOLOR),
        Value(WM_COMM_INFO, WPARAM_COMM_3GSTATE),
        Text(WM_COMM_INFO, WPARAM_COMM_KEYBOARDTEXT),
        Text(WM_COMM_INFO, WPARAM_COMM_UUID),
        Text(WM_COMM_INFO, WPARAM_COMM_UUIDEX),
        Text(WM_COMM_INFO, WPARAM_COMM_MCUVER),
        Text(WM_COMM_INFO, WPARAM_COMM_TCONVER),
        Text(WM_COMM_INFO, WPARAM_COMM_MEDIAVER),
        Text(WM_COMM_INFO, WPARAM_COMM_SERIALNO),
        // Setting parser: the GPS monitor.
        {WM_SETTING_INFO, kReportGpsMonitor, 0, Carries::GpsMonitor},
        // Audio parser (items 0-17 are added below).
        {WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, sizeof(STAUDIOATBU)},
        {WM_AUDIO_INFO, WPARAM_AUDIO_ATBUEX, sizeof(STAUDIOATBUEX)},
        // Bluetooth parser.
        Text(WM_BT_INFO, WPARAM_BT_CALLNAME),
        Text(WM_BT_INFO, WPARAM_BT_CALLNUMBER),
        Text(WM_BT_INFO, WPARAM_BT_CALLSTATE),
        Text(WM_BT_INFO, WPARAM_BT_VERSION),
        Value(WM_BT_INFO, WPARAM_BT_CALLTIME),
        Value(WM_BT_INFO, WPARAM_BT_CALLFLAGS),
        Value(WM_BT_INFO, WPARAM_BT_ORMATIP),
        Value(WM_BT_INFO, WPARAM_BT_SIRISTATE),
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
        Value(WM_SETTING_INFO, 15),
        Value(WM_SETTING_INFO, kReportTimeFourOptions),
        {WM_SETTING_INFO, kReportFxpMarks, sizeof(stFXPBtnsStatus)},
        {WM_SETTING_INFO, kReportFxpMode, sizeof(stFXPModeInfo)},
        {WM_SETTING_INFO, kReportFxpState, 1},
        {WM_SETTING_INFO, kReportLogoEnable, kLogoIds * sizeof(int32_t)},
        // Factory parser.
        {WM_FSETTING_INFO, WPARAM_FSET_VALUES, FSET_MAX_ITEMS * sizeof(int32_t)},
        {WM_FSETTING_INFO, WPARAM_FSET_COUNT, sizeof(int32_t)},
        Address(WM_FSETTING_INFO, WPARAM_FSET_ITEM),
        Value(WM_FSETTING_INFO, WPARAM_FSET_MODE),
        // Wi-Fi parser: network records, kept by the page by pointer (the unit keeps injected ones alive).
        {WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, sizeof(LISTWIFIITEMINFO)},
        {WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, sizeof(LISTWIFIITEMINFO)},
        {WM_WIFI_INFO, WPARAM_WIFI_DELLIST, sizeof(LISTWIFIITEMINFO)},
        Value(WM_WIFI_INFO, WPARAM_WIFI_CARDSTATE),
        Value(WM_WIFI_INFO, WPARAM_WIFI_SIGNAL),
        Value(WM_WIFI_INFO, WPARAM_WIFI_COUNT),
        Value(WM_WIFI_INFO, WPARAM_WIFI_SELROW),
        Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE),
        Value(WM_WIFI_INFO, WPARAM_WIFI_DISCONNSTATE),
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
        Value(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATE),
        {WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, sizeof(stSatRadioStation), Carries::Record,
         offsetof(stSatRadioStation, pszText)},
        // The television has no parser of its own; its reports come through others.
        Value(WM_TV_INFO, 2),
        Value(WM_TV_INFO, 3),
        Text(WM_TV_INFO, 4),
    };
    for (WPARAM item = WPARAM_AUDIO_ITEM_FIRST; item <= WPARAM_AUDIO_ITEM_LAST; ++item)
        shapes.push_back(Value(WM_AUDIO_INFO, item));
    return shapes;
}

// A text of at most kReportTextMax characters with its terminator, at the start of bytes.
bool TerminatedWithin(const std::vector<BYTE>& bytes) {
    const size_t characters = bytes.size() / sizeof(WCHAR);
    for (size_t i = 0; i < characters && i < kReportTextMax; ++i) {
        WCHAR c;
        std::memcpy(&c, bytes.data() + i * sizeof c, sizeof c);
        if (c == 0)
            return true;
    }
    return false;
}

const char* KindName(Report::Kind kind) {
    switch (kind) {
    case Report::Kind::Record:
        return "a record";
    case Report::Kind::Text:
        return "a text";
    case Report::Kind::GpsMonitor:
        return "the GPS monitor's texts";
    case Report::Kind::Value:
        break;
    }
    return "a value";
}

// Why the report does not fit its shape, or empty when it does.
std::string Mismatch(const ReportShape& shape, const Report& r, bool fromUnit) {
    const bool null = r.kind == Report::Kind::Value && r.value == 0;
    // The unit writes a text pointer into the record at delivery: only where the record keeps one.
    if (r.textPointerAt != SIZE_MAX && (shape.carries != Carries::Record || r.kind != Report::Kind::Record ||
                                        r.textPointerAt != shape.textAt))
        return "its text pointer is not where its record keeps one";
    // The GPS monitor's texts become string objects only where the code carries them.
    if ((r.kind == Report::Kind::GpsMonitor) != (shape.carries == Carries::GpsMonitor) &&
        !(null && shape.carries == Carries::GpsMonitor))
        return shape.carries == Carries::GpsMonitor
                   ? "the GPS monitor record is built by the unit from texts"
                   : std::string("its code does not carry ") + KindName(r.kind);
    switch (shape.carries) {
    case Carries::GpsMonitor:
        return "";
    case Carries::Value:
        if (r.kind == Report::Kind::Value)
            return "";
        return std::string("its code carries a value, not ") + KindName(r.kind);
    case Carries::Address:
        // Only the unit can point at one of its own objects; from outside only the null one is taken.
        if (null || (fromUnit && r.kind == Report::Kind::Value))
            return "";
        return "its code carries the address of an object of the unit's";
    case Carries::Text:
        if (null)
            return "";
        if (r.kind == Report::Kind::Text)
            return r.text.size() < kReportTextMax ? ""
                                                  : "text longer than " + std::to_string(kReportTextMax - 1);
        if (r.kind == Report::Kind::Record)
            return TerminatedWithin(r.record) ? "" : "text without a terminator within its record";
        return "its code carries a text, not a value";
    case Carries::Record:
        break;
    }
    // The unit may hand one of its own records by its address.
    if (null || (fromUnit && r.kind == Report::Kind::Value))
        return "";
    if (r.kind != Report::Kind::Record)
        return "it carries a record, not a value or text";
    if (r.record.size() < shape.size || r.record.empty())
        return "record of " + std::to_string(r.record.size()) + " bytes, " + std::to_string(shape.size) +
               " needed";
    if (shape.textAt != SIZE_MAX) {
        if (r.textPointerAt == shape.textAt)
            return r.text.size() < kReportTextMax ? ""
                                                  : "text longer than " + std::to_string(kReportTextMax - 1);
        // A text pointer nobody filled in would send the page to any address.
        for (size_t i = 0; i < sizeof(void*); ++i)
            if (r.record[shape.textAt + i] != 0)
                return "its text pointer is not one the unit filled in";
    }
    return "";
}

} // namespace

const std::vector<ReportShape>& ReportShapes() {
    static const std::vector<ReportShape> shapes = MakeShapes();
    return shapes;
}

const ReportShape* FindReportShape(UINT message, WPARAM wParam) {
    for (const ReportShape& s : ReportShapes())
        if (s.message == message && s.wParam == wParam)
            return &s;
    return nullptr;
}

size_t KnownRecordSize(UINT message, WPARAM wParam) {
    const ReportShape* shape = FindReportShape(message, wParam);
    return shape != nullptr && shape->carries == Carries::Record ? shape->size : 0;
}

bool IsValueReport(UINT message, WPARAM wParam) {
    const ReportShape* shape = FindReportShape(message, wParam);
    return shape != nullptr && shape->carries == Carries::Value;
}

bool ReportFitsShape(const Report& r, bool fromUnit, std::string& why) {
    const ReportShape* shape = FindReportShape(r.message, r.wParam);
    if (shape == nullptr) {
        // A code without a row: pages ignore codes they do not know, so a value or a bounded text may pass;
        // a record needs its row, since nothing else says how much of it a page may read. The unit's own
        // codes all have rows (a test keeps them so).
        if (fromUnit || r.kind == Report::Kind::Value)
            why = "";
        else if (r.kind == Report::Kind::Text)
            why = r.text.size() < kReportTextMax ? ""
                                                 : "text longer than " + std::to_string(kReportTextMax - 1);
        else
            why = "no record is known for its code (a row in RecordSizes.cpp gives its size)";
        return why.empty();
    }
    why = Mismatch(*shape, r, fromUnit);
    return why.empty();
}

} // namespace qmr::unit
