// The tip page in the host: loaded from the device, driven by the host's commands and script lines.
#include "TipTestSupport.h"

#include "qmr/host/Host.h"
#include "qmr/host/ScriptRunner.h"

#include <qmr/clock.h>
#include <qmr/render/Renderer.h>

#include <map>
#include <sstream>

using qmr::unit::Server;
using qmr::unit::SimUnit;

namespace {

// The calls to a server without the requests a tip makes as it is built.
std::vector<std::string> CallsTo(Server server) {
    return tiptest::CallLines(server, false);
}

// These tests drive the page through a running host: it is loaded from a library in a temporary
// device, takes commands through its window or script lines, and is judged by the controls on
// screen and the calls the unit logs.
class HostTips : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the host starts, so nothing in start-up or page loading runs against the real
        // clock.
        qmr::clock::UseVirtual();
        for (const std::string& f : tiptest::PageServers())
            tiptest::InstallFile(device, std::string(QMR_PARSER_SERVER_DIR) + "/" + f, f);
        tiptest::InstallFile(device, HINTSTRIP_DLL_PATH, "HintStrip.dll");
        // The log is emptied before the page is loaded, not after, because the registration test
        // counts calls made during loading.
        qmr::unit::SimUnit::Instance().Restart();
        qmr::unit::SimUnit::Instance().ClearCalls();
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs and calls Stop on a
        // host that did not start.
        ASSERT_TRUE(host.Start(error)) << error;
        ASSERT_TRUE(host.LoadPage(L"HintStrip.dll", error)) << error;
        // 255 is the id that QueryPageId reports. The tests use tip without checking it again, so
        // a null must end the set-up.
        tip = host.Find(255);
        ASSERT_NE(nullptr, tip);
    }
    void TearDown() override { host.Stop(); }

    bool Run(const std::string& script) {
        std::istringstream in(script);
        std::string error;
        // Each call gets a new runner, so a key pressed in one script and released in the next
        // relies on state kept by the host. A failed script is reported here and also returned, so
        // callers can stop on it.
        bool ok = qmr::host::ScriptRunner(host).Run(in, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // The tips' skins and texts of the assembled default device.
    void InstallTipFiles() {
        for (const char* file :
             {"HintStrip.QSkin", "OrmaHintStrip.QSkin", "UUIDTip.QSkin", "VOICE.QSkin", "Audio.lng",
              "Launcherlang.lng", "DVD.lng", "TV.lng", "VelOnline.lng", "OrMaTipInfo.lng", "UUIDInfo.lng"})
            tiptest::InstallFile(device, std::string(QMR_ASSEMBLED_DEVICE_DIR) + "/fs/Windows/" + file, file);
    }
    void Command(stTipCommand command) {
        // The message is sent, not posted: the pointer refers to this function's own copy of the
        // command, which is gone once it returns.
        SendMessageW(tip->wnd, WM_TIP_COMMAND, 1, reinterpret_cast<LPARAM>(&command));
    }

    // Declared before host so that it is destroyed after it: the host's files outlive the host.
    qmr::testing::TempDevice device;
    qmr::host::Host host;
    qmr::host::HostedPage* tip = nullptr;
};

} // namespace

TEST_F(HostTips, the_host_loads_the_page_which_makes_and_registers_its_parsers) {
    EXPECT_EQ(0, tip->createResult);
    int registrations = 0;
    for (const auto& c : qmr::unit::SimUnit::Instance().Calls())
        registrations += c.operation == L"RegisterEventCallBack" ? 1 : 0;
    // A lower bound: the page registers each of its nine parsers once, and further registrations
    // do no harm.
    EXPECT_GE(registrations, 9);
}

TEST_F(HostTips, icon_bar_lines_show_and_hide_the_bar) {
    ASSERT_TRUE(Run("iconbar on\n"));
    IQMRCtrlBase* panel = host.ShownCtrl(4900);
    ASSERT_NE(nullptr, panel);
    RECT r = {};
    panel->GetCtrlRect(&r);
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(409, 0, 680, 62), r));
    EXPECT_GE(tip->tipRefreshes, 1);
    ASSERT_TRUE(Run("iconbar off\n"));
    EXPECT_EQ(nullptr, host.ShownCtrl(4900));
}

