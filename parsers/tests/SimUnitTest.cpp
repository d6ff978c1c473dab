// The simulated unit through its own interface: answers, registrations, log, injection, persistence.
#include "qmr/unit/SimUnit.h"

#include "UnitState.h"

#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"

#include <parsers/QMRAudioParser.h>
#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRWifiInfo.h>
#include <parsers/QMRSettingParser.h>

#include "stGpsMonDatas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

using namespace qmr::unit;

namespace {

// What one callback context received.
struct Received {
    // One report as it arrived. The raw lParam is kept beside the copies, so a test can check a
    // plain number or follow the address itself later.
    struct Entry {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<BYTE> record; // copied for record reports that the test names
        std::wstring text;
    };
    std::vector<Entry> entries;
    // Keyed by wParam alone, whatever the message. For a code listed here lParam is read as an
    // address and this many bytes are copied, so the size must not exceed what the unit delivers,
    // and a code that carries a number must not be listed.
    std::map<WPARAM, size_t> records; // report codes whose lParam is a record, with its size
    // Applies to every report while it is on, so a test has to switch it off before a report with
    // a plain number arrives, or that number would be read as an address.
    bool textReports = false;         // lParam is wide text
    // Lets a test call back into the unit in the middle of a delivery, for example to unregister
    // another callback or to make a further request.
    std::function<void()> during;     // run inside the callback

    // Copies what lParam points to while the report is being delivered, because most tests look at
    // the content only after the call has returned. A null lParam leaves both copies empty.
    static LRESULT CallBack(UINT msg, WPARAM w, LPARAM l, void* ctx) {
        auto* self = static_cast<Received*>(ctx);
        Entry e{msg, w, l, {}, {}};
        auto record = self->records.find(w);
        if (record != self->records.end() && l)
            e.record.assign(reinterpret_cast<const BYTE*>(l),
                            reinterpret_cast<const BYTE*>(l) + record->second);
        if (self->textReports && l)
            e.text = reinterpret_cast<const wchar_t*>(l);
        // Stored before the hook runs, so the hook already sees this report and a nested report
        // lands behind it. The entry is built in a local because nested reports may make the
        // vector move its elements.
        self->entries.push_back(e);
        if (self->during)
            self->during();
        return 1;
    }
    // Counts the reports that match both message and code. Each comparison adds 0 or 1.
    size_t Count(UINT msg, WPARAM w) const {
        size_t n = 0;
        for (const Entry& e : entries)
            n += e.message == msg && e.wParam == w;
        return n;
    }
};

class SimUnitTest : public ::testing::Test {
protected:
    // Restarts the shared unit so that each test starts from the settings of its own temporary
    // device, then drops the log lines that the restart wrote.
    void SetUp() override {
        unit().Restart();
        qmr::debuglog::Clear();
    }
    // The collectors and clock variables of a test are locals and already gone when this runs. The
    // objects are therefore detached and the clock is removed before the restart, so that nothing
    // reaches them any more.
    void TearDown() override {
        for (SimUnit::ObjectId o : m_objects)
            unit().Detach(o);
        unit().SetClock(nullptr);
        unit().Restart();
    }
    static SimUnit& unit() { return SimUnit::Instance(); }
    // Remembers the id for TearDown, so tests need not detach their objects themselves, not even
    // when an assertion stops them early.
    SimUnit::ObjectId attach(Server s) {
        m_objects.push_back(unit().Attach(s));
        return m_objects.back();
    }

    qmr::testing::TempDevice m_device;
    std::vector<SimUnit::ObjectId> m_objects;
};

} // namespace

TEST_F(SimUnitTest, the_feature_block_is_answered_before_the_request_returns) {
    auto comm = attach(Server::Comm);
    Received got;
    // The size has to be announced before the request, since the collector copies the record
    // inside the callback.
    got.records = {{WPARAM_COMM_FUNCFLAGS, sizeof(stMcuFuncFlags)}};
    ASSERT_EQ(S_OK, unit().RegisterCallBack(comm, &Received::CallBack, &got));
    ASSERT_EQ(S_OK, unit().RequestInfo(comm, WPARAM_COMM_FUNCFLAGS, 0));
    // No pump has run, so the report must have been delivered from within RequestInfo.
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(WM_COMM_INFO, got.entries[0].message);
    EXPECT_EQ(WPARAM_COMM_FUNCFLAGS, got.entries[0].wParam);
    // No unit.ini: every feature on and the block valid.
    std::vector<BYTE> expected(8, 0xFF);
    // Eight feature bytes and one valid byte make the nine bytes of the record.
    expected.push_back(1);
    EXPECT_EQ(expected, got.entries[0].record);
}

TEST_F(SimUnitTest, unit_ini_overrides_the_defaults_and_a_short_record_falls_back_with_a_debug_line) {
    // The file lies one level above the device's own directory, at m_device.root(). SetUp
    // restarted the unit before the file existed, so the values count only after the restart
    // below.
    m_device.writeFile("../unit.ini", "; test unit\n[comm]\nfuncflags=80 00 00\nfuncflags_valid=0\n"
                                      "[audio]\nmax_volume=35\n");
    unit().Restart();
    auto comm = attach(Server::Comm);
    Received got;
    got.records = {{WPARAM_COMM_FUNCFLAGS, sizeof(stMcuFuncFlags)}};
    unit().RegisterCallBack(comm, &Received::CallBack, &got);
    unit().RequestInfo(comm, WPARAM_COMM_FUNCFLAGS, 0);
    ASSERT_EQ(1u, got.entries.size());
    // Three bytes cannot be the eight feature bytes: the default block, valid byte from the file.
    EXPECT_EQ(std::vector<BYTE>({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}), got.entries[0].record);
    EXPECT_TRUE(qmr::debuglog::Contains(L"funcflags is shorter than 8 bytes"));
    // A bad value in one section does not spoil the rest of the file: max_volume is read although
    // funcflags fell back to its default.
    EXPECT_EQ(35, unit().IntSetting("audio.max_volume"));
}

// A registration is identified by callback and context together on one object. The same callback
// with another context is a different pair, which is why unregistering it with &other finds
// nothing.
TEST_F(SimUnitTest, a_pair_registered_twice_is_called_once_and_unregistering_an_unknown_pair_is_harmless) {
    auto comm = attach(Server::Comm);
    Received got, other;
    EXPECT_EQ(S_OK, unit().RegisterCallBack(comm, &Received::CallBack, &got));
    EXPECT_EQ(S_FALSE, unit().RegisterCallBack(comm, &Received::CallBack, &got));
    EXPECT_EQ(S_FALSE, unit().UnregisterCallBack(comm, &Received::CallBack, &other));
    EXPECT_EQ(E_POINTER, unit().RegisterCallBack(comm, nullptr, &other));
    unit().RequestInfo(comm, WPARAM_COMM_SOURCE, 0);
    // The second registration returned S_FALSE and added nothing; had it been kept as well, two
    // reports would arrive here.
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(1, got.entries[0].lParam); // default source: radio

    EXPECT_EQ(S_OK, unit().UnregisterCallBack(comm, &Received::CallBack, &got));
    unit().RequestInfo(comm, WPARAM_COMM_SOURCE, 0);
    // The result of Inject says whether the report was acceptable, not whether anyone received it:
    // it is true here although no callback is registered any more.
    EXPECT_TRUE(unit().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCE, 3)));
    EXPECT_EQ(1u, got.entries.size());
    EXPECT_TRUE(other.entries.empty());
}

TEST_F(SimUnitTest, a_request_is_answered_to_the_asking_object_only_and_a_change_to_every_object) {
    // Two objects on the same server and one on another separate the three cases: the asking
    // object, its sibling, and an object that must hear nothing of audio.
    auto page1 = attach(Server::Audio), page2 = attach(Server::Audio), comm = attach(Server::Comm);
    Received got1, got2, gotComm;
    unit().RegisterCallBack(page1, &Received::CallBack, &got1);
    unit().RegisterCallBack(page2, &Received::CallBack, &got2);
    unit().RegisterCallBack(comm, &Received::CallBack, &gotComm);

    unit().RequestInfo(page1, 6, 0);
    EXPECT_EQ(1u, got1.Count(WM_AUDIO_INFO, 6));
    EXPECT_TRUE(got2.entries.empty());

    got1.entries.clear();
    // Item 6 is set to 11 through page2. The change also reaches page1, which did not ask, and
    // page2 itself, so a page can take its display from the report alone.
    EXPECT_EQ(S_OK, unit().Send(page2, L"SetAudioValue", 6, 0, 11));
    for (Received* r : {&got1, &got2}) {
        ASSERT_EQ(1u, r->entries.size());
        EXPECT_EQ(WM_AUDIO_INFO, r->entries[0].message);
        EXPECT_EQ(6u, r->entries[0].wParam);
        EXPECT_EQ(11, r->entries[0].lParam);
    }
    EXPECT_TRUE(gotComm.entries.empty());
}

