// The parser servers through their COM exports, as a page uses them: create, register, ask, send, unregister.
#include "ServerHarness.h"

#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/unit/SimUnit.h"

#include <parsers/QMRAudioParser.h>
#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRSettingParser.h>

#include <gtest/gtest.h>

#include <parsers/InternalLogoLoad.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRWifiInfo.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

using qmr::testing::CreateParser;
using qmr::testing::ServerLibrary;
using qmr::unit::SimUnit;

namespace {

// Parser libraries are driven through COM and their reports recorded, then compared with what was
// asked. A table of libraries and ids feeds three tests that loop over creation, registration and
// class-object rules; the others take single parsers and check their answers in detail. The unit
// is one instance for the whole process, so the fixture restarts it around each test. Reports are
// checked straight after the call that causes them. Callbacks get a pointer to a local recorder,
// so a test unregisters before that recorder goes out of scope.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<BYTE> record;
};
// Copies the first record bytes of a report whose wParam is `recordCode`.
struct Page {
    std::vector<Seen> seen;
    // Until a test sets a code and a size, no record bytes are copied.
    WPARAM recordCode = ~WPARAM(0);
    size_t recordSize = 0;

    static LRESULT OnMcuEventCallBack(UINT msg, WPARAM w, LPARAM l, void* page) {
        auto* self = static_cast<Page*>(page);
        Seen s{msg, w, l, {}};
        // For many codes lParam is a plain number, such as 17 for an audio value, and following it
        // as a pointer would crash. The test names the one code that carries a record, and the
        // bytes are copied now because they are compared after the callback has returned.
        if (w == self->recordCode && l)
            s.record.assign(reinterpret_cast<BYTE*>(l), reinterpret_cast<BYTE*>(l) + self->recordSize);
        self->seen.push_back(s);
        return 1;
    }
};

// Registers or unregisters the page's callback with the object.
HRESULT Subscribe(IUnknown* parser, Page* page, bool on) {
    return qmr::testing::SetEventCallBack(parser, &Page::OnMcuEventCallBack, page, on);
}

class ParserServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimUnit::Instance().Restart();
        // The log is emptied so that a search for a line cannot find one left by an earlier test.
        qmr::debuglog::Clear();
    }
    // Runs before m_device is destroyed, so the unit restarts while the device is still there.
    void TearDown() override { SimUnit::Instance().Restart(); }
    qmr::testing::TempDevice m_device;
};

