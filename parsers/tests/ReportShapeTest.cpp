// The unit checks every report it delivers against what its code carries.
#include "qmr/unit/SimUnit.h"

#include "CodeTable.h"

#include "qmr/clock.h"
#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"

#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRSettingParser.h>
#include <parsers/QMRWifiInfo.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

using namespace qmr::unit;

namespace {

// The list holds int so that a caller can write values such as 0xFF without a cast. Each one keeps
// its low eight bits, so {0x00, 0xFF} gives a two-byte record.
std::vector<BYTE> Bytes(std::initializer_list<int> bytes) {
    std::vector<BYTE> out;
    for (int b : bytes)
        out.push_back(static_cast<BYTE>(b));
    return out;
}

// A wide text as record bytes, with as many characters as given (no terminator unless one is given).
std::vector<BYTE> WideBytes(const std::wstring& text) {
    // The length comes from size(), not from the first zero character, so embedded nulls are
    // carried along: a four-character text gives 4 * sizeof(WCHAR) bytes whatever it holds.
    std::vector<BYTE> out(text.size() * sizeof(WCHAR));
    std::memcpy(out.data(), text.data(), out.size());
    return out;
}

// Collects the message and wParam of each report and drops lParam, so nothing here depends on how
// long a record or text behind it stays valid. Its address is the callback context, so it has to
// outlive the registration.
struct Heard {
    std::vector<std::pair<UINT, WPARAM>> reports;
    static LRESULT CallBack(UINT msg, WPARAM w, LPARAM, void* ctx) {
        static_cast<Heard*>(ctx)->reports.emplace_back(msg, w);
        return 1;
    }
};

class ReportShapeTest : public ::testing::Test {
protected:
    // The unit is one instance shared by all tests, so it is restarted to shed what an earlier
    // test left. The log is cleared afterwards so that lines written by the restart are not
    // counted.
    void SetUp() override {
        SimUnit::Instance().Restart();
        qmr::debuglog::Clear();
    }
    // Objects are detached first and the clock is removed before the restart: a clock set by a
    // test captures a local variable of that test, which no longer exists here.
    void TearDown() override {
        for (SimUnit::ObjectId o : m_objects)
            SimUnit::Instance().Detach(o);
        SimUnit::Instance().SetClock(nullptr);
        SimUnit::Instance().Restart();
    }
    // Attaches an object and registers the collector on it. The id is also kept in m_objects, so
    // TearDown detaches it even when an assertion ends the test early.
    SimUnit::ObjectId Listen(Server server, Heard& heard) {
        m_objects.push_back(SimUnit::Instance().Attach(server));
        SimUnit::Instance().RegisterCallBack(m_objects.back(), &Heard::CallBack, &heard);
        return m_objects.back();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so both restarts of the
    // unit run with the temporary device in place.
    qmr::testing::TempDevice m_device;
    std::vector<SimUnit::ObjectId> m_objects;
};

} // namespace

// Each row is one report and the verdict expected for it. The same verdict must come from all
// three ways in: immediate delivery, the queue and a set answer.
TEST_F(ReportShapeTest, a_report_that_does_not_fit_its_code_is_refused_with_a_debug_line) {
    // Value-initialised, so its text pointer is null. The second copy differs in one byte of that
    // pointer, which is enough to make it non-null and turn an acceptable record into a refused
    // one.
    stSatRadioStation station{};
    std::vector<BYTE> stationBytes(sizeof station);
    std::vector<BYTE> stationWithPointer = stationBytes;
    stationWithPointer[offsetof(stSatRadioStation, pszText)] = 0x10;
    struct Case {
        const char* what;
        Server server;
        Report report;
        bool delivered;
        const wchar_t* debug; // part of the refusal's debug line
    };
    // The text rows test both sides of the limit: kReportTextMax - 1 characters pass, one more is
    // refused. In L"Al\0x" the terminator stands at index 2 with a character after it, which shows
    // that it may come before the end of the record. For a text code the value 0 counts as a null
    // text, while 7 would be an address and is refused.
    const Case cases[] = {
        // Texts: a terminator within the record and the limit.
        {"a call name record without a terminator", Server::Bluetooth,
         Report::Record(WM_BT_INFO, WPARAM_BT_CALLNAME, Bytes({0x00, 0xFF})), false,
         L"0xA906/3 refused: text without a terminator"},
        {"a call name record with one", Server::Bluetooth,
         Report::Record(WM_BT_INFO, WPARAM_BT_CALLNAME, WideBytes(std::wstring(L"Al\0x", 4))), true, nullptr},
        {"a call name of the longest length", Server::Bluetooth,
         Report::Text(WM_BT_INFO, WPARAM_BT_CALLNAME, std::wstring(kReportTextMax - 1, L'a')), true, nullptr},
        {"a call name one longer", Server::Bluetooth,
         Report::Text(WM_BT_INFO, WPARAM_BT_CALLNUMBER, std::wstring(kReportTextMax, L'a')), false,
         L"text longer than 255"},
        {"a number for a text", Server::Bluetooth, Report::Value(WM_BT_INFO, WPARAM_BT_CALLSTATE, 7), false,
         L"carries a text, not a value"},
        {"a null text", Server::Bluetooth, Report::Value(WM_BT_INFO, WPARAM_BT_CALLSTATE, 0), true, nullptr},
        // Records: their size, never a number in their place.
        {"a number for the item count", Server::FSetting,
         Report::Value(WM_FSETTING_INFO, WPARAM_FSET_COUNT, 12345), false,
         L"0xB4C1/2 refused: it carries a record"},
        {"a one-byte item count", Server::FSetting,
         Report::Record(WM_FSETTING_INFO, WPARAM_FSET_COUNT, Bytes({1})), false,
         L"record of 1 bytes, 4 needed"},
        {"a whole item count", Server::FSetting,
         Report::Record(WM_FSETTING_INFO, WPARAM_FSET_COUNT, Bytes({3, 0, 0, 0})), true, nullptr},
        {"a record for a value", Server::Bluetooth,
         Report::Record(WM_BT_INFO, WPARAM_BT_CALLTIME, Bytes({1})), false, L"carries a value, not a record"},
        // Objects of the unit's: nothing from outside can be one.
        {"a number for a factory item", Server::FSetting,
         Report::Value(WM_FSETTING_INFO, WPARAM_FSET_ITEM, 4096), false,
         L"0xB4C1/3 refused: its code carries the address"},
        {"bytes for a factory item", Server::FSetting,
         Report::Record(WM_FSETTING_INFO, WPARAM_FSET_ITEM, std::vector<BYTE>(64)), false, L"address"},
        {"bytes for the GPS texts", Server::Setting,
         Report::Record(WM_SETTING_INFO, 254, std::vector<BYTE>(64)), false,
         L"the GPS monitor record is built by the unit"},
        {"a number for a network", Server::Wifi, Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, 8), false,
         L"it carries a record"},
        {"no factory item", Server::FSetting, Report::Value(WM_FSETTING_INFO, WPARAM_FSET_ITEM, 0), true,
         nullptr},
        // A record's text pointer is the unit's to fill in.
        {"a station with a made-up text pointer", Server::SatRadio,
         Report::Record(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, stationWithPointer), false,
         L"text pointer is not one the unit filled in"},
        {"a station with the unit's text pointer elsewhere", Server::SatRadio,
         Report::RecordWithText(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, station, 12, L"Jazz"), false,
         L"its text pointer is not where its record keeps one"},
        {"a station without text", Server::SatRadio,
         Report::Record(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, stationBytes), true, nullptr},
        {"a station with the unit's text", Server::SatRadio,
         Report::RecordWithText(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, station,
                                offsetof(stSatRadioStation, pszText), L"Jazz"),
         true, nullptr},
        // A code without a row: a value or a text only.
        {"a value of an unknown code", Server::Bluetooth, Report::Value(WM_BT_INFO, 99, 1), true, nullptr},
        {"a text of an unknown code", Server::Setting, Report::Text(WM_SETTING_INFO, 100, L"x"), true,
         nullptr},
        {"a record of an unknown code", Server::Setting, Report::Record(WM_SETTING_INFO, 100, Bytes({1, 2})),
         false, L"no record is known for its code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so a line left by an earlier refusal cannot satisfy this row's
        // check of the debug text.
        qmr::debuglog::Clear();
        Heard heard;
        const SimUnit::ObjectId object = Listen(c.server, heard);
        EXPECT_EQ(c.delivered, SimUnit::Instance().Inject(c.server, c.report));
        // Inject delivers before it returns, so the count is final here: one report when accepted,
        // none when refused. No pump is needed.
        EXPECT_EQ(c.delivered ? 1u : 0u, heard.reports.size());
        if (c.debug != nullptr) {
            EXPECT_TRUE(qmr::debuglog::Contains(c.debug));
        }
        // A queued report and a set answer are checked the same way.
        EXPECT_EQ(c.delivered, SimUnit::Instance().Queue(c.server, c.report));
        // The 1 is the request code being answered and need not match the report's own code, since
        // only the report's shape is under test. The answers are then cleared so that the next row
        // starts without one.
        EXPECT_EQ(c.delivered, SimUnit::Instance().SetAnswer(c.server, 1, {c.report}));
        SimUnit::Instance().ClearAnswers();
        // The collector is local to this pass of the loop, so its object has to be detached before
        // the collector is destroyed.
        SimUnit::Instance().Detach(object);
    }
}

// Drives each server through the codes of its own table and collects what it reports. A new code
// whose report has no shape row, or does not fit its row, makes this test fail.
TEST_F(ReportShapeTest, every_report_of_the_units_own_codes_has_a_row_and_fits_it) {
    using AddFn = void (*)(ServerCodes&);
    // Pairs each server with the function that fills its code table, so the loop below takes its
    // requests, keys and sends from the tables themselves instead of a second list.
    const std::pair<Server, AddFn> servers[] = {
        {Server::Setting, AddSettingCodes}, {Server::Comm, AddCommCodes},
        {Server::Audio, AddAudioCodes},     {Server::Bluetooth, AddBluetoothCodes},
        {Server::Radio, AddRadioCodes},     {Server::Dvd, AddDvdCodes},
        {Server::DvdVirt, AddDvdVirtCodes}, {Server::SatRadio, AddSatRadioCodes},
        {Server::Ipod, AddIpodCodes},       {Server::Cdc, AddCdcCodes},
        {Server::Wifi, AddWifiCodes},       {Server::FSetting, AddFSettingCodes},
    };
    // The clock reads this variable by reference and the loop moves it on. It is not set back
    // between servers, so time only runs forward for the unit.
    uint64_t now = 0;
    SimUnit::Instance().SetClock([&now] { return now; });
    // A call is running before the first request, so the Bluetooth codes about the call are asked
    // while there is a name and a number to report.
    SimUnit::Instance().StartCall(L"Ann", L"555");
    std::set<std::pair<UINT, WPARAM>> heard;
    for (const auto& [server, add] : servers) {
        ServerCodes codes;
        add(codes);
        Heard got;
        const SimUnit::ObjectId object = Listen(server, got);
        SimUnit& unit = SimUnit::Instance();
        for (const auto& [code, fn] : codes.requests)
            unit.RequestInfo(object, code, 0);
        // Both edges are sent for each key, because some keys act on the press and others on the
        // release.
        for (const auto& [key, fn] : codes.keys) {
            unit.Key(object, KeyAction::Down, key);
            unit.Key(object, KeyAction::Up, key);
        }
        for (const auto& [kind, entry] : codes.sends) {
            // One byte more than the entry needs, so that data() is a usable address even for a
            // size of 0. The bytes are zero. An entry with a record gets its address in lParam,
            // and also in wParam if recordInWParam says so; without a record both arguments are
            // the plain number 1, unless recordInWParam is set.
            std::vector<BYTE> record(entry.recordSize + 1);
            const LPARAM pointer = reinterpret_cast<LPARAM>(record.data());
            unit.Send(object, L"SendSetting", kind, entry.recordInWParam ? static_cast<WPARAM>(pointer) : 1,
                      entry.recordSize > 0 ? pointer : 1);
        }
        if (server == Server::Bluetooth) { // the call's changes, as the host's call verb makes them
            unit.HangUpCall();
            EXPECT_TRUE(unit.IncomingCall(L"Bea", L"0123"));
            EXPECT_TRUE(unit.AnswerCall());
        }
        // 100 steps of 100 make 10,000 on the clock, in small steps so that reports tied to a
        // particular moment are not jumped over.
        for (int step = 0; step < 100; ++step) { // the unit's own reports of the next ten seconds
            now += 100;
            unit.Pump();
        }
        heard.insert(got.reports.begin(), got.reports.end());
        unit.Detach(object);
    }
    // Without this lower bound the loop below would also pass if nothing had been reported at all.
    ASSERT_GT(heard.size(), 40u);
    for (const auto& [message, wParam] : heard)
        EXPECT_NE(nullptr, FindReportShape(message, wParam))
            << "report 0x" << std::hex << message << "/" << std::dec << wParam
            << " has no row in RecordSizes.cpp";
    // The log has not been cleared since SetUp, so this count covers the traffic of all the
    // servers above.
    EXPECT_EQ(0u, qmr::debuglog::Count(L"refused:")) << "a report of the unit's own does not fit its row";
}