TEST_F(SimUnitTest, a_value_a_page_sets_is_kept_in_unit_ini_across_a_restart) {
    // The raised maximum makes the two sends tell different things: 19 is above the default
    // maximum of 14 but within 20, so it is stored as sent, while 99 is cut to 20.
    m_device.writeFile("../unit.ini", "; kept by hand\n[audio]\nmax_tone=20\n");
    unit().Restart();
    auto audio = attach(Server::Audio);
    unit().Send(audio, L"SetAudioValue", 7, 0, 19);
    unit().Send(audio, L"SetAudioValue", 8, 0, 99); // above the maximum: kept at 20

    unit().Restart();
    EXPECT_EQ(19, unit().IntSetting("audio.item7"));
    EXPECT_EQ(20, unit().IntSetting("audio.item8"));
    // The unit has rewritten the file by now. A comment line and a key that no page touched must
    // still be in it, so saving has to merge values into the existing text, not write a new file.
    std::ifstream in(m_device.root() / "unit.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("; kept by hand"));
    EXPECT_NE(std::string::npos, text.find("max_tone=20"));
}

// Covers the four ways in that take a code. RequestInfo, Key and Send answer an unknown one with
// E_INVALIDARG, GetSetting with FALSE.
TEST_F(SimUnitTest, codes_no_table_knows_are_refused_with_a_debug_line_and_nothing_else) {
    auto audio = attach(Server::Audio), setting = attach(Server::Setting);
    Received got;
    unit().RegisterCallBack(audio, &Received::CallBack, &got);
    unit().RegisterCallBack(setting, &Received::CallBack, &got);
    // Any starting value would do: it shows that a refused GetSetting leaves the caller's buffer
    // as it was.
    int before = 7;
    EXPECT_EQ(E_INVALIDARG, unit().RequestInfo(audio, 300, 0));
    EXPECT_EQ(E_INVALIDARG, unit().Key(audio, KeyAction::Down, 77));
    EXPECT_EQ(E_INVALIDARG, unit().Send(setting, L"SendSetting", 999, 1, 2));
    EXPECT_FALSE(unit().GetSetting(setting, 999, &before, sizeof before));
    EXPECT_EQ(7, before);
    EXPECT_TRUE(got.entries.empty());
    // Counted instead of searched for, so that a refusal logged twice fails as well.
    EXPECT_EQ(1u, qmr::debuglog::Count(L"audio RequestInfo 300: unknown code"));
    EXPECT_EQ(1u, qmr::debuglog::Count(L"audio KeyDown 77: unknown key code"));
    EXPECT_EQ(1u, qmr::debuglog::Count(L"setting SendSetting 999: unknown kind"));
    EXPECT_EQ(1u, qmr::debuglog::Count(L"setting GetSetting 999: unknown kind"));
}

// The record of kind 7 is two 32-bit words, 8 bytes. With 7 bytes the call fails and writes
// nothing, not even the first word. With 12 it succeeds and leaves the third word alone.
TEST_F(SimUnitTest, get_setting_never_writes_more_than_the_byte_count_given) {
    auto setting = attach(Server::Setting);
    struct Case {
        UINT byteCount;
        BOOL result;
        int32_t words[3]; // what the 12-byte buffer holds afterwards
    };
    const Case cases[] = {
        {7, FALSE, {int32_t(0xdeadbeef), int32_t(0xdeadbeef), int32_t(0xdeadbeef)}},
        {8, TRUE, {0, 0, int32_t(0xdeadbeef)}},
        {12, TRUE, {0, 0, int32_t(0xdeadbeef)}},
    };
    for (const Case& c : cases) {
        // Filled with a pattern that differs from the expected zeros, so written and untouched
        // words can be told apart.
        int32_t buffer[3] = {int32_t(0xdeadbeef), int32_t(0xdeadbeef), int32_t(0xdeadbeef)};
        EXPECT_EQ(c.result, unit().GetSetting(setting, 7, buffer, c.byteCount)) << c.byteCount;
        EXPECT_EQ(0, std::memcmp(c.words, buffer, sizeof buffer)) << c.byteCount;
    }
    EXPECT_FALSE(unit().GetSetting(setting, 7, nullptr, 8));
}

// One pair of numbers travels under three codes: sent as kind 5, reported back as code 10 and read
// by GetSetting as kind 7. A change to one of these mappings has to keep the other two in step.
TEST_F(SimUnitTest, a_sent_setting_is_logged_with_its_record_reported_back_and_read_by_get_setting) {
    auto setting = attach(Server::Setting);
    Received got;
    got.records = {{10, 8}};
    unit().RegisterCallBack(setting, &Received::CallBack, &got);
    // Empties the call log so that the send below is the only entry and can be found at index 0.
    unit().ClearCalls();
    int32_t cell[2] = {3, 6};
    EXPECT_EQ(S_OK, unit().Send(setting, L"SendSetting", 5, 0, reinterpret_cast<LPARAM>(cell)));

    auto calls = unit().Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(Server::Setting, calls[0].server);
    EXPECT_EQ(L"SendSetting", calls[0].operation);
    // The last argument was an address, and the log holds 1 in its place, so the logged arguments
    // stay the same from run to run. The eight bytes it pointed to are kept separately in bytes.
    EXPECT_EQ(std::vector<int64_t>({5, 0, 1}), calls[0].args);
    EXPECT_EQ(std::vector<BYTE>(reinterpret_cast<BYTE*>(cell), reinterpret_cast<BYTE*>(cell) + 8),
              calls[0].bytes);

    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(WM_SETTING_INFO, got.entries[0].message);
    EXPECT_EQ(10u, got.entries[0].wParam);
    EXPECT_EQ(calls[0].bytes, got.entries[0].record);

    int32_t read[2] = {-1, -1};
    EXPECT_TRUE(unit().GetSetting(setting, 7, read, sizeof read));
    EXPECT_EQ(3, read[0]);
    EXPECT_EQ(6, read[1]);
    // Kind 5 needs a record, so a null address is refused with E_POINTER before it could be read.
    EXPECT_EQ(E_POINTER, unit().Send(setting, L"SendSetting", 5, 0, 0));

    unit().ClearCalls();
    EXPECT_TRUE(unit().Calls().empty());
}

TEST_F(SimUnitTest, a_set_answer_replaces_the_table_and_an_empty_one_answers_nothing) {
    auto comm = attach(Server::Comm);
    Received got;
    got.records = {{WPARAM_COMM_FUNCFLAGS, sizeof(stMcuFuncFlags)}};
    unit().RegisterCallBack(comm, &Received::CallBack, &got);
    // Only byte 2 has a bit set, unlike the default block of all 0xFF, so the checks below can
    // tell the set answer from the table's.
    stMcuFuncFlags flags{{0, 0, 0x80, 0, 0, 0, 0, 0}, 1};
    unit().SetAnswer(Server::Comm, WPARAM_COMM_FUNCFLAGS, {Report::RecordOf(WM_COMM_INFO, 160, flags)});
    unit().RequestInfo(comm, WPARAM_COMM_FUNCFLAGS, 0);
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(0x80, got.entries[0].record[2]);
    EXPECT_EQ(0, got.entries[0].record[3]);

    // An empty list is an answer too: the request succeeds and no report follows. That differs
    // from having no answer set, where the table's own block comes back.
    unit().SetAnswer(Server::Comm, WPARAM_COMM_FUNCFLAGS, {});
    EXPECT_EQ(S_OK, unit().RequestInfo(comm, WPARAM_COMM_FUNCFLAGS, 0));
    EXPECT_EQ(1u, got.entries.size());

    unit().ClearAnswers();
    unit().RequestInfo(comm, WPARAM_COMM_FUNCFLAGS, 0);
    EXPECT_EQ(2u, got.entries.size());

    // A record too short for its message is left out, and the caller hears of it.
    EXPECT_TRUE(
        unit().SetAnswer(Server::Comm, WPARAM_COMM_FUNCFLAGS, {Report::RecordOf(WM_COMM_INFO, 160, flags)}));
    // The refused record is one byte where nine are needed. The call still replaces the good
    // answer set just before, leaving an empty one, so the request below brings no report and the
    // count stays at 2.
    EXPECT_FALSE(
        unit().SetAnswer(Server::Comm, WPARAM_COMM_FUNCFLAGS, {Report::Record(WM_COMM_INFO, 160, {1})}));
    unit().RequestInfo(comm, WPARAM_COMM_FUNCFLAGS, 0);
    EXPECT_EQ(2u, got.entries.size());
}

TEST_F(SimUnitTest, a_set_get_setting_record_is_handed_back_byte_for_byte_within_the_byte_count) {
    auto setting = attach(Server::Setting);
    // Five bytes stand in for a record that is normally eight, so the length of a set record is
    // not held to the table's size. From here on the byte count is compared with 5: 4 is too few,
    // 5 and 8 are enough.
    ASSERT_TRUE(unit().SetGetSettingAnswer(Server::Setting, 7, {1, 2, 3, 4, 5}));
    struct Case {
        UINT byteCount;
        BOOL result;
        BYTE bytes[8]; // what the buffer holds afterwards
    };
    const Case cases[] = {
        {4, FALSE, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {5, TRUE, {1, 2, 3, 4, 5, 0xAA, 0xAA, 0xAA}},
        {8, TRUE, {1, 2, 3, 4, 5, 0xAA, 0xAA, 0xAA}},
    };
    for (const Case& c : cases) {
        BYTE buffer[8];
        // Filled with 0xAA so that a byte written past the fifth one would show in the comparison.
        std::memset(buffer, 0xAA, sizeof buffer);
        EXPECT_EQ(c.result, unit().GetSetting(setting, 7, buffer, c.byteCount)) << c.byteCount;
        EXPECT_EQ(0, std::memcmp(c.bytes, buffer, sizeof buffer)) << c.byteCount;
    }
    // A kind no table knows can be answered too; other servers keep their records.
    ASSERT_TRUE(unit().SetGetSettingAnswer(Server::Setting, 999, {9}));
    BYTE one = 0;
    EXPECT_TRUE(unit().GetSetting(setting, 999, &one, 1));
    EXPECT_EQ(9, one);
    // The kind is asked of another server to show that a set record belongs to its server and
    // kind, not to the kind alone.
    auto factory = attach(Server::FSetting);
    int32_t count = -1;
    EXPECT_TRUE(unit().GetSetting(factory, FSET_GET_COUNT, &count, sizeof count));
    EXPECT_NE(-1, count);

    // The RequestInfo code of the same number is still the table's (the video mode, one int32).
    Received got;
    // The collector has no sizes set here, so it keeps the code and does not look into the record;
    // only the code matters for this check.
    unit().RegisterCallBack(setting, &Received::CallBack, &got);
    EXPECT_EQ(S_OK, unit().RequestInfo(setting, 7, 0));
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(7u, got.entries[0].wParam);

    // An empty record refuses the kind; ClearAnswers brings the unit's record back.
    ASSERT_TRUE(unit().SetGetSettingAnswer(Server::Setting, 7, {}));
    // Starts at -1 because the unit's own record begins with 0: the refused read must leave -1,
    // and the read after ClearAnswers must give 0.
    int32_t cell[2] = {-1, -1};
    EXPECT_FALSE(unit().GetSetting(setting, 7, cell, sizeof cell));
    EXPECT_EQ(-1, cell[0]);
    EXPECT_EQ(1u, qmr::debuglog::Count(L"setting GetSetting 7: refused by the answer set"));
    unit().ClearAnswers();
    EXPECT_TRUE(unit().GetSetting(setting, 7, cell, sizeof cell));
    EXPECT_EQ(0, cell[0]);
    // Kind 999 was known only through the set record, so clearing the answers makes it unknown
    // again.
    EXPECT_FALSE(unit().GetSetting(setting, 999, &one, 1));
}

TEST_F(SimUnitTest, a_get_setting_record_that_is_an_address_cannot_be_replaced) {
    auto factory = attach(Server::FSetting);
    // Eight bytes of 0x41 have the size of a 64-bit pointer, but a page would follow them as the
    // address of the item list. The kind is therefore refused whatever the length.
    EXPECT_FALSE(unit().SetGetSettingAnswer(Server::FSetting, FSET_GET_ITEMS, std::vector<BYTE>(8, 0x41)));
    EXPECT_EQ(1u, qmr::debuglog::Count(L"its record is an address"));
    const FSetItemVector* items = nullptr;
    // The unit writes a pointer into the caller's variable, so the byte count is the size of the
    // pointer and not of the list.
    ASSERT_TRUE(unit().GetSetting(factory, FSET_GET_ITEMS, &items, sizeof items));
    EXPECT_NE(nullptr, items);
}

// The record needs 56 bytes, so 55 is the largest size that must fail. The refusal also has to
// stop the delivery, which the empty list shows.
TEST_F(SimUnitTest, an_injected_record_shorter_than_its_message_needs_is_refused) {
    auto audio = attach(Server::Audio);
    Received got;
    got.records = {{WPARAM_AUDIO_ATBU, sizeof(STAUDIOATBU)}};
    unit().RegisterCallBack(audio, &Received::CallBack, &got);
    EXPECT_FALSE(unit().Inject(Server::Audio,
                               Report::Record(WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, std::vector<BYTE>(55))));
    EXPECT_TRUE(qmr::debuglog::Contains(L"record of 55 bytes, 56 needed"));
    EXPECT_TRUE(got.entries.empty());

    STAUDIOATBU record{};
    record.bModeZuoyi = 1;
    EXPECT_TRUE(unit().Inject(Server::Audio, Report::RecordOf(WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, record)));
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(0, std::memcmp(&record, got.entries[0].record.data(), sizeof record));
    // Any message may be injected, record or not: a null record pointer for the menu's test.
    EXPECT_TRUE(unit().Inject(Server::Audio, Report::Value(WM_COMM_INFO, 160, 0)));
    // The report was sent through the audio server with a message of the common one: the shape
    // goes by message and code, and the objects reached go by the server. Value 0 passes for a
    // record code because it means a null address.
    EXPECT_EQ(2u, got.entries.size());
    // A number or text where a record belongs would be read as its address.
    EXPECT_FALSE(unit().Inject(Server::Audio, Report::Value(WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, 2)));
    EXPECT_FALSE(unit().Inject(Server::Audio, Report::Text(WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, L"x")));
    EXPECT_TRUE(qmr::debuglog::Contains(L"refused: it carries a record, not a value or text"));
    EXPECT_EQ(2u, got.entries.size());
}

TEST_F(SimUnitTest, a_callback_unregistered_during_a_report_is_not_called) {
    auto a = attach(Server::Comm), b = attach(Server::Comm);
    Received first, second;
    // Runs while the first callback is handling the report and removes the second one, whose turn
    // has not come yet. The unit has to look at the registration again just before each call.
    first.during = [&] { unit().UnregisterCallBack(b, &Received::CallBack, &second); };
    // The order matters: the first callback has to be reached before the second for the removal to
    // come in time.
    unit().RegisterCallBack(a, &Received::CallBack, &first);
    unit().RegisterCallBack(b, &Received::CallBack, &second);
    unit().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SKINCOLOR, 3));
    EXPECT_EQ(1u, first.entries.size());
    EXPECT_TRUE(second.entries.empty());
    EXPECT_TRUE(qmr::debuglog::Contains(L"callback unregistered during a report"));
}