// The ids are kept as addresses, not copies, which lets a test recognise a row by comparing
// pointers. The text is written out separately from the id, so it checks the key name that
// registration builds from the binary form.
struct ServerCase {
    const char* file;
    const CLSID* clsid;
    const IID* iid;
    const wchar_t* clsidText;
};
const ServerCase kServers[] = {
    {"QMRSettingParse.dll", &CLSID_QMRSettingParser, &IID_IQMRSettingParser,
     L"{A289F8E4-F568-42C8-B5EB-B7D6663332C6}"},
    {"QMRCommParser.dll", &CLSID_QMRCommParser, &IID_IQMRCommParser,
     L"{BB55B313-85C7-4163-AEAB-F11899A95171}"},
    {"QMRSetAudioParser.dll", &CLSID_QMRAudioParser, &IID_IQMRAudioParser,
     L"{DD59D149-BEC6-40F0-8104-B420994AFB99}"},
    {"QMRBluetoothParser.dll", &CLSID_QMRBluetoothParser, &IID_IQMRBluetoothParser,
     L"{B7D9B745-F0DD-4540-870F-72E4CC0FAD73}"},
    {"QMRFSettingParse.dll", &CLSID_QMRFSettingParser, &IID_IQMRFSettingParser,
     L"{4055FFA4-B7CA-4CF6-B7A6-525C6028CD81}"},
    {"QMRWifiInfo.dll", &CLSID_QMRWifiInfo, &IID_IQMRWifiInfo, L"{44C2D325-3A6E-4732-B3F5-108945618BD7}"},
    {"QMRDVDNEWParser.dll", &CLSID_QMRDvdParser, &IID_IQMRDvdParser,
     L"{29A459B3-63F0-488D-A250-3DE8C4CDAD33}"},
    {"QMRDvdVirtParser.dll", &CLSID_QMRDvdVirtParser, &IID_IQMRDvdVirtParser,
     L"{A1A0C1EC-8947-449A-B8D7-662B32630770}"},
    {"QMRRadioParser.dll", &CLSID_QMRRadioParser, &IID_IQMRRadioParser,
     L"{F215F3A7-FE66-483F-B948-C1384BC36ED7}"},
    {"QMRSatRadioParser.dll", &CLSID_QMRSatRadioParser, &IID_IQMRSatRadioParser,
     L"{15D3A8D7-B7DE-4778-BF2A-D43EC1B09D71}"},
    {"QMRIpodParser.dll", &CLSID_QMRIpodParser, &IID_IQMRIpodParser,
     L"{8A571CC7-1CCA-458A-B771-9CD6B1339A79}"},
    {"CDCParser.dll", &CLSID_QMRCdcParser, &IID_IQMRCdcParser, L"{DBF1BD6F-BE63-4B70-9E4E-347A48D778DB}"},
    {"InternalLogoLoad.dll", &CLSID_InternalLogoLoad, &IID_IInternalLogoLoad,
     L"{5C0E3A7D-2B9F-4E61-9D48-7A1F3C6B2E90}"},
};

// The default value of a key under HKEY_CLASSES_ROOT, or "(none)".
std::wstring ClassesRootDefault(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return L"(none)";
    WCHAR value[MAX_PATH] = {};
    // One character less than the buffer holds is offered, so the zeroed last character ends the
    // text even if the stored value has no terminator.
    DWORD type = 0, size = sizeof value - sizeof(WCHAR);
    LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    // A key that exists but has no readable text gives "(no value)", so "(none)" stands for a key
    // that cannot be opened.
    return result == ERROR_SUCCESS && type == REG_SZ ? std::wstring(value) : L"(no value)";
}

} // namespace

TEST_F(ParserServerTest, every_server_is_created_by_class_id_after_self_registration_and_not_before) {
    for (const ServerCase& c : kServers) {
        SCOPED_TRACE(c.file);
        qmr::testing::InstallServer(m_device, c.file);
        // A junk pointer goes in, so the null checked below must have been written by the failing
        // call.
        void* out = reinterpret_cast<void*>(0xdeadbeef);
        // The library is already installed in the device here; the file alone must not make the
        // class available.
        EXPECT_EQ(REGDB_E_CLASSNOTREG,
                  CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, *c.iid, &out));
        EXPECT_EQ(nullptr, out);
        ASSERT_EQ(S_OK, qmr::testing::RegisterServer(c.file));
        IUnknown* parser = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, *c.iid,
                                         reinterpret_cast<void**>(&parser)));
        Page page;
        EXPECT_EQ(S_OK, Subscribe(parser, &page, true));
        EXPECT_EQ(S_OK, Subscribe(parser, &page, false));
        // Zero shows that registering and unregistering the callback left no reference behind.
        EXPECT_EQ(0u, parser->Release());
    }
}

