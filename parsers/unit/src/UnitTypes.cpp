// Server names and report messages, and the report constructors.
#include "qmr/unit/UnitTypes.h"

#include <parsers/QMRAudioParser.h>
#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRSettingParser.h>
#include <parsers/QMRWifiInfo.h>

namespace qmr::unit {
namespace {

// Ties each server to its name and window message in one table, and builds reports whose kind
// tells which payload field was filled. The lookups index the table by the enum's value, so its
// rows must stay in the order of Server.
struct ServerInfo {
    const wchar_t* name;
    UINT message;
};
constexpr ServerInfo kServers[kServerCount] = {
    {L"setting", WM_SETTING_INFO},
    {L"comm", WM_COMM_INFO},
    {L"audio", WM_AUDIO_INFO},
    {L"bluetooth", WM_BT_INFO},
    {L"fsetting", WM_FSETTING_INFO},
    {L"wifi", WM_WIFI_INFO},
    {L"dvd", WM_DVD_INFO},
    {L"dvdvirt", WM_DVDVIRT_INFO},
    {L"radio", WM_RADIO_INFO},
    {L"satradio", WM_SATRADIO_INFO},
    {L"ipod", WM_IPOD_INFO},
    {L"cdc", WM_CDC_INFO},
    {L"logo", 0},
};

} // namespace

// The index is not checked, so server must be a real one, below kServerCount. The logo server has
// no message of its own and gives 0.
UINT ReportMessage(Server server) {
    return kServers[static_cast<int>(server)].message;
}
const wchar_t* ServerName(Server server) {
    return kServers[static_cast<int>(server)].name;
}

Report Report::Value(UINT message, WPARAM wParam, LPARAM value) {
    Report r;
    r.message = message;
    r.wParam = wParam;
    r.kind = Kind::Value;
    r.value = value;
    return r;
}

// The bytes are taken by value and moved, so the report owns its payload and outlives the caller's
// buffer.
Report Report::Record(UINT message, WPARAM wParam, std::vector<BYTE> bytes) {
    Report r;
    r.message = message;
    r.wParam = wParam;
    r.kind = Kind::Record;
    r.record = std::move(bytes);
    return r;
}

Report Report::Text(UINT message, WPARAM wParam, std::wstring text) {
    Report r;
    r.message = message;
    r.wParam = wParam;
    r.kind = Kind::Text;
    r.text = std::move(text);
    return r;
}

Report Report::GpsMonitor(std::vector<std::wstring> texts) {
    Report r;
    r.message = WM_SETTING_INFO;
    r.wParam = kReportGpsMonitor;
    r.kind = Kind::GpsMonitor;
    // Brings the list to exactly kGpsMonitorTexts entries: missing ones become empty strings,
    // extra ones are dropped.
    texts.resize(kGpsMonitorTexts);
    r.texts = std::move(texts);
    return r;
}

} // namespace qmr::unit
