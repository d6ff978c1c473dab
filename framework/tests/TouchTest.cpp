// Touches the host gives controls become the messages a page's DefWindowProcW receives.
#include "FrameTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/CheckBoxState.h>

#include "qmr/clock.h"
#include "qmr/window.h"

#include <gtest/gtest.h>

using namespace frametest;

namespace {
// Drives controls made on a test page through touch down, hold, move and up, and compares the
// whole ordered list of messages the page recorded in defMsgs. A control bound to a key answers
// with WM_PAGE_KEY, whose lParam is 1 for the press, 2 for a hold and 0 for the release; an
// unbound one sends WM_COMMAND or the message of its own type. Where a test installs HostCallback,
// events pass through a Delivery, which names the page that handles them. Other tests register a
// host in slot 0 to hit-test points, and the hold test runs on the virtual clock.
struct Delivery {
    // Borrowed, and dereferenced by the callback without a null check, so it must be set before
    // the first touch.
    CQMRPage* page = nullptr;
    std::vector<UINT> events;
};
// The host's control callback: notes the event and hands it to the page it holds.
void HostCallback(IQMRCtrlBase* ctrl, GUID, UINT event, void* context, UINT value) {
    // The context is the address given to SetCallBackFunAndHWnd, so that must be a Delivery for
    // this cast to hold.
    auto* d = static_cast<Delivery*>(context);
    // Noted before the page handles it, since that handling may delete the control.
    d->events.push_back(event);
    d->page->OnCtrlEvent(ctrl, event, value);
}
} // namespace

TEST(Touch, a_bound_button_sends_press_hold_and_release_and_its_keys_reach_the_common_parser) {
    TestCommParser parser;
    TestPage page;
    Delivery delivery{&page, {}};
    page.SetCallBackFunAndHWnd(&HostCallback, &delivery, nullptr);
    page.AddInterfacePointer(&parser, 2);
    IQMRCtrlBase* button = page.Make(CTRLTYPE_BUTTON, 1537, 2, 53, 135, 56);
    // Two numbers are in play: the parser hears key 69, while the page's messages carry control ID
    // 1537.
    page.SetPageCtrlKeyID(1537, 69, true);

    EXPECT_TRUE(button->OnTouchDown(POINT{10, 60}));
    EXPECT_TRUE(button->GetCtrlState()->pressed);
    EXPECT_TRUE(button->OnTouchHold());
    EXPECT_TRUE(button->OnTouchHold());
    EXPECT_TRUE(button->OnTouchUp(POINT{10, 60}));
    EXPECT_FALSE(button->GetCtrlState()->pressed);
    EXPECT_FALSE(button->OnTouchHold()); // no longer held

    const std::vector<Msg> expected = {
        {WM_PAGE_KEY, 1537, 1}, {WM_PAGE_KEY, 1537, 2}, {WM_PAGE_KEY, 1537, 2}, {WM_PAGE_KEY, 1537, 0}};
    EXPECT_EQ(page.defMsgs, expected);
    EXPECT_EQ(parser.calls, (std::vector<std::string>{"down 69", "hold 69", "hold 69", "up 69"}));
    EXPECT_EQ(delivery.events,
              (std::vector<UINT>{CTRLEVT_PRESS, CTRLEVT_HOLD, CTRLEVT_HOLD, CTRLEVT_RELEASE}));
    page.ClearInterfacePointer(2);
}

TEST(Touch, an_unbound_button_answers_a_release_inside_with_wm_command_only) {
    TestPage page;
    IQMRCtrlBase* button = page.Make(CTRLTYPE_BUTTON, 6176, 0, 0, 50, 50);
    // Both coordinates of the release lie beyond the 50 x 50 button.
    Tap(button, POINT{5, 5}, POINT{80, 80}); // slid off: cancelled
    EXPECT_TRUE(page.defMsgs.empty());
    Tap(button, POINT{5, 5}, POINT{6, 6});
    EXPECT_EQ(page.defMsgs, (std::vector<Msg>{{WM_COMMAND, 6176, 0}}));
}

