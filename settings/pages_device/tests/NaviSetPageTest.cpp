// The navigation page through the real framework and the simulated unit: version view, reports, the card
// prompt and its timers, the browser view and the chosen program.
#include "NaviPageTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>
#include <qmr/frame/ctrl/SliderState.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

using namespace navitest;
using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;

// Opens the navigation page over a simulated host, storage card and unit, acts on it as a user or
// the unit would, and compares the state of its controls by id. OpenNavi builds the page into
// m_page, Tap and TapRow stand for touches, Inject and WindowProc bring in reports, and RunFor
// moves time on so that due timers fire. Two views share the page, the version lines and the file
// browser, and the tests follow what switches between them. A test that deletes the page itself
// first takes it off the report registration and afterwards sets m_page to null.
constexpr UINT kVersionLines[] = {1613, 1614, 1615, 1616, 1617};

// Turns literals into a vector of strings so that rows, lines and stored paths can be compared
// whole, in order and count. A null pointer must not be in the list, since a wstring cannot be
// built from one.
std::vector<std::wstring> Strings(std::initializer_list<const wchar_t*> list) {
    return std::vector<std::wstring>(list.begin(), list.end());
}

// The prompt and browser controls exist from the start and are merely hidden, so their state can
// be read before the browser has ever been opened.
TEST_F(NaviPageTest, opening_shows_the_stored_path_and_every_version_line_in_the_version_view) {
    OpenNavi();
    EXPECT_EQ(std::wstring(m_page->GetTitleText()), L"Settings");
    EXPECT_EQ(State(1608).text, L"Navigation program");
    EXPECT_EQ(State(1609).text, L"\\Storagecard\\Navi\\Navi.exe");
    // Two sources feed these lines. 1613, 1614, 1616 and 1617 come from the host's version list
    // and stay empty without a host, while the MCU, serial number, Bluetooth, TCON and media lines
    // take their text from the unit's reports.
    const std::pair<UINT, std::wstring> lines[] = {
        {1613, L"ID: A"},
        {1614, L"VER: B"},
        {1874, L"SN: QMR2026123000042"},
        {1615, L"MCUVER: MCU 2.4.1"},
        {1873, L"BLUETOOTH: BT 2.1"},
        {1875, L"TCONVER: TCON 1.3"},
        {1876, L"MEDIAVER: MEDIA 5.0.2"},
        {1616, L"RAM: 1 MB/2 MB"},
        {1617, L"FLASH: X/Y"},
    };
    for (const auto& [id, text] : lines) {
        EXPECT_EQ(State(id).text, text) << id;
        EXPECT_EQ(State(id).font.lfHeight, 22) << id;
        EXPECT_EQ(State(id).font.lfWeight, 800) << id;
    }
    EXPECT_TRUE(VersionViewShown());
    for (UINT id : {1618u, 1619u, 1620u, 1621u, 1622u, 1623u})
        EXPECT_FALSE(State(id).visible) << id;
    // The list has its three columns once, the scroll bar is bound to it.
    EXPECT_EQ(State(1618).Of<stListState>().columns.size(), 3u);
    EXPECT_EQ(State(1623).Of<stSliderState>().boundListId, 1618u);

    // The page's own requests end with the five of the common parser, in order; the MCU version was also
    // asked for while the lines were made.
    std::vector<int64_t> codes;
    for (const auto& call : CallsOf(Server::Comm, L"RequestInfo"))
        codes.push_back(call.args.at(0));
    // Has to be a fatal check: with fewer than five codes, end() - 5 below would point before the
    // start of the vector.
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(std::vector<int64_t>(codes.end() - 5, codes.end()),
              (std::vector<int64_t>{2, 251, 50, 51, 244}));
    EXPECT_EQ(CallsOf(Server::Bluetooth, L"RequestInfo").size(), 1u);
    // Controls made in code: ShowVersion once while making them and once when filling the view.
    EXPECT_EQ(qmr::debuglog::Count(L"[ReadVersion] ShowVersion"), 2u);
}

