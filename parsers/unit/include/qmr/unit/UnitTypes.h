// Values the simulated unit exchanges with its servers, tests and the host: servers, reports, logged calls.
#pragma once

#include <windows.h>

#include <parsers/QMRParserEvent.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qmr::unit {

// One entry per parser server of the unit.
enum class Server {
    Setting,
    Comm,
    Audio,
    Bluetooth,
    FSetting,
    Wifi,
    Dvd,
    DvdVirt,
    Radio,
    SatRadio,
    Ipod,
    Cdc,
    Logo,
};
inline constexpr int kServerCount = 13;

// The report message a server's reports carry (0 for the logo loader, which reports nothing).
UINT ReportMessage(Server server);
// Short name used in the call log and debug lines ("setting", "comm", "audio"...).
const wchar_t* ServerName(Server server);

enum class KeyAction { Down, Hold, Up };

// The setting parser's GPS monitor report and how many texts its record holds.
inline constexpr UINT kReportGpsMonitor = 254;
inline constexpr size_t kGpsMonitorTexts = 6;

// One report: the message, wParam, and lParam as a value, a record or a text that the unit owns, or
// the GPS monitor record (texts the unit turns into string objects at each delivery).
struct Report {
    enum class Kind { Value, Record, Text, GpsMonitor };

    UINT message = 0;
    WPARAM wParam = 0;
    Kind kind = Kind::Value;
    LPARAM value = 0;
    std::vector<BYTE> record;
    std::wstring text;
    // When set, the record holds a pointer to text at this byte offset, filled in at delivery.
    size_t textPointerAt = SIZE_MAX;

    static Report Value(UINT message, WPARAM wParam, LPARAM value);
    static Report Record(UINT message, WPARAM wParam, std::vector<BYTE> bytes);
    static Report Text(UINT message, WPARAM wParam, std::wstring text);
    // The setting parser's report 254; texts[0] the monitor's text, [2-5] the four values (6 texts).
    static Report GpsMonitor(std::vector<std::wstring> texts);
    std::vector<std::wstring> texts;
    // A record whose pointer at offset points to text while the report is delivered.
    template <class T>
    static Report RecordWithText(UINT message, WPARAM wParam, const T& record, size_t offset,
                                 std::wstring text) {
        Report r = RecordOf(message, wParam, record);
        r.text = std::move(text);
        r.textPointerAt = offset;
        return r;
    }
    template <class T> static Report RecordOf(UINT message, WPARAM wParam, const T& record) {
        const BYTE* p = reinterpret_cast<const BYTE*>(&record);
        return Record(message, wParam, std::vector<BYTE>(p, p + sizeof(T)));
    }
};

// What a report code carries in lParam. Every report the unit delivers is checked against its code's row
// (RecordSizes.cpp): a record of at least its size, a text with its terminator within kReportTextMax
// characters (as text, or as a record holding it), a value, or an address of one of the unit's own objects
// (only the unit makes those; from outside only the null one). A null record or text is always taken.
// GpsMonitor: the record of string objects the unit builds from a GpsMonitor report's texts.
enum class Carries { Value, Record, Text, Address, GpsMonitor };
struct ReportShape {
    UINT message;
    WPARAM wParam;
    size_t size = 0; // a record's bytes
    Carries carries = Carries::Record;
    size_t textAt = SIZE_MAX; // a record's text pointer, filled in by the unit at delivery
};
inline constexpr size_t kReportTextMax = PARSER_TEXT_MAX;
// Every row, for tests and the host's soak.
const std::vector<ReportShape>& ReportShapes();
// The row of a code, or null when none is known.
const ReportShape* FindReportShape(UINT message, WPARAM wParam);
// Whether the report fits its code's row (why not, otherwise). A report of the unit's own may carry one
// of its addresses and passes without a row; from outside (fromUnit false), a code without a row takes
// only a value or a text.
bool ReportFitsShape(const Report& report, bool fromUnit, std::string& why);

// One call that a server received, as the page made it.
struct CallRecord {
    Server server = Server::Setting;
    std::wstring operation;    // "KeyDown", "RequestInfo", "SendSetting", "GetSetting"...
    std::vector<int64_t> args; // scalar arguments in call order (pointers as 0 or 1: present)
    std::vector<BYTE> bytes;   // the record a pointer argument carried, when the code has one
};

} // namespace qmr::unit
