// Script lines drive the host; a bad line stops the script with its number and the reason.
#include "HostTestSupport.h"

#include "qmr/host/ScriptRunner.h"
#include "qmr/host/TipKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using hosttest::HostFixture;
using hosttest::LineOf;

namespace {
// Runs short script texts through a ScriptRunner on a loaded host, then checks the error text, the
// switches the host recorded, the log lines of the test pages and the calls and answers of the
// simulated unit. RunScript serves the tests that need only success and an error; those that read
// warnings or the stop state keep a runner of their own, as this one ends with the call. Every
// test loads a HostFixture before its script runs, and the tests with tips pass true to both the
// constructor and Load, which brings in page 255. The unit is one shared instance, so what a
// script sets in it outlives the runner.
bool RunScript(qmr::host::Host& host, const std::string& text, std::string& error) {
    std::istringstream in(text);
    qmr::host::ScriptRunner runner(host);
    return runner.Run(in, error);
}
} // namespace

// 300 letters, well past the 259 the unit takes. The string lives at namespace scope because the
// case table holds bare pointers.
const std::string kLongWifiNameLine = "wifi add " + std::string(300, 'n') + " 0 0 -70";
// Points into the string above, so that string must come first in the file and must not be
// changed.
const char* const kLongWifiName = kLongWifiNameLine.c_str();

TEST(Script, bad_lines_stop_with_their_line_number_and_reason) {
    // The error field holds only the start of the expected message, so a case may leave off the
    // tail.
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"frob 1", "line 1: unknown command 'frob'"},
        {"# comment\n\nswitch 3\nswitch x", "line 4: bad sub-page number 'x'"},
        {"switch 3\ntap 9999", "line 2: no shown control with id 9999"},
        {"switch 3\ntap 300", "line 2: no shown control with id 300"}, // made but hidden
        {"hold 1537", "line 1: control 1537 is not held"},
        {"shot /nonexistent-dir/a.png", "line 1: cannot write /nonexistent-dir/a.png"},
        {"report nosuch 1 int 2", "line 1: unknown server 'nosuch'"},
        {"report comm 1 float 2", "line 1: unknown value kind 'float'"},
        {"answer comm 160 bytes 0G", "line 1: bad hex bytes '0G'"},
        {"answer comm 160 bytes 00", "line 1: the unit refused the answer"},
        {"answer-get setting 7 text \"x\"", "line 1: expected a record: int N or bytes HEX"},
        {"answer-get setting 7 bytes ABC", "line 1: bad hex bytes 'ABC'"},
        {"answer-get fsetting 2 bytes 0000000000000000", "line 1: the unit refused the record"},
        {"answer-get nosuch 7 int 1", "line 1: unknown server 'nosuch'"},
        {"report comm 1 text \"open", "line 1: unterminated text"},
        {"wait", "line 1: wait takes 1 argument"},
        {"tip 1 2 3", "line 1: tip takes 6 arguments"},
        {"iconbar maybe", "line 1: iconbar takes on or off"},
        {"tip 1 2 0 0 0 0", "line 1: no tip page (255) is loaded"},
        {"card sideways", "line 1: card takes out or in, and optionally a folder"},
        {"card in", "line 1: no card \\Storagecard was taken out"},
        {"card out Nowhere", "line 1: the device has no card folder \\Nowhere"},
        {"settle soon", "line 1: bad time 'soon'"},
        {"dump-key HKXX\\Software", "line 1: unknown registry root in 'HKXX\\Software'"},
        {"dump-file", "line 1: dump-file takes 1 argument"},
        {"call answer", "line 1: no incoming call to answer"},
        {"call hangup", "line 1: no call to hang up"},
        {"call incoming Ola\ncall incoming Bea", "line 2: a call is on already"},
        {"call ring Ola", "line 1: call takes incoming NAME [NUMBER], answer or hangup"},
        {"call incoming", "line 1: call takes incoming NAME [NUMBER], answer or hangup"},
        {"clock 2027-02-30 05:04", "line 1: clock takes a UTC date and time"},
        {"clock 2027-01-04 5:04", "line 1: clock takes a UTC date and time"},
        {"clock 2027-01-04 05:04x", "line 1: clock takes a UTC date and time"},
        {"clock 2027-01-04", "line 1: clock takes a UTC date and time"},
        // Extra arguments and trailing characters are refused, not ignored.
        {"wait 10 20", "line 1: wait takes 1 argument"},
        {"tap 5 now", "line 1: tap takes 1 argument"},
        {"switch 3x", "line 1: bad sub-page number '3x'"},
        {"down 10 20px", "line 1: bad point '10 20px'"},
        {"report comm 1 int 2 3", "line 1: report takes SERVER WPARAM KIND VALUE"},
        {"card out Nowhere extra", "line 1: card takes out or in, and optionally a folder"},
        {"shot \"a.png\"x", "line 1: shot takes 1 argument"},
        // The unit says why it refuses a network (the device lists HomeNet, CafeFree and Office).
        {"wifi add HomeNet 0 0 -70", "line 1: the unit refused the network: it sees a network of that name "
                                     "already"},
        {kLongWifiName, "line 1: the unit refused the network: the name is longer than 259 characters"},
        {"wifi add A 0 0 -70\nwifi add B 0 0 -70\nwifi add C 0 0 -70\nwifi add D 0 0 -70\nwifi add E 0 0 "
         "-70\n"
         "wifi add F 0 0 -70\nwifi add G 0 0 -70\nwifi add H 0 0 -70",
         "line 8: the unit refused the network: it sees 10 networks already"},
    };
    for (const Case& c : cases) {
        // A new host for each case, since lines before the bad one do take effect: a switch, a
        // call or an added network would otherwise leak into the next case.
        HostFixture f;
        ASSERT_TRUE(f.Load()) << f.lastError;
        std::string error;
        // Both halves matter: Run has to report failure, and the text has to name the right line.
        EXPECT_FALSE(RunScript(f.host, c.script, error)) << c.script;
        // rfind with position 0 looks at the start of the text only, so this is a "starts with"
        // test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " -> " << error;
    }
}