// The unit must not hold a lock or an iterator across a callback that a nested request would block
// on or invalidate. The nested answer arrives before the outer request returns.
TEST_F(SimUnitTest, a_callback_may_call_the_unit_again_inside_a_report) {
    auto comm = attach(Server::Comm);
    Received got;
    got.during = [&] {
        // Asks only for the first report. Without this condition the answer to the nested request
        // would ask again, and the recursion would not end.
        if (got.entries.size() == 1)
            unit().RequestInfo(comm, WPARAM_COMM_SKINCOLOR, 0);
    };
    unit().RegisterCallBack(comm, &Received::CallBack, &got);
    unit().RequestInfo(comm, WPARAM_COMM_SOURCE, 0);
    ASSERT_EQ(2u, got.entries.size());
    EXPECT_EQ(WPARAM_COMM_SKINCOLOR, got.entries[1].wParam);
}

TEST_F(SimUnitTest, the_key_up_of_a_menu_key_reaches_the_subscriber_with_its_sub_page) {
    auto comm = attach(Server::Comm);
    std::vector<std::pair<UINT, UINT>> seen;
    // The subscriber writes to a local vector by reference, so it has to be removed by its token
    // before that vector is gone.
    int token = unit().SubscribeMenuKeys([&](UINT key, UINT subPage) { seen.push_back({key, subPage}); });
    // Pressing and holding must not reach the subscriber; otherwise one tap on a menu key would
    // open its page more than once.
    unit().Key(comm, KeyAction::Down, 66);
    unit().Key(comm, KeyAction::Hold, 66);
    EXPECT_TRUE(seen.empty());
    const std::pair<UINT, UINT> table[] = {{66, 15},  {69, 1},   {70, 3},  {72, 5},
                                           {110, 18}, {116, 20}, {172, 17}};
    for (auto [key, subPage] : table)
        unit().Key(comm, KeyAction::Up, key);
    using Seen = std::vector<std::pair<UINT, UINT>>;
    // Compares the whole sequence, so the order and the sub-page of each key count, as does a key
    // that is reported twice.
    EXPECT_EQ(Seen(std::begin(table), std::end(table)), seen);
    unit().UnsubscribeMenuKeys(token);
    unit().Key(comm, KeyAction::Up, 66);
    // Still seven: the release of key 66 after the token was given back adds nothing.
    EXPECT_EQ(7u, seen.size());
}