TEST_F(HostTips, commands_through_the_page_window_show_move_and_hide_the_volume_tip) {
    // The first array switches the slots on, the second gives each slot its tip kind: here kind 1
    // in slot 0.
    Command({{1, 0, 0}, {1, 0, 0}});
    IQMRCtrlBase* background = host.ShownCtrl(4887);
    ASSERT_NE(nullptr, background);
    RECT r = {};
    background->GetCtrlRect(&r);
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(170, 0, 631, 67), r));
    // The unit answered the tip's requests: the volume shows with its range.
    EXPECT_NE(nullptr, host.ShownCtrl(4880));

    Command({{1, 1, 0}, {1, 1, 0}}); // slot 1 takes it over
    EXPECT_EQ(background, host.ShownCtrl(4887));
    background->GetCtrlRect(&r);
    // Only the origin moved, from y 0 to y 340; the size stays 461 by 67. The same pointer above
    // shows that the control was moved, not made anew.
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(170, 340, 631, 407), r));

    // Slot 0 names kind 1 just as in the previous command, so it counts as unchanged and does not
    // take the tip back from slot 1.
    Command({{1, 0, 0}, {1, 0, 0}}); // slot 1 hidden: the tip leaves the screen
    EXPECT_EQ(nullptr, host.ShownCtrl(4887));

    // Shown again: the same controls come back on screen and take touches.
    Command({{1, 1, 0}, {1, 14, 0}});
    // Kind 14 shares this background with kind 1, so the pointer from the start of the test must
    // still match.
    EXPECT_EQ(background, host.ShownCtrl(4887));
    background->GetCtrlRect(&r);
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(170, 340, 631, 407), r));
    ASSERT_NE(nullptr, host.ShownCtrl(4891));
    EXPECT_TRUE(background->HitTest(POINT{300, 370}));
}

TEST_F(HostTips, a_tap_on_each_kind_of_tip_button_reaches_the_unit) {
    for (const char* skin : {"HintStrip.QSkin", "OrmaHintStrip.QSkin", "UUIDTip.QSkin"})
        tiptest::InstallFile(device, std::string(QMR_ASSEMBLED_DEVICE_DIR) + "/fs/Windows/" + skin, skin);
    struct Case {
        // The line holds an on flag and a kind for each slot, so "tip 0 0 1 36 0 0" shows kind 36
        // in slot 1.
        const char* tip; // the tip line that shows it
        UINT id;
        Server server;
        const char* call; // the first call the tap makes
    } cases[] = {
        {"tip 1 12 0 0 0 0", 4868, Server::Comm, "KeyDown 24"},          // a keyboard key
        {"tip 1 2 0 0 0 0", 4894, Server::Bluetooth, "KeyDown 3"},       // the call tip's hang-up
        {"tip 1 30 0 0 0 0", 5009, Server::Comm, "KeyDown 82"},          // a call-centre button
        {"tip 0 0 1 36 0 0", 5032, Server::Comm, "SendCommand 244 1 1"}, // a UUID button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        ASSERT_TRUE(Run(std::string(c.tip) + "\n"));
        // Cleared after the tip is up, so that the first logged call comes from the tap.
        SimUnit::Instance().ClearCalls();
        ASSERT_TRUE(Run("tap " + std::to_string(c.id) + "\n"));
        const std::vector<std::string> calls = CallsTo(c.server);
        ASSERT_FALSE(calls.empty());
        // rfind with position 0 tests for a prefix; arguments logged after the expected text do
        // not matter.
        EXPECT_EQ(0u, calls.front().rfind(c.call, 0)) << calls.front();
        ASSERT_TRUE(Run("tip 0 0 0 0 0 0\n"));
    }
}

TEST_F(HostTips, a_held_tip_key_looks_pressed_repeats_and_a_release_outside_a_button_is_no_command) {
    tiptest::InstallFile(device, std::string(QMR_ASSEMBLED_DEVICE_DIR) + "/fs/Windows/HintStrip.QSkin",
                         "HintStrip.QSkin");
    ASSERT_TRUE(Run("tip 1 12 0 0 0 0\n"));
    SimUnit::Instance().ClearCalls();
    // Press and release run as separate scripts because the pressed state has to be read in
    // between.
    ASSERT_TRUE(Run("press 4868\n"));
    EXPECT_TRUE(host.ShownCtrl(4868)->GetCtrlState()->pressed);
    ASSERT_TRUE(Run("hold 4868\nrelease 4868\n"));
    EXPECT_FALSE(host.ShownCtrl(4868)->GetCtrlState()->pressed);
    EXPECT_EQ((std::vector<std::string>{"KeyDown 24", "KeyHold 24", "KeyUp 24"}), CallsTo(Server::Comm));

    tiptest::InstallFile(device, std::string(QMR_ASSEMBLED_DEVICE_DIR) + "/fs/Windows/UUIDTip.QSkin",
                         "UUIDTip.QSkin");
    ASSERT_TRUE(Run("tip 0 0 1 36 0 0\n"));
    RECT r = host.ShownCtrl(5032)->GetCtrlState()->rect;
    SimUnit::Instance().ClearCalls();
    const std::string at =
        std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
    // The touch starts at the button's centre and ends 40 pixels beyond its lower right corner, so
    // the release misses it.
    ASSERT_TRUE(Run("down " + at + "\nmove " + std::to_string(r.right + 40) + " " +
                    std::to_string(r.bottom + 40) + "\nup " + std::to_string(r.right + 40) + " " +
                    std::to_string(r.bottom + 40) + "\n"));
    EXPECT_TRUE(CallsTo(Server::Comm).empty());
    // The counterpart: the same button does send when let go inside, so the empty log above is not
    // due to a dead button.
    ASSERT_TRUE(Run("down " + at + "\nup " + at + "\n"));
    EXPECT_FALSE(CallsTo(Server::Comm).empty());
}