// Each case opens a new page against its own version lists. The count of ShowVersion log lines
// tells apart a list that was looked at but was too short for the lines (five strings, two calls)
// from one that never got that far (one string, no call).
TEST_F(NaviPageTest, version_lists_fill_the_lines_only_with_six_strings_and_are_read_afresh) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::wstring>> calls; // what each GetSystemVersions call hands back
        std::vector<std::wstring> lines;              // 1613, 1614, 1615, 1616, 1617
        size_t showVersionCalls;
    };
    // Lines left as made; the MCU line still follows the unit's report.
    const std::vector<std::wstring> none = Strings({L"", L"", L"MCUVER: MCU 2.4.1", L"", L""});
    // The third string is the size after the slash and the fourth the one before it, each divided
    // by 1024 with the remainder dropped. So 262144 and 1000 give "RAM: 0 MB/256 MB", and 2048 and
    // 4096 give "RAM: 4 MB/2 MB".
    const Case cases[] = {
        {"five strings leave the lines as made", {Strings({L"A", L"B", L"2048", L"1024", L"X"})}, none, 2},
        {"one string: no ShowVersion either", {Strings({L"A"})}, none, 0},
        {"memory sizes are whole megabytes of the kilobyte texts",
         {Strings({L"U", L"1.0", L"262144", L"1000", L"4 GB", L"8 GB"})},
         Strings({L"ID: U", L"VER: 1.0", L"MCUVER: MCU 2.4.1", L"RAM: 0 MB/256 MB", L"FLASH: 4 GB/8 GB"}),
         2},
        // The host appends to the array it is given: the page empties it first, so the second reading wins.
        {"a list read again replaces the first",
         {Strings({L"OLD", L"0", L"1024", L"1024", L"a", L"b"}),
          Strings({L"NEW", L"2", L"2048", L"4096", L"c", L"d"})},
         Strings({L"ID: NEW", L"VER: 2", L"MCUVER: MCU 2.4.1", L"RAM: 4 MB/2 MB", L"FLASH: c/d"}),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log outlives a page, so without this the count below would include the ShowVersion
        // lines of the cases before.
        qmr::debuglog::Clear();
        // In the last case the queue holds the OLD list and then the NEW one, and versions holds
        // NEW as well, so a line that still showed OLD would mean the first reading had been kept.
        m_processor.nextVersions.assign(c.calls.begin(), c.calls.end());
        m_processor.versions = c.calls.back();
        OpenNavi();
        std::vector<std::wstring> lines;
        for (UINT id : kVersionLines)
            lines.push_back(State(id).text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(qmr::debuglog::Count(L"[ReadVersion] ShowVersion"), c.showVersionCalls);
        // The registration goes before the page does, so that no report can be delivered to a
        // deleted object. The next round's OpenNavi then sets m_page anew.
        SetReportRegistration(m_comm, m_page, false);
        delete m_page;
        m_page = nullptr;
    }
}

// With no host to ask, the page must still open and leave the host's lines blank, rather than show
// prefixes such as "ID: " with nothing behind them.
TEST_F(NaviPageTest, without_the_host_processor_the_path_and_version_lines_stay_empty) {
    OpenNavi(false);
    EXPECT_EQ(State(1609).text, L"");
    for (UINT id : {1613u, 1614u, 1616u, 1617u})
        EXPECT_EQ(State(id).text, L"") << id;
    // The unit's own texts still arrive.
    EXPECT_EQ(State(1615).text, L"MCUVER: MCU 2.4.1");
    EXPECT_EQ(State(1874).text, L"SN: QMR2026123000042");
}

TEST_F(NaviPageTest, version_reports_set_their_lines_with_unknown_for_empty_texts) {
    OpenNavi();
    struct Case {
        Server server;
        Report report;
        UINT line;
        std::wstring text;
    };
    // The rows run in order on one page, so each starts from the text the row before has left. An
    // empty MCU text leaves the bare prefix, while the TCON, media and Bluetooth lines put UNKNOWN
    // in its place. The TCON line does so for a null text too.
    const Case cases[] = {
        {Server::Comm, Report::Text(WM_COMM_INFO, 2, L""), 1615, L"MCUVER: "},
        {Server::Comm, Report::Text(WM_COMM_INFO, 2, L"9.9"), 1615, L"MCUVER: 9.9"},
        {Server::Comm, Report::Text(WM_COMM_INFO, 50, L""), 1875, L"TCONVER: UNKNOWN"},
        {Server::Comm, Report::Value(WM_COMM_INFO, 50, 0), 1875, L"TCONVER: UNKNOWN"},
        {Server::Comm, Report::Text(WM_COMM_INFO, 51, L""), 1876, L"MEDIAVER: UNKNOWN"},
        {Server::Comm, Report::Text(WM_COMM_INFO, 51, L"M7"), 1876, L"MEDIAVER: M7"},
        {Server::Comm, Report::Text(WM_COMM_INFO, 251, L"S-1"), 1874, L"SN: S-1"},
        {Server::Bluetooth, Report::Text(WM_BT_INFO, 30, L"1.2"), 1873, L"BLUETOOTH: 1.2"},
        {Server::Bluetooth, Report::Text(WM_BT_INFO, 30, L""), 1873, L"BLUETOOTH: UNKNOWN"},
        // A null text keeps the line.
        {Server::Bluetooth, Report::Value(WM_BT_INFO, 30, 0), 1873, L"BLUETOOTH: UNKNOWN"},
    };
    for (const Case& c : cases) {
        // Fatal, because after a report that was not delivered the line would still show the text
        // of an earlier row and the comparison would say nothing about this one.
        ASSERT_TRUE(SimUnit::Instance().Inject(c.server, c.report));
        EXPECT_EQ(State(c.line).text, c.text) << c.line;
    }
    // Codes the page does not show change nothing.
    const std::string before = m_page->DumpCtrlTree();
    // Codes 160, 244 and 7 carry a real text, so a page that put it on some line would show up as
    // a difference in the dumped control tree.
    for (UINT code : {160u, 244u, 7u})
        SimUnit::Instance().Inject(Server::Comm, Report::Text(WM_COMM_INFO, code, L"x"));
    SimUnit::Instance().Inject(Server::Bluetooth, Report::Text(WM_BT_INFO, 3, L"x"));
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
    EXPECT_EQ(m_page->WindowProc(WM_SETTING_INFO, 1, 0), 1);
    // A text with no terminator within a report text's reach is read no further, and shows as none.
    std::vector<WCHAR> unterminated(PARSER_TEXT_MAX, L'x');
    // Handed straight to WindowProc, so that the page gets this very buffer, which holds
    // PARSER_TEXT_MAX letters and no zero. The vector stays alive until the call has returned.
    m_page->WindowProc(WM_COMM_INFO, 50, reinterpret_cast<LPARAM>(unterminated.data()));
    EXPECT_EQ(State(1875).text, L"TCONVER: UNKNOWN");
}

// The record's kind decides whether its path counts: kind 5 is ignored and kind 6 is taken. Taking
// it also ends browsing, so the test opens the browser first to have something to close.
TEST_F(NaviPageTest, the_unit_s_path_report_closes_the_browser_and_shows_its_path_within_the_record) {
    OpenNavi();
    Tap(1610);
    ASSERT_TRUE(BrowserShown());

    auto record = std::make_unique<stCommNaviPath>();
    std::memset(record.get(), 0, sizeof *record);
    record->nKind = 5;
    wcscpy(record->szPath, L"\\Storagecard\\Other\\Go.exe");
    // Dumped while the browser is open, so the comparison after the kind 5 record also proves that
    // the browser was not closed.
    const std::string before = m_page->DumpCtrlTree();
    ASSERT_TRUE(SimUnit::Instance().Inject(Server::Comm, Report::RecordOf(WM_COMM_INFO, 253, *record)));
    EXPECT_EQ(m_page->DumpCtrlTree(), before) << "a record of kind 5 changes nothing";

    record->nKind = 6;
    ASSERT_TRUE(SimUnit::Instance().Inject(Server::Comm, Report::RecordOf(WM_COMM_INFO, 253, *record)));
    EXPECT_TRUE(VersionViewShown());
    EXPECT_EQ(State(1609).text, L"\\Storagecard\\Other\\Go.exe");

    // A path that fills its array without a terminator is cut to fit, never read beyond the record.
    std::fill(std::begin(record->szPath), std::end(record->szPath), L'p');
    ASSERT_TRUE(SimUnit::Instance().Inject(Server::Comm, Report::RecordOf(WM_COMM_INFO, 253, *record)));
    // The last place of the array goes to the terminator. With MAX_PATH at 260, an array full of
    // letters comes out as a text of 259.
    EXPECT_EQ(State(1609).text, std::wstring(MAX_PATH - 1, L'p'));
    // A record shorter than its layout never reaches the page.
    EXPECT_FALSE(SimUnit::Instance().Inject(
        Server::Comm, Report::Record(WM_COMM_INFO, 253, std::vector<BYTE>(sizeof(stCommNaviPath) - 1, 6))));
}

TEST_F(NaviPageTest, the_browse_button_opens_the_card_and_the_close_button_brings_the_versions_back) {
    OpenNavi();
    Tap(1610);
    EXPECT_TRUE(BrowserShown());
    for (UINT id : {1608u, 1609u, 1613u, 1614u, 1615u, 1873u, 1874u, 1875u, 1876u, 1619u})
        EXPECT_FALSE(State(id).visible) << id;
    // Both rows are folders of the card and carry kind 1; tapping such a row opens it, as the test
    // for choosing a program does.
    EXPECT_EQ(Rows(), Strings({L"Maps", L"Navi"}));
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1}));
    // Few rows: no paging.
    for (UINT id : {1621u, 1622u, 1623u})
        EXPECT_FALSE(State(id).visible) << id;

    Tap(1620);
    EXPECT_TRUE(VersionViewShown());
    EXPECT_FALSE(State(1619).visible);
    EXPECT_FALSE(State(1620).visible);
}