// Each row sets an item, sends one key and names the value afterwards. Down and Hold both step, Up
// does not.
TEST_F(SimUnitTest, audio_keys_step_their_items_within_range_and_report_each_step) {
    auto audio = attach(Server::Audio);
    Received got;
    unit().RegisterCallBack(audio, &Received::CallBack, &got);
    struct Case {
        const char* item;
        int64_t start;
        UINT key;
        KeyAction action;
        int64_t after;
    };
    // Item 0 stops at its ends: 14 stays 14 and 0 stays 0. Item 5 goes round instead: key 12 takes
    // it from 5 to 0 and key 13 from 0 to 5. Items 13 and 14 stay at 4 and 40 when stepped at
    // their upper end.
    const Case cases[] = {
        {"audio.item0", 7, 1, KeyAction::Down, 8},   {"audio.item0", 7, 2, KeyAction::Hold, 6},
        {"audio.item0", 14, 1, KeyAction::Down, 14}, {"audio.item0", 0, 2, KeyAction::Down, 0},
        {"audio.item0", 7, 1, KeyAction::Up, 7},     {"audio.item6", 3, 15, KeyAction::Down, 4},
        {"audio.item11", 3, 26, KeyAction::Down, 2}, {"audio.item14", 40, 31, KeyAction::Down, 40},
        {"audio.item4", 0, 9, KeyAction::Down, 1},   {"audio.item5", 5, 12, KeyAction::Down, 0},
        {"audio.item5", 0, 13, KeyAction::Down, 5},  {"audio.item12", 0, 27, KeyAction::Down, 1},
        {"audio.item13", 4, 29, KeyAction::Down, 4},
    };
    for (const Case& c : cases) {
        unit().SetIntSetting(c.item, c.start);
        // Cleared after the start value is set, so that only reports caused by the key are
        // counted.
        got.entries.clear();
        unit().Key(audio, c.action, c.key);
        EXPECT_EQ(c.after, unit().IntSetting(c.item)) << c.item << " key " << c.key;
        // A step that changes nothing because the item is at its limit is still reported once;
        // only the release is silent.
        EXPECT_EQ(c.action == KeyAction::Up ? 0u : 1u, got.entries.size()) << c.item << " key " << c.key;
        if (!got.entries.empty()) {
            EXPECT_EQ(c.after, got.entries[0].lParam);
        }
    }
}

// One request fills the whole page. The order is fixed: the two records first, as they carry the
// maxima and toggles, then the items.
TEST_F(SimUnitTest, the_audio_page_request_brings_both_records_then_every_item) {
    auto audio = attach(Server::Audio);
    Received got;
    got.records = {{WPARAM_AUDIO_ATBU, sizeof(STAUDIOATBU)}, {WPARAM_AUDIO_ATBUEX, sizeof(STAUDIOATBUEX)}};
    unit().RegisterCallBack(audio, &Received::CallBack, &got);
    unit().RequestInfo(audio, AUDIO_REQUEST_ALL, 0);
    // Two records and 18 items, numbered 0 to 17, make 20 reports.
    ASSERT_EQ(20u, got.entries.size());
    EXPECT_EQ(WPARAM_AUDIO_ATBU, got.entries[0].wParam);
    EXPECT_EQ(WPARAM_AUDIO_ATBUEX, got.entries[1].wParam);
    for (UINT n = 0; n < 18; ++n)
        EXPECT_EQ(n, got.entries[2 + n].wParam);

    EXPECT_EQ(1u, got.entries[1].record[0]); // extra toggle present
    got.entries.clear();
    unit().RequestInfo(audio, WPARAM_AUDIO_ATBU, 0);
    ASSERT_EQ(1u, got.entries.size());
    STAUDIOATBU r;
    // Copied into a real structure because the byte vector is raw storage. The maxima are packed
    // one to a byte from the low end: 14, 14 and 40 make 0x280E0E in the low 24 bits.
    std::memcpy(&r, got.entries[0].record.data(), sizeof r);
    EXPECT_EQ(14u, r.dwMaxima & 0xFF);         // items 6-11
    EXPECT_EQ(14u, (r.dwMaxima >> 8) & 0xFF);  // items 0-2
    EXPECT_EQ(40u, (r.dwMaxima >> 16) & 0xFF); // volume
    EXPECT_EQ(4u, r.dwSeat & 0xFF);
    EXPECT_EQ(1u, r.bFun0);
    EXPECT_EQ(1u, r.bFun17);
    EXPECT_EQ(0u, r.bModeZuoyi);
}

// The seconds are worked out from the clock at each pump and reported only when they have changed,
// so the host may pump as often as it likes.
TEST_F(SimUnitTest, a_running_call_reports_its_seconds_when_the_host_pumps) {
    uint64_t now = 1000;
    unit().SetClock([&] { return now; });
    auto bt = attach(Server::Bluetooth);
    Received got;
    got.textReports = true;
    unit().RegisterCallBack(bt, &Received::CallBack, &got);
    unit().StartCall(L"Anna", L"5551234");
    unit().RequestInfo(bt, WPARAM_BT_CALLNAME, 0);
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(L"Anna", got.entries[0].text);
    // From here on lParam is a number of seconds. With the text mode still on, the collector would
    // take the value 2 for an address.
    got.textReports = false;
    got.entries.clear();

    unit().Pump(); // second 0
    now += 2500;
    unit().Pump(); // second 2
    unit().Pump(); // still second 2: nothing new
    // Two reports from three pumps. The clock has gone from 1000 to 3500, which is 2500 ms or 2
    // whole seconds, and the third pump found the same second.
    ASSERT_EQ(2u, got.entries.size());
    EXPECT_EQ(WPARAM_BT_CALLTIME, got.entries[1].wParam);
    EXPECT_EQ(2, got.entries[1].lParam);

    // Once the call has ended its time stops, so moving the clock by another five seconds brings
    // no report.
    unit().EndCall();
    now += 5000;
    unit().Pump();
    EXPECT_EQ(2u, got.entries.size());
}

TEST_F(SimUnitTest, queued_reports_wait_for_the_pump) {
    auto comm = attach(Server::Comm);
    Received got;
    unit().RegisterCallBack(comm, &Received::CallBack, &got);
    EXPECT_TRUE(unit().Queue(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCE, 5)));
    EXPECT_TRUE(got.entries.empty());
    unit().Pump();
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(5, got.entries[0].lParam);
    // A second pump shows that the report was taken off the queue when it was delivered.
    unit().Pump();
    EXPECT_EQ(1u, got.entries.size());
}

// Checks the shipped file and the built-in defaults against each other in both directions, so a
// key added, renamed or given a new default on one side has to be changed on the other too.
TEST_F(SimUnitTest, the_default_device_unit_ini_names_only_keys_the_unit_knows_with_their_defaults) {
    std::ifstream in(QMR_SOURCE_DIR "/device/unit.ini");
    ASSERT_TRUE(in.good());
    std::string line, section;
    size_t keys = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Takes the name between the brackets: for "[comm]" the closing one is at position 5,
            // so four characters from position 1 are kept. The section is then put before each key
            // with a dot, which is the form the defaults use.
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        size_t eq = line.find('=');
        ASSERT_NE(std::string::npos, eq) << line;
        std::string key = section + "." + line.substr(0, eq);
        auto it = UnitDefaults().find(key);
        ASSERT_NE(UnitDefaults().end(), it) << key;
        // Compared as text, so spaces around the equals sign or another spelling of the same
        // number count as a difference.
        EXPECT_EQ(it->second, line.substr(eq + 1)) << key;
        ++keys;
    }
    // Every default is in the file, except the 32 factory items, which its comment describes.
    size_t items = 0;
    // rfind from position 0 is a test for the prefix. The item count is excluded because it is an
    // ordinary key that the file does name.
    for (const auto& [key, value] : UnitDefaults())
        items += key.rfind("factory.", 0) == 0 && key != "factory.count";
    // 32 items with three keys each make 96.
    EXPECT_EQ(96u, items);
    // Each key read was found among the defaults, so equal counts mean that none is left out,
    // provided the file names no key twice.
    EXPECT_EQ(UnitDefaults().size() - items, keys);
}