// The switch has to come first, because page 17 makes button 1537 in SwitchSubPage. A report
// reaches the page while the script runs, but an answer only changes what a later request gives,
// so the test makes that request itself.
TEST(Script, tap_presses_the_shown_control_at_its_centre_and_reports_and_answers_reach_the_unit) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(RunScript(f.host,
                          "switch 7   # a sub-page\n"
                          "tap 1537\n"
                          "report comm 250 int 4\n"
                          "report setting 100 text \"x\\\"y\"\n"
                          "answer comm 250 int 9\n",
                          error))
        << error;
    // The whole list is compared: 7 comes from the script and 1 from the menu key, and a third
    // switch would fail the test.
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{7, 1})); // tap 1537 sent menu key 69
    // The page logs wParam and then lParam, so this is "report comm 250 int 4" as it arrived.
    EXPECT_GE(LineOf(L"[testpage17] WM_COMM_INFO 250 4"), 0);
    // The answer is what RequestInfo(250) gives from now on.
    f.host.CommParser()->RequestInfo(250);
    // The log still holds the reported 4, so the answer uses another number, 9, to be told apart
    // from it.
    EXPECT_GE(LineOf(L"[testpage17] WM_COMM_INFO 250 9"), 0);
}

// A hold needs a press before it; without one the script stops with "is not held", as the bad-line
// cases show.
TEST(Script, press_hold_release_and_wait_give_key_down_holds_and_up) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(RunScript(f.host, "switch 3\npress 1537\nhold 1537\nrelease 1537\nwait 10\n", error))
        << error;
    // The unit records calls to all its servers, so only the Comm ones whose name begins with Key
    // are kept, in the order they were made.
    std::vector<std::wstring> ops;
    for (const auto& call : qmr::unit::SimUnit::Instance().Calls())
        if (call.server == qmr::unit::Server::Comm && call.operation.rfind(L"Key", 0) == 0)
            ops.push_back(call.operation);
    // One hold line gives exactly one KeyHold, and the press adds none by itself.
    EXPECT_EQ(ops, (std::vector<std::wstring>{L"KeyDown", L"KeyHold", L"KeyUp"}));
    // The menu key opens sub-page 1 here just as a plain tap does.
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{3, 1}));
}