TEST_F(HostTips, no_tip_kind_in_any_slot_draws_past_the_screen) {
    InstallTipFiles();
    const RECT screen = {0, 0, qmr::render::kScreenWidth, qmr::render::kScreenHeight};
    std::map<int, int> slotsDrawn; // kind -> slots it was drawn in
    for (int kind = 1; kind <= 40; ++kind) {
        for (int slot = 0; slot < TIP_SLOT_COUNT; ++slot) {
            std::string line = "tip";
            for (int s = 0; s < TIP_SLOT_COUNT; ++s)
                line += s == slot ? " 1 " + std::to_string(kind) : " 0 0";
            SCOPED_TRACE(line);
            // For kind 5 in slot 1 the line reads "tip 0 0 1 5 0 0".
            ASSERT_TRUE(Run(line + "\nwait 100\n"));
            bool drawn = false;
            for (const auto* list : host.DisplayLists()) {
                for (IQMRCtrlBase* ctrl : *list) {
                    const stCtrlState& s = *ctrl->GetCtrlState();
                    if (!qmr::render::IsDrawn(s))
                        continue;
                    // The bounds check covers the controls of every page, but only this page's
                    // controls count as the tip being drawn.
                    drawn = drawn || s.pageId == 255;
                    // What a control paints: its rectangle, and its text rectangle when it has a text.
                    RECT r = s.rect;
                    if (!IsRectEmpty(&s.textRect) && !s.text.empty())
                        UnionRect(&r, &r, &s.textRect);
                    // Right and bottom are exclusive edges, so they may equal the screen's size.
                    EXPECT_TRUE(r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
                                r.bottom <= screen.bottom)
                        << "control " << s.id << " at " << r.left << "," << r.top << " " << r.right << ","
                        << r.bottom;
                }
            }
            // Adding 0 still creates the entry, so kinds that draw nothing are checked below as
            // well.
            slotsDrawn[kind] += drawn ? 1 : 0;
            // Emptied after each round, so no tip is left over to count for the next kind or slot.
            ASSERT_TRUE(Run("tip 0 0 0 0 0 0\n"));
        }
    }
    // Every tip with a look was drawn in each slot; kinds 11, 25 and 26 and those without a builder draw
    // nothing.
    std::vector<int> shown;
    for (const auto& [kind, slots] : slotsDrawn) {
        EXPECT_TRUE(slots == 0 || slots == TIP_SLOT_COUNT) << kind;
        if (slots != 0)
            shown.push_back(kind);
    }
    // The map iterates in ascending order of kind, so this list must be sorted too. A kind that
    // gains or loses its look has to be changed here.
    EXPECT_EQ((std::vector<int>{1,  2,  4,  5,  6,  7,  8,  9,  12, 14, 15, 16,
                                19, 24, 30, 31, 32, 33, 34, 35, 36, 37, 38}),
              shown);
}

TEST_F(HostTips, tip_keys_rest_on_their_normal_faces_and_the_call_keys_are_green_and_red) {
    InstallTipFiles();
    ASSERT_TRUE(Run("tip 1 2 0 0 0 0\n"));
    qmr::render::Renderer screen;
    // A pixel of a key's face, clear of its icon: 0x00RRGGBB.
    auto face = [&](UINT id) {
        // Drawn afresh on each call, so the pixel shows the key's present state.
        screen.DrawAll(host.DisplayLists());
        const RECT r = host.ShownCtrl(id)->GetCtrlState()->rect;
        return screen.Pixel(r.left + 12, (r.top + r.bottom) / 2);
    };
    // The shift binds tighter than the mask: 0x0020A040 gives red 32, green 160 and blue 64.
    auto red = [](uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); };
    auto green = [](uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); };
    auto blue = [](uint32_t c) { return static_cast<int>(c & 0xFF); };
    const uint32_t answer = face(4893), hangUp = face(4895);
    // Margins, not exact colours, leave room for a changed shade: green 160 passes against red 32
    // (over 92) and blue 64 (over 104).
    EXPECT_GT(green(answer), red(answer) + 60) << std::hex << answer;
    EXPECT_GT(green(answer), blue(answer) + 40) << std::hex << answer;
    EXPECT_GT(red(hangUp), green(hangUp) + 60) << std::hex << hangUp;
    EXPECT_GT(red(hangUp), blue(hangUp) + 60) << std::hex << hangUp;
    // Each key looks different while it is held, and as before once let go.
    for (UINT id : {4893u, 4895u, 4894u, 4899u}) {
        SCOPED_TRACE(id);
        const uint32_t rest = face(id);
        ASSERT_TRUE(Run("press " + std::to_string(id) + "\n"));
        // No release has been sent yet, so this samples the held face; the last check then needs
        // exactly the resting pixel again.
        EXPECT_NE(rest, face(id));
        ASSERT_TRUE(Run("release " + std::to_string(id) + "\n"));
        EXPECT_EQ(rest, face(id));
    }
}