// The kinds 1 to 3 move the level in the word of the same number. The report carries all three, so
// a page can redraw every slider from one record.
TEST_F(SimUnitTest, a_video_slider_move_is_clamped_kept_and_reported_with_all_three_levels) {
    auto setting = attach(Server::Setting);
    Received got;
    got.records = {{2, 16}, {7, 4}};
    unit().RegisterCallBack(setting, &Received::CallBack, &got);
    struct Case {
        UINT kind;
        LPARAM value;
        std::vector<int32_t> levels; // words 1-3 of the report
    };
    // The rows build on each other: 80 from the first row is still there in the later ones. The
    // values -5 and 130 are cut to the ends of the range, 0 and 100.
    const Case cases[] = {
        {2, 80, {50, 80, 50}},
        {1, -5, {0, 80, 50}},
        {3, 130, {0, 80, 100}},
    };
    for (const Case& c : cases) {
        got.entries.clear();
        EXPECT_EQ(S_OK, unit().Send(setting, L"SendSetting", c.kind, 0, c.value));
        ASSERT_EQ(1u, got.entries.size());
        EXPECT_EQ(2u, got.entries[0].wParam);
        int32_t words[4];
        std::memcpy(words, got.entries[0].record.data(), sizeof words);
        EXPECT_EQ(c.levels, std::vector<int32_t>(words + 1, words + 4)) << c.kind;
    }
    got.entries.clear();
    // A restart reloads the saved values but keeps attached objects and their callbacks, so the
    // requests below still reach the same collector.
    unit().Restart();
    unit().RequestInfo(setting, 7, 0);
    unit().RequestInfo(setting, 2, 0);
    ASSERT_EQ(2u, got.entries.size());
    EXPECT_EQ((std::vector<BYTE>{1, 0, 0, 0}), got.entries[0].record); // mode 1, the first button's
    int32_t words[4];
    std::memcpy(words, got.entries[1].record.data(), sizeof words);
    EXPECT_EQ(100, words[3]);
}

TEST_F(SimUnitTest, system_switch_keys_flip_their_state_words_and_the_mask_comes_from_unit_ini) {
    m_device.writeFile("../unit.ini", "[system]\nmask15=1\n");
    unit().Restart();
    auto setting = attach(Server::Setting);
    Received got;
    got.records = {{1, 40}, {32, 68}};
    unit().RegisterCallBack(setting, &Received::CallBack, &got);
    // Pairs of key code and the index of the state word it flips. The two do not run in parallel,
    // so a new switch needs its own row.
    const std::pair<UINT, int> switches[] = {{2, 1}, {1, 0}, {5, 3}, {3, 2}, {4, 4}, {49, 9}};
    for (auto [key, word] : switches) {
        got.entries.clear();
        unit().Key(setting, KeyAction::Down, key);
        EXPECT_TRUE(got.entries.empty()) << key;
        // The press was silent; the release flips the word and brings one report of all ten words.
        // They start at 0, so one flip gives 1.
        unit().Key(setting, KeyAction::Up, key);
        ASSERT_EQ(1u, got.entries.size()) << key;
        int32_t words[10];
        std::memcpy(words, got.entries[0].record.data(), sizeof words);
        EXPECT_EQ(1, words[word]) << key;
    }
    int32_t block[17];
    // Filled with a pattern that is neither 0 nor 1, so the values checked below must have been
    // written by the unit.
    std::memset(block, 0xEE, sizeof block);
    EXPECT_TRUE(unit().GetSetting(setting, 0, block, sizeof block));
    EXPECT_EQ(1, block[9]);
    EXPECT_EQ(0, block[5]);

    got.entries.clear();
    unit().RequestInfo(setting, 32, 0);
    ASSERT_EQ(1u, got.entries.size());
    int32_t mask[17];
    std::memcpy(mask, got.entries[0].record.data(), sizeof mask);
    EXPECT_EQ(1, mask[0]);
    EXPECT_EQ(0, mask[10]);
    EXPECT_EQ(1, mask[15]); // from unit.ini
    EXPECT_EQ(0, mask[16]);
}

// The colour goes out as two reports in a fixed order, code 192 and then 250, to the sender as
// well as to the other object of the server.
TEST_F(SimUnitTest,
       a_skin_colour_command_is_kept_and_reported_as_hue_and_skin_change_to_every_common_parser) {
    auto system = attach(Server::Comm), tip = attach(Server::Comm);
    Received gotSystem, gotTip;
    unit().RegisterCallBack(system, &Received::CallBack, &gotSystem);
    unit().RegisterCallBack(tip, &Received::CallBack, &gotTip);
    EXPECT_EQ(S_OK, unit().Send(system, L"SendCommand", 16, 280, 280));
    for (Received* r : {&gotSystem, &gotTip}) {
        ASSERT_EQ(2u, r->entries.size());
        EXPECT_EQ(192u, r->entries[0].wParam);
        EXPECT_EQ(280, r->entries[0].lParam);
        EXPECT_EQ(250u, r->entries[1].wParam);
    }
    unit().Send(system, L"SendCommand", 16, 400, 400);
    // 400 is above the range and is cut to 360. The last report is the one with code 250, so the
    // colour travels in both.
    EXPECT_EQ(360, gotTip.entries.back().lParam);
    unit().Restart();
    gotTip.entries.clear();
    unit().RequestInfo(tip, 192, 0);
    ASSERT_EQ(1u, gotTip.entries.size());
    EXPECT_EQ(360, gotTip.entries[0].lParam);
}

TEST_F(SimUnitTest, date_and_time_option_keys_flip_their_option_for_its_report_and_get_kinds) {
    auto setting = attach(Server::Setting);
    Received got;
    got.records = {{8, 4}, {9, 4}, {11, 4}};
    unit().RegisterCallBack(setting, &Received::CallBack, &got);
    struct Case {
        UINT key;
        UINT report;
        UINT get; // 0: none
        int32_t after;
    };
    // Each row starts from the default and flips once: the option of key 15 is on at first and
    // goes to 0, the others go from 0 to 1. The report code and the kind for GetSetting differ and
    // are listed separately.
    const Case cases[] = {{15, 11, 9, 0}, {14, 8, 4, 1}, {13, 9, 3, 1}, {74, 15, 0, 1}};
    for (const Case& c : cases) {
        got.entries.clear();
        unit().Key(setting, KeyAction::Up, c.key);
        ASSERT_EQ(1u, got.entries.size()) << c.key;
        EXPECT_EQ(c.report, got.entries[0].wParam);
        // Report 15 carries its option directly in lParam; the other three carry a four-byte
        // record, which is copied out below.
        int32_t reported = c.report == 15 ? int32_t(got.entries[0].lParam) : -1;
        if (c.report != 15)
            std::memcpy(&reported, got.entries[0].record.data(), sizeof reported);
        EXPECT_EQ(c.after, reported) << c.key;
        if (c.get) {
            int32_t value = -1;
            EXPECT_TRUE(unit().GetSetting(setting, c.get, &value, sizeof value));
            EXPECT_EQ(c.after, value) << c.key;
        }
    }
    // Key 15 switched this option off, and the value has to survive the restart instead of going
    // back to its default.
    unit().Restart();
    EXPECT_EQ(0, unit().IntSetting("time.hour24"));
}

