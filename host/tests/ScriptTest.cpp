// Script lines drive the host; a bad line stops the script with its number and the reason.
#include "HostTestSupport.h"

#include "qmr/host/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>

using hosttest::HostFixture;
using hosttest::LineOf;

namespace {
bool RunScript(qmr::host::Host& host, const std::string& text, std::string& error) {
    std::istringstream in(text);
    qmr::host::ScriptRunner runner(host);
    return runner.Run(in, error);
}
} // namespace

TEST(Script, bad_lines_stop_with_their_line_number_and_reason) {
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
        {"report comm 1 text \"open", "line 1: unterminated text"},
        {"wait", "line 1: wait takes 1 argument"},
        {"tip 1 2 3", "line 1: tip takes 6 arguments"},
        {"iconbar maybe", "line 1: iconbar takes on or off"},
        {"tip 1 2 0 0 0 0", "line 1: no tip page (255) is loaded"},
    };
    for (const Case& c : cases) {
        HostFixture f;
        ASSERT_TRUE(f.Load()) << f.lastError;
        std::string error;
        EXPECT_FALSE(RunScript(f.host, c.script, error)) << c.script;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " -> " << error;
    }
}

TEST(Script, tap_presses_the_shown_control_at_its_centre_and_reports_and_answers_reach_the_unit) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(RunScript(f.host,
                          "switch 7   # a sub-page\n"
                          "tap 1537\n"
                          "report comm 250 int 4\n"
                          "report setting 3 text \"x\\\"y\"\n"
                          "answer comm 250 int 9\n",
                          error))
        << error;
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{7, 1})); // tap 1537 sent menu key 69
    EXPECT_GE(LineOf(L"[testpage17] WM_COMM_INFO 250 4"), 0);
    // The answer is what RequestInfo(250) gives from now on.
    f.host.CommParser()->RequestInfo(250);
    EXPECT_GE(LineOf(L"[testpage17] WM_COMM_INFO 250 9"), 0);
}

TEST(Script, press_hold_release_and_wait_give_key_down_holds_and_up) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(RunScript(f.host, "switch 3\npress 1537\nhold 1537\nrelease 1537\nwait 10\n", error))
        << error;
    std::vector<std::wstring> ops;
    for (const auto& call : qmr::unit::SimUnit::Instance().Calls())
        if (call.server == qmr::unit::Server::Comm && call.operation.rfind(L"Key", 0) == 0)
            ops.push_back(call.operation);
    EXPECT_EQ(ops, (std::vector<std::wstring>{L"KeyDown", L"KeyHold", L"KeyUp"}));
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{3, 1}));
}

TEST(Script, tip_and_iconbar_reach_the_tip_page) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    std::string error;
    ASSERT_TRUE(RunScript(f.host, "tip 1 12 0 0 0 0\niconbar off\ntouch 5 5\n", error)) << error;
    EXPECT_GE(LineOf(L"[testpage255] WM_TIP_COMMAND 1 1 12"), 0);
    EXPECT_GE(LineOf(L"[testpage255] WM_ICONBAR_SWITCH 1"), 0);
    EXPECT_GE(LineOf(L"[testpage255] OnLButtonDown 5 5"), 0);
    EXPECT_STREQ(f.host.ShownCtrl(9001)->GetCtrlState()->text.c_str(), L"tip 12");
}