TEST_F(NaviPageTest, a_release_acts_whether_it_comes_as_a_command_or_a_page_key_and_a_press_does_not) {
    OpenNavi();
    struct Case {
        UINT msg;
        LPARAM lParam;
        bool closes;
    };
    // Only the release among the page key events acts. If a press or hold did too, one touch of
    // the button would act more than once.
    const Case cases[] = {
        {WM_COMMAND, 0, true},
        {WM_PAGE_KEY, PAGEKEY_RELEASE, true},
        {WM_PAGE_KEY, PAGEKEY_PRESS, false},
        {WM_PAGE_KEY, PAGEKEY_HOLD, false},
    };
    for (const Case& c : cases) {
        // Every round opens the browser afresh, and the command at the end closes it after the
        // cases that left it open, so no case depends on the outcome of the one before.
        m_page->DefWindowProcW(WM_COMMAND, 1610, 0);
        ASSERT_TRUE(BrowserShown());
        m_page->DefWindowProcW(c.msg, 1620, c.lParam);
        EXPECT_EQ(VersionViewShown(), c.closes) << c.msg << " " << c.lParam;
        m_page->DefWindowProcW(WM_COMMAND, 1620, 0);
    }
}

// Counted from the first press, the second comes at 1000 ms and sets the retry anew for 1000 +
// 3500 = 4500 ms. The first retry would have fired at 3500 ms, inside the run of 3499 ms, so a
// hidden prompt at 4499 ms proves it was dropped. The prompt then shows from 4500 to 7500 ms.
TEST_F(NaviPageTest, two_presses_without_a_card_leave_one_retry_that_shows_the_prompt_for_3_seconds) {
    std::filesystem::remove_all(m_device.fs() / "Storagecard");
    OpenNavi();
    Tap(1610);
    qmr::RunFor(1000);
    Tap(1610);
    qmr::RunFor(3499);
    EXPECT_FALSE(State(1619).visible) << "the first press's retry was replaced";
    qmr::RunFor(1);
    EXPECT_TRUE(State(1619).visible);
    EXPECT_EQ(State(1619).text, L"No storage card found");
    EXPECT_EQ(State(1619).font.lfHeight, 30);
    EXPECT_TRUE(VersionViewShown());
    qmr::RunFor(2999);
    EXPECT_TRUE(State(1619).visible);
    qmr::RunFor(1);
    EXPECT_FALSE(State(1619).visible);
    // Nothing more is due.
    qmr::RunFor(10000);
    EXPECT_FALSE(State(1619).visible);
    EXPECT_TRUE(VersionViewShown());
}