// The unit's clock on a fixed platform time: what the page sets, the zone it sends, what it refuses.
TEST_F(SimUnitTest, the_units_clock_runs_on_from_the_time_the_page_set_and_moves_with_its_zone) {
    // The test changes the platform's time, so the present one is saved here and put back at the
    // end.
    SYSTEMTIME real = {};
    GetSystemTime(&real);
    // The third field is the day of the week, so this is 4 January 2027, 05:04:20 UTC. With eight
    // hours added the clock shows 13:04.
    const SYSTEMTIME utc = {2027, 1, 1, 4, 5, 4, 20, 0};
    ASSERT_TRUE(SetSystemTime(&utc));
    auto setting = attach(Server::Setting), comm = attach(Server::Comm);
    Received got;
    got.records = {{WPARAM_COMM_DATETIME, 5 * sizeof(int32_t)}};
    unit().RegisterCallBack(comm, &Received::CallBack, &got);
    // Asks for the clock and returns year, month, day, hour and minute. Anything but exactly one
    // report gives five times -1, which no expected time equals.
    auto shown = [&] {
        got.entries.clear();
        unit().RequestInfo(comm, WPARAM_COMM_DATETIME, 0);
        std::vector<int32_t> t(5, -1);
        if (got.entries.size() == 1)
            std::memcpy(t.data(), got.entries[0].record.data(), 5 * sizeof(int32_t));
        return t;
    };
    // The array is a copy that lives only for this call, so the unit has to take the values before
    // Send returns. The year goes in with two digits: 27 means 2027.
    auto send = [&](std::array<int32_t, 6> t) {
        return unit().Send(setting, L"SendSetting", 4, 0, reinterpret_cast<LPARAM>(t.data()));
    };
    auto seconds = [&] { return unit().UtcTime().wSecond; };
    EXPECT_EQ((std::vector<int32_t>{2027, 1, 4, 13, 4}), shown()); // a new unit: (GMT+08:00)

    // The minute the clock shows already: its seconds run on. Another time: set at second 0.
    EXPECT_EQ(S_OK, send({27, 1, 4, 13, 4, -1}));
    // Still the 20 seconds of the fixed platform time: sending the minute already shown must not
    // set the clock back to second 0.
    EXPECT_EQ(20, seconds());
    EXPECT_EQ(S_OK, send({26, 12, 27, 9, 50, -1}));
    EXPECT_EQ((std::vector<int32_t>{2026, 12, 27, 9, 50}), shown());
    EXPECT_EQ(0, seconds());
    // A zone moves the local time by the zones' difference; the UTC time stays.
    EXPECT_EQ(S_OK, unit().Send(setting, L"SendSetting", 6, 22, 22)); // (GMT+05:45)
    // 09:50 at eight hours ahead is 01:50 UTC, and 5:45 added to that gives 07:35.
    EXPECT_EQ((std::vector<int32_t>{2026, 12, 27, 7, 35}), shown());
    EXPECT_EQ(S_OK, unit().Send(setting, L"SendSetting", 6, 33, 33)); // no such zone: kept
    // A day past the month's end is the month's last day; a time that cannot be leaves the clock.
    EXPECT_EQ(S_OK, send({27, 4, 31, 8, 0, -1}));
    EXPECT_EQ((std::vector<int32_t>{2027, 4, 30, 8, 0}), shown());
    // One value out of range in each row: month 13, day 0, hour 24, minute 60, everything unset,
    // and a year so large that adding 2000 would overflow. Send still answers S_OK; the refusal
    // shows in the debug line and in the clock that has not moved.
    for (std::array<int32_t, 6> bad : {std::array<int32_t, 6>{27, 13, 1, 8, 0, -1},
                                       {27, 4, 0, 8, 0, -1},
                                       {27, 4, 1, 24, 0, -1},
                                       {27, 4, 1, 8, 60, -1},
                                       {-1, -1, -1, -1, -1, -1},
                                       {INT32_MAX, 4, 1, 8, 0, -1}})
        EXPECT_EQ(S_OK, send(bad));
    EXPECT_EQ((std::vector<int32_t>{2027, 4, 30, 8, 0}), shown());
    EXPECT_TRUE(qmr::debuglog::Contains(L"SendSetting 4: no such date or time"));
    EXPECT_TRUE(qmr::debuglog::Contains(L"SendSetting 6: no such zone"));

    // Kept in unit.ini: a new process finds the clock and the zone.
    unit().Restart();
    EXPECT_EQ(22, unit().IntSetting("time.zone"));
    EXPECT_EQ((std::vector<int32_t>{2027, 4, 30, 8, 0}), shown());
    // The shell's zone, by its offset; an offset the page has no zone for is refused.
    EXPECT_TRUE(unit().SetZone(540));
    // The offset is in minutes: 540 is nine hours, which is zone 27 in the page's list. The
    // refused 123 leaves that choice in place.
    EXPECT_EQ(27, unit().IntSetting("time.zone"));
    EXPECT_FALSE(unit().SetZone(123));
    EXPECT_EQ(27, unit().IntSetting("time.zone"));
    ASSERT_TRUE(SetSystemTime(&real));
}

// Each key flips or steps one field and the whole record is reported, so the second report still
// holds what the first key changed.
TEST_F(SimUnitTest, fxp_keys_flip_marks_and_step_the_mode_as_their_records_report) {
    auto setting = attach(Server::Setting);
    Received got;
    got.records = {{4, sizeof(stFXPBtnsStatus)}, {5, sizeof(stFXPModeInfo)}, {239, 1}};
    unit().RegisterCallBack(setting, &Received::CallBack, &got);
    unit().Key(setting, KeyAction::Up, 27);
    unit().Key(setting, KeyAction::Up, 45);
    ASSERT_EQ(2u, got.entries.size());
    // Taken from the second report: mark 3 comes from key 27 and nCheck from key 45, while mark 0
    // shows that the others stayed clear.
    stFXPBtnsStatus marks;
    std::memcpy(&marks, got.entries[1].record.data(), sizeof marks);
    EXPECT_EQ(1, marks.nMarks[3]);
    EXPECT_EQ(0, marks.nMarks[0]);
    EXPECT_EQ(1, marks.nCheck);

    std::vector<int32_t> modes;
    // Starting from mode 0 the keys give 1, 2 and 0, so a step past mode 2 goes back to the first.
    for (UINT key : {22u, 23u, 23u}) {
        got.entries.clear();
        unit().Key(setting, KeyAction::Up, key);
        ASSERT_EQ(1u, got.entries.size());
        stFXPModeInfo mode;
        std::memcpy(&mode, got.entries[0].record.data(), sizeof mode);
        modes.push_back(mode.nMode);
    }
    EXPECT_EQ(std::vector<int32_t>({1, 2, 0}), modes);

    stFXPModeInfo read;
    // Set to a value that is no mode, so the 0 checked below must come from the unit and not from
    // an uninitialised variable.
    read.nMode = 77;
    EXPECT_TRUE(unit().GetSetting(setting, 8, &read, sizeof read));
    EXPECT_EQ(0, read.nMode);
    got.entries.clear();
    unit().RequestInfo(setting, 239, 0);
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(std::vector<BYTE>({0}), got.entries[0].record);
}

TEST_F(SimUnitTest, the_shortcut_table_sent_by_address_is_kept_whole_and_reported_back) {
    auto comm = attach(Server::Comm);
    Received got;
    got.records = {{WPARAM_COMM_SHOTCUPKEYS, sizeof(stShotCupKeys)}};
    unit().RegisterCallBack(comm, &Received::CallBack, &got);
    unit().RequestInfo(comm, WPARAM_COMM_SHOTCUPKEYS, 0);
    ASSERT_EQ(1u, got.entries.size());
    // The default table: the count is the first byte and the key ids follow, so this is seven keys
    // of which the first is 15.
    EXPECT_EQ(7, got.entries[0].record[0]);
    EXPECT_EQ(15, got.entries[0].record[1]);

    stShotCupKeys table{3, {172, 66, 69}};
    unit().ClearCalls();
    got.entries.clear();
    // This command takes its address in wParam, unlike the settings, which take it in lParam. The
    // log again holds 1 in place of the address and the 31 bytes of the table beside it.
    EXPECT_EQ(S_OK,
              unit().Send(comm, L"SendCommand", COMM_CMD_SHOTCUPKEYS, reinterpret_cast<WPARAM>(&table), 0));
    auto calls = unit().Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(std::vector<int64_t>({13, 1, 0}), calls[0].args);
    EXPECT_EQ(sizeof table, calls[0].bytes.size());
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(0, std::memcmp(&table, got.entries[0].record.data(), sizeof table));

    // The table has room for 30 ids after its count byte, so a count of 40 would lead a reader
    // past its end. It is cut to 30, and the ids are kept.
    table.byCount = 40;
    unit().Send(comm, L"SendCommand", COMM_CMD_SHOTCUPKEYS, reinterpret_cast<WPARAM>(&table), 0);
    EXPECT_TRUE(qmr::debuglog::Contains(L"count above 30, kept as 30"));
    EXPECT_EQ(E_POINTER, unit().Send(comm, L"SendCommand", COMM_CMD_SHOTCUPKEYS, 0, 0));

    unit().Restart();
    got.entries.clear();
    unit().RequestInfo(comm, WPARAM_COMM_SHOTCUPKEYS, 0);
    ASSERT_EQ(1u, got.entries.size());
    // The corrected count is what was saved, so a table read back after a restart is within its
    // bounds too.
    EXPECT_EQ(30, got.entries[0].record[0]);
    EXPECT_EQ(172, got.entries[0].record[1]);
}