// The six numbers of a tip line are three pairs of show and kind, one for each slot: "1 12 0 0 0
// 0" shows kind 12 in slot 0 and leaves slots 1 and 2 empty. The touch comes last because page 255
// takes touches only while its tip is shown.
TEST(Script, tip_and_iconbar_reach_the_tip_page) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    std::string error;
    ASSERT_TRUE(RunScript(f.host, "tip 1 12 0 0 0 0\niconbar off\ntouch 5 5\n", error)) << error;
    // The numbers logged are wParam, then show and kind of slot 0.
    EXPECT_GE(LineOf(L"[testpage255] WM_TIP_COMMAND 1 1 12"), 0);
    // "iconbar off" arrives with lParam 1, not 0.
    EXPECT_GE(LineOf(L"[testpage255] WM_ICONBAR_SWITCH 1"), 0);
    // Point 5,5 lies in the strip of 800 by 60; with no tip shown the page would have logged
    // nothing.
    EXPECT_GE(LineOf(L"[testpage255] OnLButtonDown 5 5"), 0);
    // Button 9001 is made hidden, so finding it among the shown controls proves that the tip
    // brought it up.
    EXPECT_STREQ(f.host.ShownCtrl(9001)->GetCtrlState()->text.c_str(), L"tip 12");
}

// A server may be given by its short name or by its DLL name: "setting" and "QMRSettingParse.dll"
// set records of the same server here. GetSetting and RequestInfo are separate ways to read it,
// and answer-get may touch only the first.
TEST(Script, answer_get_sets_what_get_setting_hands_back_and_leaves_request_info_alone) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(RunScript(
        f.host, "answer-get setting 7 bytes 0102030405\nanswer-get QMRSettingParse.dll 9 int -2\n", error))
        << error;
    auto& unit = qmr::unit::SimUnit::Instance();
    auto setting = unit.Attach(qmr::unit::Server::Setting);
    // The 0xAA filling shows which bytes a call wrote.
    BYTE record[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // The record has 5 bytes and the room given is 4, so the call is refused; the first byte shows
    // it did not copy a part.
    EXPECT_FALSE(unit.GetSetting(setting, 7, record, 4));
    EXPECT_EQ(0xAA, record[0]);
    EXPECT_TRUE(unit.GetSetting(setting, 7, record, sizeof record));
    // With room for 6 the five bytes are copied and the sixth keeps its 0xAA, so nothing is
    // padded.
    EXPECT_EQ(0, std::memcmp(record, "\x01\x02\x03\x04\x05\xAA", 6));
    int32_t value = 0;
    // "int -2" is stored as a four-byte record, which fits the int32_t exactly.
    EXPECT_TRUE(unit.GetSetting(setting, 9, &value, sizeof value));
    EXPECT_EQ(-2, value);
    // RequestInfo 7 (the video mode, an int32 by pointer) still answers from the unit's table.
    struct Seen {
        // Static, so it can be passed as a plain function pointer; the result goes out through
        // ctx, which points at mode below.
        static LRESULT CallBack(UINT, WPARAM w, LPARAM l, void* ctx) {
            // For request 7, lParam is an address, so the value is copied out during the call and
            // not kept as a pointer.
            if (w == 7 && l != 0)
                std::memcpy(ctx, reinterpret_cast<const void*>(l), sizeof(int32_t));
            return 1;
        }
    };
    // Bytes 01 02 03 04 read as a little-endian int32. If the callback is not reached, or hands
    // over the script's record, mode keeps this value and the comparison fails.
    int32_t mode = 0x04030201;
    ASSERT_EQ(S_OK, unit.RegisterCallBack(setting, &Seen::CallBack, &mode));
    EXPECT_EQ(S_OK, unit.RequestInfo(setting, 7, 0));
    EXPECT_EQ(unit.IntSetting("video.mode"), mode);
    // Ends the registration while mode still exists, as the unit holds its address until then.
    unit.Detach(setting);
    // The unit is shared by the whole process, so the two records set here must not stay for later
    // tests.
    unit.ClearAnswers();
}

