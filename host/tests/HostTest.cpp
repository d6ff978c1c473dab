// The host core with the test plug-ins: loading, hand-ins, menu keys, touch routing, timers, the dump.
#include "HostTestSupport.h"
#include <QMRCtrlState.h>

#include <qmr/render/Renderer.h>
#include <qmr/text.h>
#include <qmr/unit/SimUnit.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

using hosttest::HostFixture;
using hosttest::LineOf;

// The order is read from the debug log that the fixture cleared before loading, so the lines
// searched here come from this start and load.
TEST(Host, loads_a_page_and_hands_callback_window_and_interfaces_by_kind_before_initialising_it) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    const std::wstring steps[] = {L"SetCallBackFunAndHWnd callback window",
                                  L"AddInterfacePointer 0",
                                  L"AddInterfacePointer 2",
                                  L"AddInterfacePointer 255",
                                  L"InitPage",
                                  L"ShowPage 1"};
    int at = 0;
    for (const auto& step : steps) {
        // Each search starts one line after the previous hit. A step logged only before its
        // predecessor gives -1, which fails the check against at, just as a step that was never
        // logged does.
        int line = LineOf(L"[testpage17] " + step, at);
        ASSERT_GE(line, at) << "missing or out of order: " << qmr::Utf8FromWide(step);
        at = line + 1;
    }
    // This search covers the whole log from its first line: interface kind 2 must not have been
    // reported as null at any time.
    EXPECT_EQ(LineOf(L"AddInterfacePointer 2 null"), -1);
    ASSERT_NE(f.host.Find(17), nullptr);
    EXPECT_NE(f.host.Find(17)->page->m_pCtrlHost, nullptr);
    EXPECT_EQ(f.host.Find(17)->page->m_pCommParser, f.host.CommParser());
}

// The host is started directly instead of through Load, which would also load the test page and
// spoil the final check that no page is held. The fixture did copy QMRCommParser.dll, so its
// refusal is about what the library is, while NoSuchPage.dll fails because there is no such file.
TEST(Host, refuses_a_library_that_is_not_a_page_plugin_and_a_missing_file) {
    HostFixture f;
    std::string error;
    ASSERT_TRUE(f.host.Start(error)) << error;
    EXPECT_FALSE(f.host.LoadPage(L"QMRCommParser.dll", error));
    EXPECT_NE(error.find("not a page plug-in"), std::string::npos) << error;
    EXPECT_FALSE(f.host.LoadPage(L"NoSuchPage.dll", error));
    EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
    EXPECT_TRUE(f.host.Pages().empty());
}

TEST(Host, a_menu_key_from_the_unit_becomes_a_switch_on_the_next_turn_not_inside_the_key_call) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(f.host.Switch(4, error)) << error;
    IQMRCtrlBase* button = f.host.ShownCtrl(1537);
    ASSERT_NE(button, nullptr);
    f.host.TouchDown(POINT{10, 60});
    f.host.TouchUp(POINT{10, 60});
    // Key 69 went through the common parser; the switch waits for the loop.
    bool sawKeyUp = false;
    // The call list may hold other calls, so the loop gathers a match from any of them. The
    // arguments must be exactly one value, 69.
    for (const auto& call : qmr::unit::SimUnit::Instance().Calls())
        sawKeyUp |= call.server == qmr::unit::Server::Comm && call.operation == L"KeyUp" &&
                    call.args == std::vector<int64_t>{69};
    EXPECT_TRUE(sawKeyUp);
    // The touch is over, yet only the test's own switch to 4 is recorded. Turn then adds sub page
    // 1, which belongs to key 69. Switching inside the key call would already show {4, 1} here.
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{4}));
    f.host.Turn();
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{4, 1}));
    EXPECT_GE(LineOf(L"[testpage17] SwitchSubPage 1"), 0);
}

TEST(Host, common_parser_reports_reach_the_settings_page_window_proc) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    // No Turn or Wait follows, so the report must have reached the page's window procedure by the
    // time Inject returns.
    ASSERT_TRUE(qmr::unit::SimUnit::Instance().Inject(qmr::unit::Server::Comm,
                                                      qmr::unit::Report::Value(WM_COMM_INFO, 250, 3)));
    EXPECT_GE(LineOf(L"[testpage17] WM_COMM_INFO 250 3"), 0);
}