TEST_F(ParserServerTest, each_server_registers_itself_as_an_in_process_server_and_unregisters_again) {
    for (const ServerCase& c : kServers) {
        SCOPED_TRACE(c.file);
        ServerLibrary lib(m_device, c.file);
        ASSERT_TRUE(lib.loaded());
        std::wstring key = std::wstring(L"CLSID\\") + c.clsidText;
        // Checked first, so that the path found after the call can only come from this library's
        // own registration.
        EXPECT_EQ(L"(none)", ClassesRootDefault(key + L"\\InprocServer32"));
        EXPECT_EQ(S_OK, lib.call("DllRegisterServer"));
        // The stored path is the unit's, not the host's: CDCParser.dll must appear as
        // \Windows\CDCParser.dll.
        EXPECT_EQ(L"\\Windows\\" + qmr::WideFromUtf8(c.file), ClassesRootDefault(key + L"\\InprocServer32"));
        EXPECT_NE(L"(none)", ClassesRootDefault(key));
        EXPECT_EQ(S_OK, lib.call("DllUnregisterServer"));
        // The class key itself must be gone, and its subkeys with it, since a subkey cannot exist
        // without its parent.
        EXPECT_EQ(L"(none)", ClassesRootDefault(key));
    }
}

TEST_F(ParserServerTest, each_server_makes_only_its_class_and_answers_only_its_interfaces) {
    for (const ServerCase& c : kServers) {
        SCOPED_TRACE(c.file);
        ServerLibrary lib(m_device, c.file);
        ASSERT_TRUE(lib.loaded());
        void* out = reinterpret_cast<void*>(0xdeadbeef);
        // An interface id serves as a well-formed id that is not the library's class.
        EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
                  lib.getClassObject(IID_IQMRParserEvent, IID_IClassFactory, &out));
        EXPECT_EQ(nullptr, out);

        IClassFactory* factory = nullptr;
        ASSERT_EQ(S_OK, lib.getClassObject(*c.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
        out = reinterpret_cast<void*>(0xdeadbeef);
        // Any non-null pointer will do as the outer object: the factory compares it with null and
        // refuses before it makes anything.
        IUnknown* outer = reinterpret_cast<IUnknown*>(factory);
        EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer, *c.iid, &out));
        EXPECT_EQ(nullptr, out);
        out = reinterpret_cast<void*>(0xdeadbeef);
        // Unlike the aggregation case, an object is made here and then refuses the interface
        // itself, so the factory's own release has to destroy it.
        EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IClassFactory, &out));
        EXPECT_EQ(nullptr, out);
        EXPECT_EQ(S_OK, lib.call("DllCanUnloadNow")); // the refused object is gone again

        IUnknown* parser = nullptr;
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, *c.iid, reinterpret_cast<void**>(&parser)));
        factory->Release();
        // The factory is a static whose reference count is fixed, so its release changes nothing;
        // the live parser is what keeps the library loaded.
        EXPECT_EQ(S_FALSE, lib.call("DllCanUnloadNow"));
        IUnknown* event = nullptr;
        for (const IID* iid : {&IID_IQMRParserEvent, &IID_IUnknown, c.iid}) {
            event = nullptr;
            EXPECT_EQ(S_OK, parser->QueryInterface(*iid, reinterpret_cast<void**>(&event)));
            ASSERT_NE(nullptr, event);
            // Each successful query adds a reference. Giving it back at once leaves only the one
            // from CreateInstance, which the count of 0 at the end of the loop proves.
            event->Release();
        }
        // The second interfaces of the setting and factory parsers, and only theirs.
        for (const IID* iid : {&IID_IQMRSettingQuery, &IID_IQMRFSettingQuery}) {
            out = reinterpret_cast<void*>(0xdeadbeef);
            // Pointer comparison works because the table holds the addresses of these same ids.
            // For the setting parser's row only the first id is owned, for the factory parser's
            // only the second, and for the comm parser's neither.
            bool owned = (iid == &IID_IQMRSettingQuery && c.clsid == &CLSID_QMRSettingParser) ||
                         (iid == &IID_IQMRFSettingQuery && c.clsid == &CLSID_QMRFSettingParser);
            EXPECT_EQ(owned ? S_OK : E_NOINTERFACE, parser->QueryInterface(*iid, &out));
            if (owned && out)
                static_cast<IUnknown*>(out)->Release();
            else
                EXPECT_EQ(nullptr, out);
        }
        out = reinterpret_cast<void*>(0xdeadbeef);
        EXPECT_EQ(E_NOINTERFACE, parser->QueryInterface(IID_IClassFactory, &out));
        EXPECT_EQ(nullptr, out);
        EXPECT_EQ(0u, parser->Release());
        EXPECT_EQ(S_OK, lib.call("DllCanUnloadNow"));
    }
}