// Page 17 makes four controls on these sub-pages: 1537, 200, 100 and the hidden 300, hence "3 of 4
// drawn (1 hidden)". Page 255 has only its hidden button, as no tip was sent.
TEST(Script, the_summary_names_each_switch_with_the_controls_it_drew_and_why_others_are_not) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    std::string error;
    ASSERT_TRUE(RunScript(f.host, "switch 3\nswitch 5\n", error)) << error;
    const char* expected[] = {
        "switch 3: sub-page 3, page shown, 3 of 4 controls drawn (1 hidden)\n"
        "    1537 button, 200 button, 100 label \"sub 3\"\n",
        "switch 5: sub-page 5, page shown, 3 of 4 controls drawn (1 hidden)\n"
        "    1537 button, 200 button, 100 label \"sub 5\"\n",
        "page 255 (HostTestTip.dll): sub-page 0, page shown, 0 of 1 controls drawn (1 hidden)\n",
        "page 17 (HostTestPage.dll): sub-page 5, page shown, 3 of 4 controls drawn (1 hidden)\n",
    };
    std::string summary = f.host.Summary();
    for (const char* part : expected)
        EXPECT_NE(summary.find(part), std::string::npos) << part << "\nin:\n" << summary;

    // Controls of a page that is not shown are not drawn, whatever their own state.
    for (const auto& page : f.host.Pages())
        if (page->pageId == 17)
            page->page->ShowPage(0);
    // The summary is a plain string of one moment, so it has to be asked for again after the page
    // was hidden.
    summary = f.host.Summary();
    // Each control is counted under one reason: 300 as hidden by itself, the other three as lying
    // on a page not shown, 1 + 3 = 4.
    const char* hidden = "page 17 (HostTestPage.dll): sub-page 5, page not shown, 0 of 4 controls drawn "
                         "(1 hidden; 3 on a page not shown: sub-page 5)\n";
    EXPECT_NE(summary.find(hidden), std::string::npos) << summary;
}

// Checks both directions: each name in the table must resolve, and the table must cover the unit's
// full set of servers.
TEST(Script, every_server_name_the_readme_lists_is_accepted_and_every_server_is_listed) {
    std::ifstream readme(QMR_HOST_README);
    ASSERT_TRUE(readme) << QMR_HOST_README;
    // Rows of the server table: | `short` | `FileStem` ... |
    const std::regex row(R"(^\| `([a-z]+)` \| `([A-Za-z]+)`)");
    std::set<int> listed;
    std::string line;
    while (std::getline(readme, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row))
            continue;
        // Both start at -1, so a name that fails to resolve does not reuse the number of the row
        // before.
        int byName = -1, byFile = -1;
        EXPECT_TRUE(qmr::host::ServerFromName(m[1], byName)) << m[1];
        // The table gives the file stem only, while the lookup is tried with the extension, as
        // scripts may write it.
        EXPECT_TRUE(qmr::host::ServerFromName(m[2].str() + ".dll", byFile)) << m[2];
        EXPECT_EQ(byName, byFile) << line;
        listed.insert(byName);
    }
    // A set drops repeats, so two rows for one server cannot make up for a server left out.
    EXPECT_EQ(static_cast<size_t>(qmr::unit::kServerCount), listed.size());
}

TEST(Script, a_tip_of_a_kind_the_tip_strip_lacks_runs_with_a_warning_and_the_readme_lists_every_kind) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    std::istringstream in("tip 1 12 1 0 0 0\ntip 1 99 0 0 1 -4\n");
    qmr::host::ScriptRunner runner(f.host);
    std::string error;
    ASSERT_TRUE(runner.Run(in, error)) << error;
    EXPECT_GE(LineOf(L"[testpage255] WM_TIP_COMMAND 1 1 99"), 0);
    const std::string kinds = " is not one the tip strip has (" + qmr::host::TipKinds::List() + ")";
    // In "tip 1 99 0 0 1 -4" the pairs are 1 99, 0 0 and 1 -4, so one line gives two warnings, for
    // slots 0 and 2.
    EXPECT_EQ(runner.Warnings(), (std::vector<std::string>{"line 2: tip kind 99 in slot 0" + kinds,
                                                           "line 2: tip kind -4 in slot 2" + kinds}));

    // Rows of the README's tip kind table: | 1, 15, 16 | volume ... |
    std::ifstream readme(QMR_HOST_README);
    ASSERT_TRUE(readme) << QMR_HOST_README;
    std::string line;
    bool inTable = false;
    std::set<int> listed;
    while (std::getline(readme, line)) {
        // Each heading of this level switches the flag, so number rows of other tables are passed
        // over.
        if (line.rfind("### ", 0) == 0)
            inTable = line == "### Tip kinds";
        std::smatch m;
        if (!inTable || !std::regex_search(line, m, std::regex(R"(^\| ([0-9, ]+) \|)")))
            continue;
        // A cell such as "1, 15, 16" is split at its commas; stoi skips the blank left before 15
        // and 16.
        std::istringstream numbers(m[1].str());
        for (std::string n; std::getline(numbers, n, ',');)
            listed.insert(std::stoi(n));
    }
    listed.erase(0); // "none"
    std::set<int> known;
    // The range starts at -1 to catch a negative kind taken as known. A listed kind of 256 or more
    // would be missing from this set and fail the comparison.
    for (int kind = -1; kind < 256; ++kind)
        if (qmr::host::TipKinds::Known(kind))
            known.insert(kind);
    EXPECT_EQ(known, listed);
}