TEST_F(NaviPageTest, the_prompt_says_whether_the_card_is_missing_being_read_or_not_ready) {
    std::filesystem::remove_all(m_device.fs() / "Storagecard");
    struct Case {
        const wchar_t* sdFolder; // the SD profile's folder (null: no value)
        bool folderExists;
        int scanning;
        const wchar_t* text;
    };
    // A folder that is named but absent and a profile without a folder value both count as a
    // missing card. Once the folder exists, the scanning flag decides between the other two texts.
    const Case cases[] = {
        {L"Storagecard", false, 0, L"No storage card found"},
        {nullptr, false, 0, L"No storage card found"},
        {L"SDCard", true, 1, L"Card is being read"},
        {L"SDCard", true, 0, L"Card not ready"},
    };
    m_device.makeDir("SDCard");
    OpenNavi();
    for (const Case& c : cases) {
        // Deleting the key first keeps a row with a null folder from finding the value that the
        // row before has written.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMemory");
        SetProfileFolder(L"SDMemory", c.sdFolder);
        m_page->m_bScanning = c.scanning;
        Tap(1610);
        // The prompt does not come with the tap but with the retry 3500 ms later, so the time has
        // to pass before its text can be checked.
        qmr::RunFor(3500);
        EXPECT_TRUE(State(1619).visible) << c.text;
        EXPECT_EQ(State(1619).text, c.text);
        // A tap on the prompt hides it at once.
        Tap(1619);
        EXPECT_FALSE(State(1619).visible);
    }
}