TEST_F(ParserServerTest, the_common_parser_answers_the_feature_block_inside_request_info) {
    IQMRCommParser* comm = nullptr;
    ASSERT_EQ(S_OK,
              CreateParser(m_device, "QMRCommParser.dll", CLSID_QMRCommParser, IID_IQMRCommParser, &comm));
    Page page;
    page.recordCode = WPARAM_COMM_FUNCFLAGS;
    page.recordSize = sizeof(stMcuFuncFlags);
    ASSERT_EQ(S_OK, Subscribe(comm, &page, true));
    EXPECT_EQ(S_OK, comm->RequestInfo(WPARAM_COMM_FUNCFLAGS));
    ASSERT_EQ(1u, page.seen.size());
    EXPECT_EQ(WM_COMM_INFO, page.seen[0].message);
    // The record must be nine bytes long: eight of 0xFF, then the valid byte with 1.
    EXPECT_EQ(std::vector<BYTE>({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1}), page.seen[0].record);

    // A menu key's release goes to the host's subscriber; its press does not.
    std::vector<UINT> subPages;
    int token =
        SimUnit::Instance().SubscribeMenuKeys([&](UINT, UINT subPage) { subPages.push_back(subPage); });
    comm->KeyDown(66);
    comm->KeyUp(66);
    // The subscriber refers to the local subPages, so it is taken off before that vector goes
    // away.
    SimUnit::Instance().UnsubscribeMenuKeys(token);
    // A single 15 for key 66: had the press been passed on as well, there would be two entries.
    EXPECT_EQ(std::vector<UINT>({15}), subPages);

    // An unnamed slot is refused, not answered.
    EXPECT_EQ(E_NOTIMPL, comm->Reserved3());
    EXPECT_TRUE(qmr::debuglog::Contains(L"comm slot 3: operation not supported"));

    EXPECT_EQ(S_OK, Subscribe(comm, &page, false));
    comm->RequestInfo(WPARAM_COMM_FUNCFLAGS);
    // Injecting succeeds although this page no longer listens. The count stays at 1 after both the
    // request and the injected report.
    EXPECT_TRUE(SimUnit::Instance().Inject(qmr::unit::Server::Comm,
                                           qmr::unit::Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCE, 2)));
    EXPECT_EQ(1u, page.seen.size());
    comm->Release();
}