// The tip flag is needed twice: the constructor uses it to copy HostTestTip.dll to the device, and
// Load uses it to load that library ahead of the settings page.
TEST(Host, a_touch_goes_to_the_tip_page_when_it_takes_it_and_to_the_settings_controls_otherwise) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    std::string error;
    ASSERT_TRUE(f.host.Switch(3, error)) << error;

    // No tip shown: a touch in the strip reaches the settings page's own handlers.
    f.host.TouchDown(POINT{20, 20});
    f.host.TouchUp(POINT{20, 20});
    EXPECT_GE(LineOf(L"[testpage17] OnLButtonDown 20 20"), 0);
    EXPECT_EQ(LineOf(L"[testpage255] OnLButtonDown"), -1);

    stTipCommand tip = {{1, 0, 0}, {5, 0, 0}};
    ASSERT_TRUE(f.host.TipCommand(tip, error)) << error;
    // The command is accepted first and the refresh count is read after one turn of the loop.
    f.host.Turn();
    EXPECT_EQ(f.host.Find(255)->tipRefreshes, 1);
    // The first touch left [testpage17] lines in the log. Without clearing them, the later check
    // that the settings page saw nothing of the tip's touch would fail.
    qmr::debuglog::Clear();
    f.host.TouchDown(POINT{20, 20});
    f.host.TouchMove(POINT{30, 20});
    f.host.TouchUp(POINT{30, 20});
    EXPECT_GE(LineOf(L"[testpage255] OnLButtonDown 20 20"), 0);
    EXPECT_GE(LineOf(L"[testpage255] OnMouseMove 30 20"), 0);
    EXPECT_GE(LineOf(L"[testpage255] OnLButtonUp 30 20"), 0);
    EXPECT_EQ(LineOf(L"[testpage17]"), -1);

    // Below the strip: the settings control under the point, then the page's handler.
    f.host.TouchDown(POINT{350, 120});
    f.host.TouchUp(POINT{350, 120});
    // The log is not cleared before this touch, but the check just above proved it free of
    // [testpage17] lines, so both indexes belong to this touch. The control's command must have
    // the lower index, which means it ran before the page's own handler.
    int command = LineOf(L"[testpage17] command 200");
    EXPECT_GE(command, 0);
    EXPECT_GT(LineOf(L"[testpage17] OnLButtonUp 350 120"), command);
    // A hidden control takes nothing.
    qmr::debuglog::Clear();
    f.host.TouchDown(POINT{350, 320});
    f.host.TouchUp(POINT{350, 320});
    EXPECT_EQ(LineOf(L"command 300"), -1);
}

TEST(Host, a_held_bound_control_repeats_its_key_while_time_passes_under_the_finger) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(f.host.Switch(4, error));
    // Calls made while loading and switching are dropped, so the list compared below starts with
    // this touch.
    qmr::unit::SimUnit::Instance().ClearCalls();
    f.host.TouchDown(POINT{10, 60});
    // The fixture runs on the virtual clock, so the repeats are exact: they fall at 500, 700 and
    // 900 ms, which makes three KeyHold calls, the last one at the very end of the wait.
    ASSERT_TRUE(f.host.Wait(900)); // the framework's repeat: 500 ms, then every 200 ms
    f.host.TouchUp(POINT{10, 60});
    // Another second passes after the release. A repeat that was still running would add KeyHold
    // calls behind KeyUp and break the comparison.
    f.host.Wait(1000);
    std::vector<std::wstring> ops;
    // Searching backwards from position 0 can match only at the start, so this keeps the
    // operations whose name begins with Key, in call order.
    for (const auto& call : qmr::unit::SimUnit::Instance().Calls())
        if (call.server == qmr::unit::Server::Comm && call.operation.rfind(L"Key", 0) == 0)
            ops.push_back(call.operation);
    EXPECT_EQ(ops, (std::vector<std::wstring>{L"KeyDown", L"KeyHold", L"KeyHold", L"KeyHold", L"KeyUp"}));
}