// The object that sends the index and one that only listens get the same single report, so a page
// changing the language also informs the page around it.
TEST_F(SimUnitTest, a_language_index_sent_to_the_unit_is_reported_to_every_common_parser) {
    auto language = attach(Server::Comm), container = attach(Server::Comm);
    Received gotLanguage, gotContainer;
    unit().RegisterCallBack(language, &Received::CallBack, &gotLanguage);
    unit().RegisterCallBack(container, &Received::CallBack, &gotContainer);
    unit().Send(language, L"SendCommand", COMM_CMD_LANGUAGE, 5, 5);
    for (Received* r : {&gotLanguage, &gotContainer}) {
        ASSERT_EQ(1u, r->entries.size());
        EXPECT_EQ(WPARAM_COMM_LANGUAGE, r->entries[0].wParam);
        EXPECT_EQ(5, r->entries[0].lParam);
    }
    unit().Restart();
    unit().RequestInfo(container, WPARAM_COMM_LANGUAGE, 0);
    // The request goes through the object that did not send the index, so the 5 comes from the
    // restored setting.
    EXPECT_EQ(5, gotContainer.entries.back().lParam);
}

TEST_F(SimUnitTest, the_version_texts_come_from_unit_ini_and_an_empty_one_is_answered_empty) {
    // A key with nothing after the equals sign is a value of its own: the version is answered as
    // an empty text. A key missing from the file, as the media version is here, gets its default.
    m_device.writeFile("../unit.ini", "[comm]\nmcu_version=M 7\nserial_no=SN-9\ntcon_version=\n");
    unit().Restart();
    auto comm = attach(Server::Comm);
    Received got;
    got.textReports = true;
    unit().RegisterCallBack(comm, &Received::CallBack, &got);
    const std::pair<UINT, std::wstring> cases[] = {
        {WPARAM_COMM_MCUVER, L"M 7"},
        {WPARAM_COMM_SERIALNO, L"SN-9"},
        {WPARAM_COMM_TCONVER, L""},
        {WPARAM_COMM_MEDIAVER, L"MEDIA 5.0.2"}, // the default
    };
    for (const auto& [code, text] : cases) {
        // Each code must bring exactly one report, even for the empty text, so a page can clear
        // what it showed before.
        got.entries.clear();
        EXPECT_EQ(S_OK, unit().RequestInfo(comm, code, 0)) << code;
        ASSERT_EQ(1u, got.entries.size()) << code;
        EXPECT_EQ(code, got.entries[0].wParam);
        EXPECT_EQ(text, got.entries[0].text) << code;
    }
}

// Tries each size twice, one byte short and exact, which pins the required size from both sides. A
// record type that grows or shrinks fails here until its row is changed.
TEST_F(SimUnitTest, every_record_report_refuses_an_injected_record_one_byte_short) {
    struct Case {
        Server server;
        UINT message;
        WPARAM code;
        size_t size;
    };
    // Most sizes are written as numbers, not as sizeof, so that a change in a structure's layout
    // is noticed. The others follow their type.
    const Case cases[] = {
        {Server::Comm, WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, 9},
        {Server::Comm, WM_COMM_INFO, WPARAM_COMM_SHOTCUPKEYS, 31},
        {Server::Comm, WM_COMM_INFO, WPARAM_COMM_STATUS, 16},
        {Server::Comm, WM_COMM_INFO, WPARAM_COMM_VOLUMERANGE, 4},
        {Server::Comm, WM_COMM_INFO, WPARAM_COMM_NAVIPATH, sizeof(stCommNaviPath)},
        {Server::Audio, WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, 56},
        {Server::Audio, WM_AUDIO_INFO, WPARAM_AUDIO_ATBUEX, 48},
        {Server::Setting, WM_SETTING_INFO, 1, 40},
        {Server::Setting, WM_SETTING_INFO, 2, 16},
        {Server::Setting, WM_SETTING_INFO, 4, 44},
        {Server::Setting, WM_SETTING_INFO, 5, 32},
        {Server::Setting, WM_SETTING_INFO, 14, 432},
        {Server::Setting, WM_SETTING_INFO, 32, 68},
        {Server::FSetting, WM_FSETTING_INFO, 1, 128},
        {Server::Radio, WM_RADIO_INFO, 3, 16},
        {Server::Dvd, WM_DVD_INFO, 2, 16},
        {Server::Cdc, WM_CDC_INFO, 13, 12},
        {Server::DvdVirt, WM_DVDVIRT_INFO, 5, 8},
        {Server::Ipod, WM_IPOD_INFO, 2, 4},
        {Server::SatRadio, WM_SATRADIO_INFO, 3, sizeof(stSatRadioStation)},
        {Server::Wifi, WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, sizeof(LISTWIFIITEMINFO)},
        {Server::Wifi, WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, sizeof(LISTWIFIITEMINFO)},
        {Server::Wifi, WM_WIFI_INFO, WPARAM_WIFI_DELLIST, sizeof(LISTWIFIITEMINFO)},
    };
    for (const Case& c : cases) {
        auto object = attach(c.server);
        Received got;
        unit().RegisterCallBack(object, &Received::CallBack, &got);
        EXPECT_FALSE(
            unit().Inject(c.server, Report::Record(c.message, c.code, std::vector<BYTE>(c.size - 1))))
            << c.message << "/" << c.code;
        EXPECT_TRUE(got.entries.empty());
        // The bytes are zero, so a pointer inside such a record is null and does not cause a
        // refusal; only the size decides.
        EXPECT_TRUE(unit().Inject(c.server, Report::Record(c.message, c.code, std::vector<BYTE>(c.size))))
            << c.message << "/" << c.code;
        EXPECT_EQ(1u, got.entries.size());
        // The collector ends with this pass of the loop, so its callback is removed before the
        // next one begins.
        unit().UnregisterCallBack(object, &Received::CallBack, &got);
    }
}

TEST_F(SimUnitTest, the_logo_enable_map_leaves_out_the_ids_unit_ini_disables) {
    m_device.writeFile("../unit.ini", "[logo]\ndisabled_count=2\ndisabled=03 05\n");
    unit().Restart();
    auto setting = attach(Server::Setting), comm = attach(Server::Comm);
    Received got;
    got.records = {{14, 432}};
    unit().RegisterCallBack(setting, &Received::CallBack, &got);
    unit().RequestInfo(setting, 14, 0);
    ASSERT_EQ(1u, got.entries.size());
    // 432 bytes are 108 words, one for each id, with 1 for enabled. Two disabled ids leave 106
    // ones.
    int32_t map[108];
    std::memcpy(map, got.entries[0].record.data(), sizeof map);
    EXPECT_EQ(0, map[3]);
    EXPECT_EQ(0, map[5]);
    EXPECT_EQ(106, std::count(std::begin(map), std::end(map), 1));

    EXPECT_EQ(S_OK, unit().Send(comm, L"SendCommand", 14, 7, 7));
    // The chosen id was sent through another server than the one that reports the map, and it has
    // to be found in the saved settings after the restart.
    unit().Restart();
    EXPECT_EQ(7, unit().IntSetting("logo.chosen"));
}

TEST_F(SimUnitTest, the_call_log_keeps_the_latest_calls_of_a_long_run) {
    auto comm = attach(Server::Comm);
    // One call more than the log's upper bound, so the oldest entries have to be dropped.
    for (int i = 0; i < 20001; ++i)
        unit().Key(comm, KeyAction::Down, KEYID_TOUCH);
    unit().RequestInfo(comm, WPARAM_COMM_SOURCE, 0);
    auto calls = unit().Calls();
    // The log may drop many old entries at once, so a range is checked instead of an exact number.
    // What has to hold is the bound, a long enough history, and the latest call at the end.
    EXPECT_LE(calls.size(), 20000u);
    EXPECT_GE(calls.size(), 10000u);
    EXPECT_EQ(L"RequestInfo", calls.back().operation);
}