TEST_F(ParserServerTest,
       a_slider_value_is_logged_reported_to_every_audio_page_and_nothing_after_unregistering) {
    // The path climbs out of the device's folder, so unit.ini lies beside it. It is written before
    // the first parser is made.
    m_device.writeFile("../unit.ini", "[audio]\nmax_tone=24\n");
    IQMRAudioParser *audioPage = nullptr, *tipStrip = nullptr;
    ASSERT_EQ(S_OK, CreateParser(m_device, "QMRSetAudioParser.dll", CLSID_QMRAudioParser, IID_IQMRAudioParser,
                                 &audioPage));
    // The helper has already registered the library, so the second object needs only the class id.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_QMRAudioParser, nullptr, CLSCTX_INPROC_SERVER, IID_IQMRAudioParser,
                                     reinterpret_cast<void**>(&tipStrip)));
    Page page, tip;
    Subscribe(audioPage, &page, true);
    Subscribe(tipStrip, &tip, true);
    // Drops whatever creating and subscribing logged, so that the log below holds the one call
    // under test.
    SimUnit::Instance().ClearCalls();

    EXPECT_EQ(S_OK, audioPage->SetAudioValue(6, 17));
    // One object sets the value and both pages hear of it, each exactly once: the unit reports a
    // change to all callbacks of the audio server.
    for (Page* p : {&page, &tip}) {
        ASSERT_EQ(1u, p->seen.size());
        EXPECT_EQ(WM_AUDIO_INFO, p->seen[0].message);
        EXPECT_EQ(6u, p->seen[0].wParam);
        EXPECT_EQ(17, p->seen[0].lParam);
    }
    auto calls = SimUnit::Instance().Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(qmr::unit::Server::Audio, calls[0].server);
    EXPECT_EQ(L"SetAudioValue", calls[0].operation);
    // The logged arguments are three although the call takes two: the item 6, a 0, then the value
    // 17.
    EXPECT_EQ(std::vector<int64_t>({6, 0, 17}), calls[0].args);

    Subscribe(audioPage, &page, false);
    // The request goes through the object whose page has left. The tip strip ends with two
    // reports, the set and the key, so it was not sent the answers to another object's request
    // either.
    audioPage->RequestInfo(AUDIO_REQUEST_ALL, 0);
    tipStrip->KeyDown(15); // item 6 up
    EXPECT_EQ(1u, page.seen.size());
    ASSERT_EQ(2u, tip.seen.size());
    // The key raises item 6 by one step from the value set above: 17 + 1 = 18.
    EXPECT_EQ(18, tip.seen[1].lParam);
    audioPage->Release();
    tipStrip->Release();
}

TEST_F(ParserServerTest, a_sent_setting_comes_back_as_a_report_and_survives_a_new_process) {
    // The child gets a copy of this process's memory, so whatever it changes can reach the parent
    // only through the device's files.
    pid_t child = fork();
    ASSERT_NE(-1, child);
    // The child reports by exit code: 2 when no parser could be made, 3 when the report was wrong
    // or absent, 0 when it was right. It leaves with _exit, which runs no destructors, so its copy
    // of the fixture and m_device is not torn down while the parent still uses the device.
    if (child == 0) {
        // A process of its own: the page sends a colour cell and ends.
        IQMRSettingParser* parser = nullptr;
        if (CreateParser(m_device, "QMRSettingParse.dll", CLSID_QMRSettingParser, IID_IQMRSettingParser,
                         &parser) != S_OK)
            _exit(2);
        Page page;
        Subscribe(parser, &page, true);
        int32_t cell[2] = {4, 2};
        // One colour cell goes by three numbers: it is sent as setting 5, reported with code 10
        // and queried as setting 7.
        parser->SendSetting(5, 0, reinterpret_cast<LPARAM>(cell));
        bool reported =
            page.seen.size() == 1 && page.seen[0].message == WM_SETTING_INFO && page.seen[0].wParam == 10;
        Subscribe(parser, &page, false);
        parser->Release();
        _exit(reported ? 0 : 3);
    }
    int status = 0;
    // Waiting for the child's end makes sure its writes are done before the unit here restarts and
    // reads them.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // An exit code means something only after a normal exit, so a child ended by a signal must
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));

    SimUnit::Instance().Restart();
    // The registration the other process made is in the device's registry.
    IQMRSettingQuery* query = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_QMRSettingParser, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IQMRSettingQuery, reinterpret_cast<void**>(&query)));
    // Junk in both words shows that the query really filled the cell.
    int32_t cell[2] = {int32_t(0xdeadbeef), int32_t(0xdeadbeef)};
    EXPECT_TRUE(query->GetSetting(7, cell, sizeof cell));
    EXPECT_EQ(4, cell[0]);
    EXPECT_EQ(2, cell[1]);

    Page page;
    page.recordCode = 10;
    // The cell is two 32-bit words, so 8 bytes.
    page.recordSize = 8;
    Subscribe(query, &page, true);
    EXPECT_EQ(S_OK, query->RequestInfo(10, 0));
    ASSERT_EQ(1u, page.seen.size());
    // The report must carry the same bytes as the direct query, so the two ways of reading cannot
    // drift apart.
    EXPECT_EQ(0, std::memcmp(cell, page.seen[0].record.data(), 8));
    Subscribe(query, &page, false);
    query->Release();
}