TEST(Host, a_page_timer_fires_when_its_time_has_passed_under_wait) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(f.host.Switch(2, error));
    // The two waits enclose the due time of 1000 ms after the switch: nothing may fire after 999
    // ms, and one more millisecond must be enough.
    ASSERT_TRUE(f.host.Wait(999));
    EXPECT_EQ(LineOf(L"timer fired"), -1);
    ASSERT_TRUE(f.host.Wait(1));
    EXPECT_GE(LineOf(L"[testpage17] timer fired"), 0);
    EXPECT_STREQ(f.host.ShownCtrl(100)->GetCtrlState()->text.c_str(), L"timer fired");
}

TEST(Host, stopping_closes_the_settings_page_and_destroys_the_tip_page) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    // The fixture's destructor calls Stop as well, so Stop has to cope with a host that is already
    // stopped.
    f.host.Stop();
    EXPECT_GE(LineOf(L"[testpage17] ClosePage"), 0);
    EXPECT_GE(LineOf(L"[testpage17] destroyed"), 0);
    // The two pages end differently: the settings page is closed and then destroyed, while the tip
    // page is destroyed without a ClosePage call.
    EXPECT_EQ(LineOf(L"[testpage255] ClosePage"), -1);
    EXPECT_GE(LineOf(L"[testpage255] destroyed"), 0);
    EXPECT_TRUE(f.host.Pages().empty());
}

// SDL2 and the sound, bus and display libraries it pulls in are loaded by the first screen window only.
TEST(Host, pages_loaded_and_drawn_without_a_window_leave_sdl_unloaded) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    f.host.Turn();
    qmr::render::Renderer renderer;
    renderer.DrawAll(f.host.DisplayLists());
    EXPECT_EQ(dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST(Host, the_dump_holds_every_control_of_each_page_the_unit_calls_and_the_debug_log) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    std::string error;
    ASSERT_TRUE(f.host.Switch(5, error));
    f.host.TouchDown(POINT{10, 60});
    f.host.TouchUp(POINT{10, 60});
    // The dump is taken without a Turn after the touch. Key 69 asks for sub page 1, but that
    // switch is still waiting, so the dump must show sub page 5.
    std::string dump = f.host.Dump();
    auto has = [&](const std::string& piece) { return dump.find(piece) != std::string::npos; };
    EXPECT_TRUE(has("{\"pages\":[{\"page\":17,")) << dump.substr(0, 200);
    EXPECT_TRUE(has("\"subpage\":5"));
    // The touched point (10, 60) lies inside this rectangle, which is why the dump also holds the
    // KeyUp call with key 69.
    EXPECT_TRUE(has("{\"id\":1537,\"type\":\"button\",\"page\":17,\"subPage\":5,\"rect\":[2,53,137,109],"
                    "\"visible\":true,\"enabled\":true"));
    EXPECT_TRUE(has("{\"id\":300,\"type\":\"button\"")); // hidden, still held
    EXPECT_TRUE(has("\"text\":\"sub 5\""));
    EXPECT_TRUE(has("{\"server\":\"QMRCommParser\",\"op\":\"KeyUp\",\"args\":[69]}"));
    EXPECT_TRUE(has("\"debug\":["));
    EXPECT_TRUE(has("[testpage17] SwitchSubPage 5"));
}

TEST(Host, each_menu_key_code_switches_to_its_sub_page) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    const std::pair<UINT, UINT> keys[] = {{69, 1},  {66, 15}, {67, 4}, {70, 3},   {73, 6},
                                          {74, 7},  {79, 8},  {76, 9}, {110, 18}, {116, 20},
                                          {96, 14}, {77, 10}, {72, 5}, {91, 12},  {172, 17}};
    std::vector<UINT> expected;
    for (const auto& [key, subPage] : keys) {
        // The keys go straight to the common parser, so no button has to be shown for them. Each
        // needs its own Turn, because the switch is carried out there.
        f.host.CommParser()->KeyDown(key);
        f.host.CommParser()->KeyUp(key);
        f.host.Turn();
        expected.push_back(subPage);
        // The whole history is compared after each key, so a missing, doubled or wrong switch is
        // reported at the key that caused it.
        EXPECT_EQ(f.host.Switches(), expected) << "key " << key;
    }
    // A key that is not a menu key switches nothing.
    f.host.CommParser()->KeyUp(255);
    f.host.Turn();
    EXPECT_EQ(f.host.Switches(), expected);
}