TEST(Touch, disabled_hidden_and_detached_controls_take_no_touches) {
    TestPage page;
    // All three share one rectangle, which does no harm because the touches go straight to each
    // control without a hit test.
    IQMRCtrlBase* a = page.Make(CTRLTYPE_BUTTON, 1, 0, 0, 50, 50);
    IQMRCtrlBase* b = page.Make(CTRLTYPE_CHECKBOX, 2, 0, 0, 50, 50);
    IQMRCtrlBase* c = page.Make(CTRLTYPE_LIST, 3, 0, 0, 50, 50);
    a->EnableCtrl(FALSE);
    b->ShowCtrl(CTRL_HIDE);
    c->SendCtrlCmd(CTRLCMD_DETACH, 0, CTRLCMD_DETACH_MAGIC);
    for (IQMRCtrlBase* ctrl : {a, b, c}) {
        EXPECT_FALSE(ctrl->OnTouchDown(POINT{5, 5}));
        EXPECT_FALSE(ctrl->OnTouchUp(POINT{5, 5}));
    }
    EXPECT_TRUE(page.defMsgs.empty());
    EXPECT_EQ(b->GetCtrlState()->Of<stCheckBoxState>().checked, 0);
}

TEST(Touch, sliders_report_moves_and_the_release_even_when_disabled) {
    TestPage page;
    // A vertical level slider: minimum at the bottom.
    IQMRCtrlBase* level = page.Make(CTRLTYPE_SLIDER, 4610, 100, 100, 20, 101);
    // The track is 101 pixels high, so y runs over 100 steps from 200 (value 0) up to 100 (value
    // 40); y = 150 is 50 steps up, 50 * 40 / 100 = 20.
    level->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, 40);
    level->EnableCtrl(FALSE);
    level->OnTouchDown(POINT{110, 200}); // bottom: 0, unchanged, no move report
    level->OnTouchMove(POINT{110, 150}); // half way: 20
    level->OnTouchUp(POINT{110, 150});
    const std::vector<Msg> expected = {{WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4610), 20},
                                       {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4610), 20}};
    EXPECT_EQ(page.defMsgs, expected);
    // Pins the packing of wParam: the scroll code in the low word, SB_THUMBPOSITION being 4, and
    // the control ID in the high word.
    EXPECT_EQ(LOBYTE(page.defMsgs.back().wParam), 4);
    EXPECT_EQ(HIWORD(page.defMsgs.back().wParam), 4610);

    // A horizontal one answers with WM_HSCROLL.
    page.defMsgs.clear();
    IQMRCtrlBase* picture = page.Make(CTRLTYPE_SLIDER, 1583, 0, 300, 101, 20);
    // No range is set here, and the last pixel of the 101 wide track reports 100. The touch down
    // alone changes the value, so a track report comes without any move.
    Tap(picture, POINT{100, 305}, POINT{100, 305});
    // An assert, because the lines below index both messages.
    ASSERT_EQ(page.defMsgs.size(), 2u);
    EXPECT_EQ(page.defMsgs[0], (Msg{WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1583), 100}));
    EXPECT_EQ(page.defMsgs[1].msg, static_cast<UINT>(WM_HSCROLL));
}

TEST(Touch, a_list_reports_the_touched_row_or_minus_one_and_keeps_it_as_current) {
    TestPage page;
    IQMRCtrlBase* list = page.Make(CTRLTYPE_LIST, 6178, 20, 78, 230, 294);
    list->SendCtrlCmd(LISTCMD_SETITEMHEIGHT, 49, 0);
    for (int i = 0; i < 3; ++i) {
        // The row lives for one pass of the loop, so the pointer sent with the command is good
        // only during that call.
        stListItemData row(i, 0, L"country");
        list->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), 16);
    }
    // The touch is 59 pixels below the list's top, and 59 / 49 gives row 1.
    Tap(list, POINT{30, 78 + 49 + 10}, POINT{30, 78 + 49 + 12}); // row 1
    // 245 pixels down would be row 5 of only three, yet still inside the list's height of 294, so
    // the list itself answers -1.
    Tap(list, POINT{30, 78 + 49 * 5}, POINT{30, 78 + 49 * 5});   // below the rows
    const std::vector<Msg> expected = {{WM_LIST_SELECT, 6178, 1}, {WM_LIST_SELECT, 6178, -1}};
    EXPECT_EQ(page.defMsgs, expected);
    // Neither a row number nor -1, so a command that wrote nothing would show.
    int cur = -7;
    EXPECT_EQ(list->SendCtrlCmd(LISTCMD_GETCURITEM, reinterpret_cast<WPARAM>(&cur), 0), 0);
    // The touch below the rows was reported but did not clear the current row.
    EXPECT_EQ(cur, 1);
}