// What counts for the fallback is whether the SDMemory key exists, not whether it yields a folder.
// In the second row the key is there without a folder, so the result is empty although SDMMC names
// "Other"; in the third row the key is gone and "\Other" is returned.
TEST_F(NaviPageTest, retrieve_sd_path_reads_sd_memory_else_sdmmc_but_not_past_an_sd_key_without_folder) {
    OpenNavi();
    const wchar_t kSd[] = L"System\\StorageManager\\Profiles\\SDMemory";
    struct Case {
        bool sdKey;
        const wchar_t* sdFolder;
        const wchar_t* mmcFolder;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {true, L"Storagecard", L"Other", L"\\Storagecard"},
        {true, nullptr, L"Other", L""},
        {false, nullptr, L"Other", L"\\Other"},
        {false, nullptr, nullptr, L""},
    };
    for (const Case& c : cases) {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSd);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMMC");
        if (c.sdKey)
            SetProfileFolder(L"SDMemory", c.sdFolder);
        if (c.mmcFolder != nullptr)
            SetProfileFolder(L"SDMMC", c.mmcFolder);
        // The cast gets at the characters of the returned string, and the copy into a wstring
        // makes the comparison one of text instead of pointers.
        EXPECT_EQ(std::wstring(static_cast<LPCWSTR>(m_page->RetrieveSDPath())), c.expected);
    }
}