TEST(Script, a_stop_ends_the_script_between_lines_and_cuts_a_long_wait_short) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    qmr::host::ScriptRunner runner(f.host);
    // Asked for once virtual time is 2 s in: inside the wait of line 2.
    const uint64_t start = qmr::clock::Now();
    // The condition refers to start by reference, so both must stay in scope until Run returns.
    runner.StopWhen([&] { return qmr::clock::Now() - start >= 2000; });
    std::istringstream in("switch 3\nwait 3600000\nswitch 4\n");
    std::string error;
    // A stop is not an error: Run still returns true, and Stopped tells the two endings apart.
    ASSERT_TRUE(runner.Run(in, error)) << error;
    EXPECT_TRUE(runner.Stopped());
    EXPECT_EQ(runner.StoppedAfter(), 2);
    // The condition turns true at 2000 ms, so less than 3000 ms means the hour-long wait was left
    // within a second of virtual time.
    EXPECT_LT(qmr::clock::Now() - start, 3000u);
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{3}));

    // The stop belongs to the runner and not to the host, so a second runner on the same host
    // works normally.
    qmr::host::ScriptRunner unstopped(f.host);
    unstopped.StopWhen([] { return false; });
    std::istringstream again("switch 4\n");
    ASSERT_TRUE(unstopped.Run(again, error)) << error;
    EXPECT_FALSE(unstopped.Stopped());
}

TEST(Script, a_long_script_keeps_the_latest_switches_and_warnings_and_counts_the_earlier_ones) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    // Two switches and three warnings more than the host and the runner keep, so the two counts of
    // left-out entries differ and cannot be mixed up.
    const size_t switches = qmr::host::Host::kMaxSwitches + 2,
                 tips = qmr::host::ScriptRunner::kMaxWarnings + 3;
    std::string script;
    // Only the last switch goes to 3, which lets the test see that the newest entry was kept.
    for (size_t i = 0; i < switches; ++i)
        script += i + 1 == switches ? "switch 3\n" : "switch 7\n";
    for (size_t i = 0; i < tips; ++i)
        script += "tip 1 99 0 0 0 0\n";
    std::istringstream in(script);
    qmr::host::ScriptRunner runner(f.host);
    std::string error;
    ASSERT_TRUE(runner.Run(in, error)) << error;

    ASSERT_EQ(qmr::host::Host::kMaxSwitches, f.host.Switches().size());
    EXPECT_EQ(2u, f.host.SwitchesLeftOut());
    EXPECT_EQ(3u, f.host.Switches().back());
    // The count stands right behind the closing bracket of the switch list in the dump.
    EXPECT_NE(std::string::npos, f.host.Dump().find("],\"switchesLeftOut\":2,"));

    ASSERT_EQ(qmr::host::ScriptRunner::kMaxWarnings, runner.Warnings().size());
    EXPECT_EQ(3u, runner.WarningsLeftOut());
    // The switches fill the first lines, so tip number i is on line switches + i. The three oldest
    // warnings are dropped, and the first one kept is that of tip 4.
    EXPECT_EQ(0u,
              runner.Warnings().front().rfind("line " + std::to_string(switches + 4) + ": tip kind 99", 0))
        << runner.Warnings().front();
    EXPECT_EQ(0u, runner.Warnings().back().rfind("line " + std::to_string(switches + tips) + ": ", 0))
        << runner.Warnings().back();
}