TEST(Touch,
     a_bound_check_box_keeps_the_state_its_page_sets_an_unbound_one_toggles_and_pictures_report_the_point) {
    TestPage page;
    IQMRCtrlBase* check = page.Make(CTRLTYPE_CHECKBOX, 5020, 149, 21, 158, 158);
    page.SetPageCtrlKeyID(5020, 125, true);
    check->SendCtrlCmd(CTRLCMD_SETCHECK, 3, 0); // a state number the parser reported
    Tap(check, POINT{150, 22}, POINT{150, 22});
    EXPECT_EQ(check->GetCtrlState()->Of<stCheckBoxState>().checked,
              3); // the next report decides, not the touch
    EXPECT_EQ(page.defMsgs, (std::vector<Msg>{{WM_PAGE_KEY, 5020, 1}, {WM_PAGE_KEY, 5020, 0}}));

    // Unbound, it is a plain toggle that flips before the page hears the command.
    page.defMsgs.clear();
    IQMRCtrlBase* toggle = page.Make(CTRLTYPE_CHECKBOX, 4832, 670, 83, 103, 66);
    Tap(toggle, POINT{680, 90}, POINT{680, 90});
    EXPECT_EQ(toggle->GetCtrlState()->Of<stCheckBoxState>().checked, 1);
    Tap(toggle, POINT{680, 90}, POINT{680, 90});
    EXPECT_EQ(toggle->GetCtrlState()->Of<stCheckBoxState>().checked, 0);
    Tap(toggle, POINT{680, 90}, POINT{600, 90}); // released outside: no command, no flip
    EXPECT_EQ(toggle->GetCtrlState()->Of<stCheckBoxState>().checked, 0);
    // Three taps, two commands: the one released outside adds none.
    EXPECT_EQ(page.defMsgs, (std::vector<Msg>{{WM_COMMAND, 4832, 0}, {WM_COMMAND, 4832, 0}}));

    page.defMsgs.clear();
    // The message for a picture carries no control ID, only the release point in page coordinates,
    // not relative to the picture's corner.
    IQMRCtrlBase* grid = page.Make(CTRLTYPE_PICTURE, static_cast<UINT>(-1), 493, 124, 284, 284);
    Tap(grid, POINT{500, 130}, POINT{530, 170});
    EXPECT_EQ(page.defMsgs, (std::vector<Msg>{{WM_LBUTTONUP, 0, MAKELPARAM(530, 170)}}));
}

TEST(Touch, the_host_finds_the_topmost_shown_control_under_a_point) {
    TestCtrlHost host;
    TestPage page;
    // Must come before Make, so that the host is there to have the controls registered with it;
    // their order decides which is on top.
    page.AddInterfacePointer(&host, 0);
    IQMRCtrlBase* back = page.Make(CTRLTYPE_PICTURE, 1550, 0, 53, 191, 371);
    IQMRCtrlBase* front = page.Make(CTRLTYPE_BUTTON, 1537, 2, 53, 135, 56);
    EXPECT_EQ(host.At(POINT{10, 60}), front);
    front->ShowCtrl(CTRL_HIDE);
    EXPECT_EQ(host.At(POINT{10, 60}), back);
    EXPECT_EQ(host.At(POINT{300, 10}), nullptr);
    page.DeleteAllCtrl();
}

TEST(Touch, an_unbound_label_lets_a_touch_through_to_the_button_below_and_a_bound_one_takes_it) {
    TestCtrlHost host;
    TestPage page;
    page.AddInterfacePointer(&host, 0);
    IQMRCtrlBase* button = page.Make(CTRLTYPE_BUTTON, 1714, 0, 0, 100, 50);
    // Made after the button and covering it, so it would win the hit test if it took touches while
    // unbound.
    IQMRCtrlBase* label = page.Make(CTRLTYPE_LABEL, 1718, 0, 0, 300, 50);
    EXPECT_EQ(host.At(POINT{10, 10}), button);
    EXPECT_EQ(host.At(POINT{200, 10}), nullptr);
    // Binding alone changes the answer: same controls, same order, same point.
    page.SetPageCtrlKeyID(1718, 12, false);
    EXPECT_EQ(host.At(POINT{10, 10}), label);
    page.DeleteAllCtrl();
}

namespace {
// Deletes the control whose button it hears, as a tip page withdraws a tip from its own button.
class DeletingPage : public TestPage {
public:
    // Deletes first and records afterwards, using only the message's values, so nothing here
    // touches the deleted control. A key press is let through without deleting, as the release
    // must still arrive.
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND || (msg == WM_PAGE_KEY && lParam == PAGEKEY_RELEASE))
            DeleteCtrl(static_cast<UINT>(wParam));
        return TestPage::DefWindowProcW(msg, wParam, lParam);
    }
};
} // namespace