// The GPS monitor report carries string objects: the unit builds them from its texts at each delivery
// (queued ones too), and nothing else may be sent as that report.
TEST_F(SimUnitTest, the_gps_monitor_report_is_a_record_of_strings_built_by_the_unit) {
    auto page = attach(Server::Setting);
    std::vector<std::wstring> seen;
    // Written without captures so that it converts to the plain function pointer the unit takes;
    // the vector comes in through the context. The texts are copied during the call, because the
    // string objects are built for each delivery.
    auto callBack = [](UINT msg, WPARAM w, LPARAM l, void* ctx) -> LRESULT {
        auto* out = static_cast<std::vector<std::wstring>*>(ctx);
        if (msg == WM_SETTING_INFO && w == kReportGpsMonitor && l != 0)
            for (const CQMRString& s : reinterpret_cast<const stGpsMonDatas*>(l)->strings)
                out->push_back(static_cast<LPCWSTR>(s));
        return 1;
    };
    ASSERT_EQ(S_OK, unit().RegisterCallBack(page, callBack, &seen));

    EXPECT_TRUE(unit().Inject(Server::Setting, Report::GpsMonitor({L"Fix: 3D", L"", L": 8", L": 1 N"})));
    // The record has six strings. Four texts were given, so the last two are empty, and the empty
    // second one keeps its place.
    const std::vector<std::wstring> expected = {L"Fix: 3D", L"", L": 8", L": 1 N", L"", L""};
    EXPECT_EQ(expected, seen);

    seen.clear();
    EXPECT_TRUE(unit().Queue(Server::Setting, Report::GpsMonitor({L"queued", L"", L": 5"})));
    unit().Pump();
    ASSERT_EQ(6u, seen.size());
    EXPECT_EQ(L"queued", seen[0]);
    EXPECT_EQ(L": 5", seen[2]);

    seen.clear();
    // The size is right, so this is refused for its kind alone: bytes of 0x41 would be taken for
    // string objects and their contents followed as addresses.
    EXPECT_FALSE(
        unit().Inject(Server::Setting, Report::Record(WM_SETTING_INFO, kReportGpsMonitor,
                                                      std::vector<BYTE>(sizeof(stGpsMonDatas), 0x41))));
    EXPECT_FALSE(unit().Inject(Server::Setting, Report::Text(WM_SETTING_INFO, kReportGpsMonitor, L"text")));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(qmr::debuglog::Contains(L"GPS monitor record is built by the unit"));
}

TEST_F(SimUnitTest, the_3g_state_is_answered_as_the_units_value_and_refused_as_a_record_or_text) {
    auto comm = attach(Server::Comm);
    Received got;
    unit().RegisterCallBack(comm, &Received::CallBack, &got);
    for (int64_t state : {1, 0}) {
        // The setting is changed directly, so the two reports counted below come only from the two
        // ways of asking.
        unit().SetIntSetting("comm.3g_state", state);
        got.entries.clear();
        // The state can also be asked for by a command: the kind is the message and wParam the
        // report code. It has to give the same report as the plain request, so two equal entries
        // are expected.
        EXPECT_EQ(S_OK, unit().Send(comm, L"SendCommand", WM_COMM_INFO, WPARAM_COMM_3GSTATE, 0));
        EXPECT_EQ(S_OK, unit().RequestInfo(comm, WPARAM_COMM_3GSTATE, 0));
        ASSERT_EQ(2u, got.entries.size());
        for (const Received::Entry& e : got.entries) {
            EXPECT_EQ(static_cast<UINT>(WM_COMM_INFO), e.message);
            EXPECT_EQ(static_cast<WPARAM>(WPARAM_COMM_3GSTATE), e.wParam);
            EXPECT_EQ(state, e.lParam);
        }
    }
    // Another code asked that way is not answered.
    got.entries.clear();
    // The command is accepted, but the code asked for has no answer this way, so S_OK does not
    // promise a report.
    EXPECT_EQ(S_OK, unit().Send(comm, L"SendCommand", WM_COMM_INFO, 999, 0));
    EXPECT_TRUE(got.entries.empty());

    // Its lParam is read as a number: a record or a text would show as "ready".
    EXPECT_FALSE(
        unit().Inject(Server::Comm, Report::Record(WM_COMM_INFO, WPARAM_COMM_3GSTATE, {1, 0, 0, 0})));
    EXPECT_FALSE(unit().Inject(Server::Comm, Report::Text(WM_COMM_INFO, WPARAM_COMM_3GSTATE, L"1")));
    EXPECT_TRUE(got.entries.empty());
    EXPECT_TRUE(unit().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_3GSTATE, 0)));
    EXPECT_EQ(1u, got.entries.size());
    unit().UnregisterCallBack(comm, &Received::CallBack, &got);
}

TEST_F(SimUnitTest, a_wifi_record_handed_out_is_kept_while_an_answer_a_queued_report_or_a_page_can_reach_it) {
    // The unit may already keep records of its own, so all counts below are taken relative to this
    // one.
    const size_t base = unit().KeptRecordCount();
    LISTWIFIITEMINFO network{};
    std::wcscpy(network.tchName, L"Injected");
    const Report added = Report::RecordOf(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, network);
    // Follows the address stored in lParam long after the callback has returned. That is what the
    // kept records are for: a page may hold on to the pointer it was given.
    auto readName = [](const Received& got, size_t i) {
        return std::wstring(reinterpret_cast<const LISTWIFIITEMINFO*>(got.entries.at(i).lParam)->tchName);
    };

    // Nobody registered: an injected copy reaches nobody and is not kept.
    ASSERT_TRUE(unit().Inject(Server::Wifi, added));
    EXPECT_EQ(base, unit().KeptRecordCount());

    // A page that got copies keeps them readable until it goes.
    auto first = attach(Server::Wifi);
    Received page;
    ASSERT_EQ(S_OK, unit().RegisterCallBack(first, &Received::CallBack, &page));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(unit().Inject(Server::Wifi, added));
    ASSERT_TRUE(unit().Queue(Server::Wifi, added));
    // Three delivered copies and one still in the queue make four. The queued one has to be kept
    // before delivery, since its address will be handed out later.
    EXPECT_EQ(base + 4, unit().KeptRecordCount());
    unit().Pump();
    ASSERT_EQ(4u, page.entries.size());
    EXPECT_EQ(L"Injected", readName(page, 3));

    // An answer holds its copy for whoever asks later; a page registered after a network went never got it.
    ASSERT_TRUE(unit().SetAnswer(Server::Wifi, WPARAM_WIFI_CONNECTITEM,
                                 {Report::RecordOf(WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, network)}));
    ASSERT_TRUE(unit().RemoveWifiNetwork(L"Office"));
    // One more for the answer and one for the removed network, whose record the registered page
    // may still point to: 4 + 2 = 6.
    EXPECT_EQ(base + 6, unit().KeptRecordCount());
    auto second = attach(Server::Wifi);
    Received later;
    ASSERT_EQ(S_OK, unit().RegisterCallBack(second, &Received::CallBack, &later));
    unit().RequestInfo(second, WPARAM_WIFI_CONNECTITEM, 0);
    ASSERT_EQ(1u, later.entries.size());

    // The first page goes: what only it could hold goes too (its copies and the network that went).
    ASSERT_EQ(S_OK, unit().UnregisterCallBack(first, &Received::CallBack, &page));
    // The four copies and the removed network go with the page, 6 - 5 = 1. What is left is the
    // answer's copy, which the second page has received.
    EXPECT_EQ(base + 1, unit().KeptRecordCount());
    // A new answer lets the old copy go only once the page that asked for it is gone.
    ASSERT_TRUE(unit().SetAnswer(Server::Wifi, WPARAM_WIFI_CONNECTITEM, {}));
    EXPECT_EQ(base + 1, unit().KeptRecordCount());
    // Read through the old address after the answer was replaced, to show that the record is still
    // there and unchanged.
    EXPECT_EQ(L"Injected", readName(later, 0));
    unit().Detach(second);
    // With the second page gone nothing can reach the last copy, and the count is back where it
    // began.
    EXPECT_EQ(base, unit().KeptRecordCount());
}

// Limits how many answers are held. The code set first is the first to go, and the answers here
// are empty, so S_OK means still held and E_INVALIDARG means dropped.
TEST_F(SimUnitTest, answers_are_kept_for_the_latest_1024_codes_set) {
    auto comm = attach(Server::Comm);
    for (UINT code = 5000; code < 5000 + 1100; ++code)
        unit().SetAnswer(Server::Comm, code, {});
    // A code no table knows and with no answer is refused; one with an empty answer answers nothing.
    EXPECT_EQ(E_INVALIDARG, unit().RequestInfo(comm, 5000, 0));
    // 1100 codes were set and 1024 are kept, so the first 76 are gone: 5000 to 5075. 5076 is the
    // oldest one left.
    EXPECT_EQ(E_INVALIDARG, unit().RequestInfo(comm, 5000 + 75, 0));
    EXPECT_EQ(S_OK, unit().RequestInfo(comm, 5000 + 76, 0));
    EXPECT_EQ(S_OK, unit().RequestInfo(comm, 5000 + 1099, 0));
    // Setting a code again does not make it newer: the order is that of the first setting.
    unit().SetAnswer(Server::Comm, 5000 + 76, {});
    // One new code pushes out the oldest. That is 5076 although it was set again just before; had
    // that moved it to the end, 5077 would have gone instead.
    unit().SetAnswer(Server::Comm, 7000, {});
    EXPECT_EQ(E_INVALIDARG, unit().RequestInfo(comm, 5000 + 76, 0));
    EXPECT_EQ(S_OK, unit().RequestInfo(comm, 7000, 0));
}
