// The screen window's keys: sub-pages by number, tips by kind, the key list, screenshots and quitting.
#include "HostTestSupport.h"

#include "qmr/host/WindowKeys.h"

#include <qmr/render/Renderer.h>

#include <gtest/gtest.h>

#include <sstream>

using hosttest::HostFixture;
using hosttest::LineOf;

namespace {
// Feeds key names to a WindowKeys and checks what it did to the host, what it printed and what its
// title shows. Keys bundles the renderer and the two text streams that WindowKeys works with, so a
// test can read the output afterwards. Typed digits pile up until Enter carries them out, so the
// order of keys within and across Press calls matters.
struct Keys {
    explicit Keys(HostFixture& f, const std::string& shots = ".") : keys(f.host, screen, shots, out, err) {}
    // Presses each key in turn; false when one asks to quit.
    bool Press(std::initializer_list<const char*> names) {
        // Stops at the first key that asks to quit; the names after it are not pressed.
        for (const char* name : names)
            if (!keys.Press(name))
                return false;
        return true;
    }
    // The renderer and the streams stand before keys because members are built in this order and
    // keys is given them in its constructor.
    qmr::render::Renderer screen;
    std::ostringstream out, err;
    qmr::host::WindowKeys keys;
};
} // namespace

TEST(WindowKeys, digits_and_enter_open_a_sub_page_the_menu_has_no_button_for) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    Keys k(f);
    EXPECT_TRUE(k.Press({"1", "Keypad 3"}));
    // Typing alone opens nothing: 1 and keypad 3 only build up 13 in the title.
    EXPECT_EQ(k.keys.Title(), "qmrhost: sub-page 13_ (Enter opens it)");
    EXPECT_TRUE(k.Press({"Return"}));
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{13}));
    EXPECT_EQ(k.out.str(), "qmrhost: sub-page 13\n");
    EXPECT_EQ(k.keys.Title(), "qmrhost (F1: keys)");
    // Backspace takes a digit back; a number no page has says so.
    EXPECT_TRUE(k.Press({"4", "7", "Backspace", "Backspace", "3", "4", "Keypad Enter"}));
    EXPECT_EQ(f.host.Switches(), (std::vector<UINT>{13, 34}));
    EXPECT_NE(k.out.str().find("qmrhost: sub-page 34: nothing shown (a number no page has)\n"),
              std::string::npos)
        << k.out.str();
}

// The same kind typed again works as a switch: the first "T 2" shows kind 2 in slot 0, the second
// hides it, while kind 35 stays in slot 1.
TEST(WindowKeys, t_and_a_kind_show_a_tip_in_the_next_free_slot_and_hide_it_again) {
    HostFixture f(true);
    ASSERT_TRUE(f.Load(true)) << f.lastError;
    Keys k(f);
    EXPECT_TRUE(k.Press({"T", "2", "Return"}));
    EXPECT_GE(LineOf(L"[testpage255] WM_TIP_COMMAND 1 1 2"), 0);
    EXPECT_TRUE(k.Press({"t", "3", "5", "Return"})); // slot 1; the test tip logs slot 0 only
    // Each command carries all slots, so showing kind 35 sends slot 0 again unchanged and the line
    // is there twice.
    EXPECT_EQ(qmr::debuglog::Count(L"[testpage255] WM_TIP_COMMAND 1 1 2"), 2u);
    EXPECT_TRUE(k.Press({"T", "2", "Return"}));
    EXPECT_GE(LineOf(L"[testpage255] WM_TIP_COMMAND 1 0 0"), 0);
    EXPECT_EQ(k.out.str(),
              "qmrhost: tip 2 shown in slot 0\nqmrhost: tip 35 shown in slot 1\nqmrhost: tip 2 hidden\n");
    // T followed by Enter without a number clears all the slots.
    EXPECT_TRUE(k.Press({"T", "9", "9", "Return", "T", "Return"}));
    EXPECT_NE(k.err.str().find("qmrhost: tip kind 99 is not one the tip strip has (1-2, "), std::string::npos)
        << k.err.str();
    EXPECT_NE(k.out.str().find("qmrhost: every tip hidden\n"), std::string::npos);
}

TEST(WindowKeys, f1_lists_the_keys_f12_writes_a_screenshot_and_esc_or_q_quit) {
    HostFixture f;
    ASSERT_TRUE(f.Load()) << f.lastError;
    const std::filesystem::path shots = f.device.root() / "shots";
    // The folder is made before the keys are pressed, because the screenshots go straight into it.
    std::filesystem::create_directories(shots);
    Keys k(f, shots.string());
    EXPECT_TRUE(k.Press({"F1"}));
    EXPECT_EQ(k.out.str(), "qmrhost: the window's keys:\n" + qmr::host::WindowKeys::Help());
    std::string error;
    ASSERT_TRUE(f.host.Switch(3, error)) << error;
    // Both keys write a screenshot and share one counter, so the second file does not replace the
    // first.
    EXPECT_TRUE(k.Press({"F12", "S"}));
    for (const char* name : {"qmrhost-shot-1.png", "qmrhost-shot-2.png"}) {
        EXPECT_TRUE(std::filesystem::exists(shots / name)) << name;
        EXPECT_NE(k.out.str().find("qmrhost: screenshot " + (shots / name).string() + "\n"),
                  std::string::npos);
    }
    // False from Press means quit.
    EXPECT_FALSE(k.Press({"Escape"}));
    EXPECT_FALSE(k.Press({"Q"}));
    EXPECT_TRUE(k.Press({"F7", "X"})); // other keys do nothing
}