TEST_F(ParserServerTest, the_bluetooth_parser_answers_the_call_texts_and_the_version) {
    IQMRBluetoothParser* bt = nullptr;
    ASSERT_EQ(S_OK, CreateParser(m_device, "QMRBluetoothParser.dll", CLSID_QMRBluetoothParser,
                                 IID_IQMRBluetoothParser, &bt));
    std::vector<std::wstring> texts;
    struct Texts {
        static LRESULT CallBack(UINT, WPARAM, LPARAM l, void* ctx) {
            // The text is copied into a string at once, because the pointer need not outlive the
            // call. No code is checked: the test requests nothing but texts, so lParam is a text
            // each time.
            static_cast<std::vector<std::wstring>*>(ctx)->push_back(reinterpret_cast<const wchar_t*>(l));
            return 1;
        }
    };
    ASSERT_EQ(S_OK, qmr::testing::SetEventCallBack(bt, &Texts::CallBack, &texts, true));
    // The call is started first, so that its name and number are there to be asked for.
    SimUnit::Instance().StartCall(L"Bea", L"0123");
    bt->RequestInfo(WPARAM_BT_CALLNAME);
    bt->RequestInfo(WPARAM_BT_CALLNUMBER);
    bt->RequestInfo(WPARAM_BT_VERSION);
    // The order of the texts is that of the three requests, each answered before the next was
    // made.
    EXPECT_EQ(std::vector<std::wstring>({L"Bea", L"0123", L"BT 2.1"}), texts);
    EXPECT_EQ(S_OK, bt->KeyDown(1));
    EXPECT_EQ(E_NOTIMPL, bt->Reserved5());
    qmr::testing::SetEventCallBack(bt, &Texts::CallBack, &texts, false);
    bt->Release();
}

TEST_F(ParserServerTest, the_media_parsers_answer_the_tip_strip_requests_with_their_records) {
    m_device.writeFile("../unit.ini",
                       "[media]\nradio_preset=2\nradio_freq_x100=8750\ncdc_track=4\ncdc_count=-1\n"
                       "satradio_text=Jazz 1\n");
    IQMRRadioParser* radio = nullptr;
    ASSERT_EQ(S_OK, CreateParser(m_device, "QMRRadioParser.dll", CLSID_QMRRadioParser, IID_IQMRRadioParser,
                                 &radio));
    Page page;
    page.recordCode = WPARAM_RADIO_STATION;
    page.recordSize = sizeof(stRadioStation);
    Subscribe(radio, &page, true);
    EXPECT_EQ(S_OK, radio->RequestInfo(WPARAM_RADIO_STATION));
    ASSERT_EQ(1u, page.seen.size());
    EXPECT_EQ(WM_RADIO_INFO, page.seen[0].message);
    stRadioStation station;
    // The record lies in a byte vector, so it is copied into a structure instead of being read
    // through a cast pointer.
    std::memcpy(&station, page.seen[0].record.data(), sizeof station);
    EXPECT_EQ(0, station.chBand);
    EXPECT_EQ(2, station.nPreset);
    // 8750 / 100 = 87.5 has an exact binary form, so comparing for equality is sound here; a value
    // such as 87.6 would not compare equal after widening from float.
    EXPECT_EQ(87.5, static_cast<double>(station.fFrequency));
    // A code without a report is refused as a bad argument, not silently ignored.
    EXPECT_EQ(E_INVALIDARG, radio->RequestInfo(99));
    Subscribe(radio, &page, false);
    radio->Release();

    IQMRCdcParser* cdc = nullptr;
    ASSERT_EQ(S_OK, CreateParser(m_device, "CDCParser.dll", CLSID_QMRCdcParser, IID_IQMRCdcParser, &cdc));
    Page cdcPage;
    cdcPage.recordCode = WPARAM_CDC_TRACK;
    cdcPage.recordSize = sizeof(stCdcTrack);
    Subscribe(cdc, &cdcPage, true);
    EXPECT_EQ(S_OK, cdc->SendCommand(WM_CDC_INFO, WPARAM_CDC_PLAYSTATE, 0));
    EXPECT_EQ(S_OK, cdc->SendCommand(WM_CDC_INFO, WPARAM_CDC_TRACK, 0));
    // The right code under another parser's message is refused, so the page has just the two
    // earlier reports.
    EXPECT_EQ(E_NOTIMPL, cdc->SendCommand(WM_DVD_INFO, WPARAM_CDC_TRACK, 0));
    ASSERT_EQ(2u, cdcPage.seen.size());
    EXPECT_EQ(WPARAM_CDC_PLAYSTATE, cdcPage.seen[0].wParam);
    stCdcTrack track;
    // Index 1, because the play state was asked for first; its code is not the page's recordCode,
    // so no bytes were copied for it.
    std::memcpy(&track, cdcPage.seen[1].record.data(), sizeof track);
    EXPECT_EQ(4, track.nTrack);
    // The -1 from the file comes through unchanged, neither clamped nor replaced.
    EXPECT_EQ(-1, track.nCount);
    Subscribe(cdc, &cdcPage, false);
    cdc->Release();
}