TEST(Touch, a_page_may_delete_the_control_it_is_hearing_from) {
    DeletingPage page;
    TestCtrlHost host;
    page.AddInterfacePointer(&host, 0);
    IQMRCtrlBase* button = page.Make(CTRLTYPE_BUTTON, 4870, 0, 0, 50, 50);
    IQMRCtrlBase* list = page.Make(CTRLTYPE_LIST, 4871, 60, 0, 50, 50);
    page.SetPageCtrlKeyID(4871, 9, false);
    Tap(button, POINT{5, 5}, POINT{5, 5});
    Tap(list, POINT{65, 5}, POINT{65, 5}); // deleted on its key release, before it would report the row
    EXPECT_EQ(page.GetCtrl(4870), nullptr);
    EXPECT_EQ(page.GetCtrl(4871), nullptr);
    EXPECT_TRUE(host.ctrls.empty());
    const std::vector<Msg> expected = {{WM_COMMAND, 4870, 0}, {WM_PAGE_KEY, 4871, 1}, {WM_PAGE_KEY, 4871, 0}};
    EXPECT_EQ(page.defMsgs, expected); // a deleted control reports nothing more
    // The host is declared after the page and so destroyed before it; clearing the slot keeps the
    // page from holding a pointer to a dead host.
    page.ClearInterfacePointer(0);
}

TEST(Touch, events_handed_to_a_container_use_the_key_bindings_of_the_control_s_own_page) {
    TestPage container, subPage;
    Delivery delivery{&container, {}};
    subPage.SetCallBackFunAndHWnd(&HostCallback, &delivery, nullptr); // as copied from the container
    IQMRCtrlBase* step = subPage.Make(CTRLTYPE_BUTTON, 1721, 219, 137, 60, 60);
    // Bound on the sub-page only. Were the container's own bindings consulted, the button would
    // count as unbound and answer with WM_COMMAND.
    subPage.SetPageCtrlKeyID(1721, 17, false);
    Tap(step, POINT{220, 140}, POINT{220, 140});
    const std::vector<Msg> expected = {{WM_PAGE_KEY, 1721, 1}, {WM_PAGE_KEY, 1721, 0}};
    EXPECT_EQ(container.defMsgs, expected); // the container passes them on to its pages
    EXPECT_TRUE(subPage.defMsgs.empty());
}

TEST(Touch, holding_a_bound_control_repeats_the_hold_until_it_is_released) {
    // The clock is shared by the whole program, so UseReal at the end must be reached. The checks
    // between are EXPECTs for that reason to hold: a failing ASSERT would return early.
    qmr::clock::UseVirtual();
    TestPage page;
    IQMRCtrlBase* bound = page.Make(CTRLTYPE_BUTTON, 1722, 416, 137, 60, 60);
    IQMRCtrlBase* plain = page.Make(CTRLTYPE_BUTTON, 1736, 0, 0, 60, 60);
    page.SetPageCtrlKeyID(1722, 16, false);
    bound->OnTouchDown(POINT{420, 140});
    plain->OnTouchDown(POINT{10, 10});
    // One millisecond short of the first hold.
    qmr::RunFor(499);
    EXPECT_EQ(page.defMsgs.size(), 1u); // the press only
    qmr::RunFor(1 + 200 + 200);         // 500 ms: first hold, then every 200 ms
    bound->OnTouchUp(POINT{420, 140});
    plain->OnTouchUp(POINT{10, 10});
    qmr::RunFor(1000);
    // Holds fall at 500, 700 and 900 ms, three in all. The unbound button, held just as long,
    // sends none, and the 1000 ms after the release add nothing.
    const std::vector<Msg> expected = {{WM_PAGE_KEY, 1722, 1}, {WM_PAGE_KEY, 1722, 2}, {WM_PAGE_KEY, 1722, 2},
                                       {WM_PAGE_KEY, 1722, 2}, {WM_PAGE_KEY, 1722, 0}, {WM_COMMAND, 1736, 0}};
    EXPECT_EQ(page.defMsgs, expected);

    // Deleting a held control stops its repeat.
    page.defMsgs.clear();
    bound->OnTouchDown(POINT{420, 140});
    // The pointer in bound is dead from here on.
    page.DeleteCtrl(1722);
    qmr::RunFor(1000);
    EXPECT_EQ(page.defMsgs.size(), 1u);
    qmr::clock::UseReal();
}