// The retry looks for the card again instead of going by what the press found. The card comes back
// at 2000 ms, and the retry at 2000 + 1500 = 3500 ms finds it.
TEST_F(NaviPageTest, a_card_that_arrives_before_the_retry_opens_the_browser_instead_of_the_prompt) {
    TakeCardOut();
    OpenNavi();
    Tap(1610);
    qmr::RunFor(2000);
    EXPECT_TRUE(VersionViewShown());
    PutCardIn();
    qmr::RunFor(1500);
    EXPECT_TRUE(BrowserShown());
    EXPECT_FALSE(State(1619).visible);
    EXPECT_EQ(Rows(), Strings({L"Maps", L"Navi"}));
}

TEST_F(NaviPageTest, hiding_the_page_while_browsing_brings_back_the_version_view_with_the_prompt_hidden) {
    OpenNavi();
    Tap(1610);
    ASSERT_TRUE(BrowserShown());
    // A prompt on show and a retry pending: both go with the hide.
    m_page->NaviSetErrorPrompt();
    TakeCardOut();
    m_page->DefWindowProcW(WM_COMMAND, 1610, 0);
    // Makes sure that the prompt is really on show before the page is hidden; otherwise finding it
    // hidden afterwards would prove nothing.
    ASSERT_TRUE(State(1619).visible);
    EXPECT_EQ(m_page->ShowPage(0), 1);
    m_page->ShowPage(1);
    EXPECT_TRUE(VersionViewShown());
    EXPECT_FALSE(State(1619).visible);
    // The retry would have fired 3.5 s after the press and shown the prompt for 3 s.
    for (int step = 0; step < 10; ++step) {
        // A retry that survived would show the prompt from 3.5 s to 6.5 s. Looking once a second
        // would catch it at 4, 5 and 6 s.
        qmr::RunFor(1000);
        EXPECT_FALSE(State(1619).visible) << step;
    }
    EXPECT_TRUE(VersionViewShown());
    EXPECT_EQ(m_page->ClosePage(), 0);
    EXPECT_FALSE(m_page->IsPageShown());
}

// The path line follows what the host has stored and not what was tapped, which is why the second
// half repeats the choice with a host that refuses.
TEST_F(NaviPageTest, choosing_a_program_stores_it_through_the_host_and_shows_what_was_stored) {
    OpenNavi();
    Tap(1610);
    TapRow(0); // Maps
    // Inside a folder row 0 is the way back up, so the first program is row 1.
    ASSERT_EQ(Rows(), Strings({L"[..]", L"b.exe"}));
    TapRow(1);
    EXPECT_EQ(m_processor.stored, Strings({L"\\Storagecard\\Maps\\b.exe"}));
    EXPECT_EQ(State(1609).text, L"\\Storagecard\\Maps\\b.exe");
    EXPECT_TRUE(VersionViewShown());

    // A path the host refuses to store is not shown as the navigation program.
    m_processor.refuseStore = true;
    // Opening the browser again starts at the top of the card and not in Maps, where it was left,
    // so row 1 is the Navi folder once more.
    Tap(1610);
    TapRow(1); // Navi
    ASSERT_EQ(Rows(), Strings({L"[..]", L"Navi.exe"}));
    TapRow(1);
    // The refused path is still recorded as offered, which shows that the page asked the host and
    // kept the old text because of the answer.
    EXPECT_EQ(m_processor.stored.back(), L"\\Storagecard\\Navi\\Navi.exe");
    EXPECT_EQ(State(1609).text, L"\\Storagecard\\Maps\\b.exe");
    EXPECT_TRUE(VersionViewShown());
}