TEST_F(ParserServerTest, the_satellite_station_record_points_to_a_text_that_lives_through_the_report) {
    IQMRSatRadioParser* sat = nullptr;
    m_device.writeFile("../unit.ini", "[media]\nsatradio_text=Jazz 1\nsatradio_number=7\n");
    ASSERT_EQ(S_OK, CreateParser(m_device, "QMRSatRadioParser.dll", CLSID_QMRSatRadioParser,
                                 IID_IQMRSatRadioParser, &sat));
    struct Station {
        std::vector<std::wstring> texts;
        std::vector<WPARAM> codes;
        static LRESULT CallBack(UINT, WPARAM w, LPARAM l, void* ctx) {
            auto* self = static_cast<Station*>(ctx);
            self->codes.push_back(w);
            // The record holds only a pointer to its text. Keeping the record's bytes would save
            // the pointer and not the characters, so the text is copied while the report is being
            // delivered.
            if (w == WPARAM_SATRADIO_STATION && l)
                self->texts.push_back(reinterpret_cast<const stSatRadioStation*>(l)->pszText);
            return 1;
        }
    } got;
    ASSERT_EQ(S_OK, qmr::testing::SetEventCallBack(sat, &Station::CallBack, &got, true));
    EXPECT_EQ(S_OK, sat->RequestInfo(SATRADIO_REQUEST_ALL));
    // The same report set as an answer, copied by the unit before delivery, still points to a live text.
    stSatRadioStation record{};
    SimUnit::Instance().Inject(qmr::unit::Server::SatRadio,
                               qmr::unit::Report::RecordWithText(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION,
                                                                 record, offsetof(stSatRadioStation, pszText),
                                                                 L"Talk 2"));
    // The request for everything gives the state and then the station, and the injected report
    // adds the second station.
    EXPECT_EQ(std::vector<WPARAM>({WPARAM_SATRADIO_STATE, WPARAM_SATRADIO_STATION, WPARAM_SATRADIO_STATION}),
              got.codes);
    // Two texts for three reports, as the state report adds none.
    EXPECT_EQ(std::vector<std::wstring>({L"Jazz 1", L"Talk 2"}), got.texts);
    qmr::testing::SetEventCallBack(sat, &Station::CallBack, &got, false);
    sat->Release();
}