TEST_F(NaviPageTest, the_browser_s_card_events_change_neither_view) {
    OpenNavi();
    const std::string before = m_page->DumpCtrlTree();
    // The callback is static and gets no page pointer, so it is called here just as the browser
    // would call it. A file event whose arguments are both zero must not store a path either.
    EXPECT_EQ(CQMRNaviSetPage::OnFileBrowser(BROWSE_EVENT_CARD, 0, 0), 0);
    EXPECT_EQ(CQMRNaviSetPage::OnFileBrowser(BROWSE_EVENT_CARD, 1, 0), 0);
    EXPECT_EQ(CQMRNaviSetPage::OnFileBrowser(BROWSE_EVENT_FILE, 0, 0), 0);
    EXPECT_EQ(m_page->DumpCtrlTree(), before);
    EXPECT_TRUE(m_processor.stored.empty());
}

// A watch thread as the page expects one: it ends when the page's stop event is set.
std::atomic<bool> g_watchEnded{false};
// Reads the page's run flag 50 ms after the stop event, so the page must still exist then. A
// destructor that only set the event and returned would leave this thread reading freed memory.
DWORD WINAPI WatchUntilStopped(LPVOID parameter) {
    auto* page = static_cast<CQMRNaviSetPage*>(parameter);
    WaitForSingleObject(page->m_hMonitorStop, INFINITE);
    Sleep(50); // still running for a while after the stop: the destructor must wait
    // Becomes true only if the run flag was cleared by this time, so one value proves both that
    // the thread got to its end and that the flag was reset.
    g_watchEnded = page->m_bMonitorRun == 0;
    return 0;
}

TEST_F(NaviPageTest, deleting_the_page_stops_the_watch_thread_and_waits_for_it_and_forgets_itself) {
    OpenNavi();
    Tap(1610);
    // The stop event must exist before the thread starts, as the thread waits on that handle from
    // its first line.
    ASSERT_NE(m_page->m_hMonitorStop, nullptr);
    // Set to 1 so that the zero the thread looks for has to come from the page's own shutdown.
    m_page->m_bMonitorRun = 1;
    m_page->m_hMonitorThread = CreateThread(nullptr, 0, WatchUntilStopped, m_page, 0, nullptr);
    ASSERT_NE(m_page->m_hMonitorThread, nullptr);
    EXPECT_EQ(CQMRNaviSetPage::m_spThis, m_page);
    EXPECT_EQ(g_pFileBrowser, &m_page->m_FileBrowser);
    std::filesystem::remove_all(m_device.fs() / "Storagecard");
    // Closing the browser and pressing browse again with the card folder gone leaves a retry timer
    // running, which the delete has to cancel as well.
    m_page->DefWindowProcW(WM_COMMAND, 1620, 0);
    m_page->DefWindowProcW(WM_COMMAND, 1610, 0); // a retry pending

    // Reset just before the delete, so a true value found afterwards was written after this point.
    g_watchEnded = false;
    SetReportRegistration(m_comm, m_page, false);
    delete m_page;
    m_page = nullptr;
    EXPECT_TRUE(g_watchEnded);
    EXPECT_EQ(CQMRNaviSetPage::m_spThis, nullptr);
    EXPECT_EQ(g_pFileBrowser, nullptr);
    // Its timers and the browser's poll went with it.
    qmr::RunFor(5000);
}

TEST_F(NaviPageTest, sub_page_3_opens_in_the_container_with_its_menu_button_highlighted) {
    CQMRPage* container = nullptr;
    auto* page = OpenSubPage(container, 3, &m_processor);
    ASSERT_NE(page, nullptr);
    // A fatal failure inside the helper ends the helper alone. The macro passes it on and stops
    // this test too.
    ASSERT_NO_FATAL_FAILURE(ExpectMenuButtonHighlighted(1540));
    EXPECT_EQ(page->GetCtrlById(1609)->GetCtrlState()->text, L"\\Storagecard\\Navi\\Navi.exe");
    // The container owns the sub page, so closing it is the whole clean-up and the page is not
    // deleted separately.
    CloseContainer(container);
    ForgetSettingHost();
}

} // namespace
