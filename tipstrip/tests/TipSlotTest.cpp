// Tip slots: commands, moving and reusing a tip's controls, touches, the key rule and the slider.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/SliderState.h>

using qmr::unit::Server;
using qmr::unit::SimUnit;
using tiptest::Rect;
using tiptest::SameRect;

namespace {

// Checks how the three slots share one set of tip controls: a command is compared with the last
// one, a tip is built, moved, hidden or deleted, and the host's registry must follow without a
// fault. The same page then receives touches, keys, scroll messages and unit reports, whose
// handling depends on what the slots show or name. Tests send a command first and clear the unit's
// log before the step whose calls they check.
class TipSlots : public tiptest::TipFixture {};

// The order in which the tip puts its controls into the slot, not numeric order. Kinds 1 and 14
// both give these six ids.
const std::vector<UINT> kValueTipIds = {4887, 4880, 4891, 4890, 4888, 4889};

std::vector<UINT> IdsOf(const std::vector<IQMRCtrlBase*>& ctrls) {
    std::vector<UINT> ids;
    for (IQMRCtrlBase* c : ctrls)
        ids.push_back(c->GetCtrlID());
    return ids;
}

} // namespace

TEST_F(TipSlots, the_volume_tip_is_built_at_its_slot_origin_and_asks_for_its_records) {
    MakePage();
    // MakePage clears the log before InitPage, so whatever that call logged must go before the
    // exact lists below are compared.
    SimUnit::Instance().ClearCalls();
    Command({1, 0, 0}, {1, 0, 0});
    EXPECT_EQ(kValueTipIds, IdsOf(page->SlotCtrls(0)));
    EXPECT_TRUE(SameRect(Rect(170, 0, 631, 67), page->SlotRect(0)));
    EXPECT_TRUE(SameRect(Rect(170, 0, 631, 67), State(4887).rect));
    EXPECT_TRUE(SameRect(Rect(308, 0, 588, 67), State(4888).rect));
    EXPECT_EQ(1, page->SlotKind(0));
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 255 0", "RequestInfo 4 0"}), CallsTo(Server::Comm));
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 14 0"}), CallsTo(Server::Audio));
    // Building a tip asks for no redraw; only the answers that fill it do.
    EXPECT_FALSE(State(4880).text.empty());
    EXPECT_TRUE(host.faults.empty());
}

// A repeat is judged against the last command, not against what the slots hold. Slot 0 still asks
// for kind 1 although its tip went to slot 1; building it again would pull the controls back and
// leave slot 1 empty.
TEST_F(TipSlots, a_repeated_command_changes_nothing_even_after_its_tip_moved_away) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0});
    Command({1, 1, 0}, {1, 1, 0}); // slot 1 takes the value tip over
    ASSERT_TRUE(page->SlotCtrls(0).empty());
    SimUnit::Instance().ClearCalls();
    Command({1, 1, 0}, {1, 1, 0});
    EXPECT_TRUE(SimUnit::Instance().Calls().empty());
    EXPECT_TRUE(page->SlotCtrls(0).empty());
    EXPECT_EQ(kValueTipIds, IdsOf(page->SlotCtrls(1)));
    // Slot 1 starts at 340, so the tip of height 67 ends at 407.
    EXPECT_TRUE(SameRect(Rect(170, 340, 631, 407), State(4887).rect));
}

TEST_F(TipSlots, a_tip_moved_to_another_slot_keeps_its_controls_and_has_one_owner) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0});
    std::vector<IQMRCtrlBase*> before = page->SlotCtrls(0);
    // Kinds 1 and 4 use the same six controls, so slot 1 takes over the pointers that slot 0 held,
    // and slot 0 must let go of them.
    Command({1, 1, 0}, {1, 4, 0});
    EXPECT_EQ(before, page->SlotCtrls(1));
    EXPECT_TRUE(page->SlotCtrls(0).empty());
    EXPECT_TRUE(SameRect(Rect(170, 340, 631, 407), State(4887).rect));
    EXPECT_TRUE(SameRect(Rect(170, 340, 631, 407), page->SlotRect(1)));
    // Slot 0 shows nothing any more, so it takes no touches.
    EXPECT_TRUE(IsRectEmpty(&page->SlotRect(0)));
    // Now the item 0 tip: caption and the line label instead of the number.
    EXPECT_EQ(L"Bass", State(4890).text);
    EXPECT_TRUE(State(4891).visible);
    EXPECT_FALSE(State(4880).visible);

    // Rebuilding slot 0 with another kind must not take slot 1's controls with it.
    Command({1, 1, 0}, {2, 4, 0});
    EXPECT_EQ(before, page->SlotCtrls(1));
    Command({1, 0, 0}, {2, 0, 0});
    EXPECT_TRUE(page->SlotCtrls(1).empty());
    for (IQMRCtrlBase* c : before) { // kept for reuse, out of the host (asan stops here on a freed one)
        EXPECT_EQ(c, page->GetCtrl(static_cast<int>(c->GetCtrlID())));
        EXPECT_FALSE(host.Holds(c));
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
    // The icon bar and the call tip that slot 0 shows now.
    EXPECT_EQ((std::vector<UINT>{4900, 4902, 4904, 4907, 4905, 4906, 4903, 4901, 4892, 4899, 4895, 4893, 4894,
                                 4896, 4898}),
              host.Ids());
}

TEST_F(TipSlots, a_hidden_tip_keeps_its_controls_and_showing_it_again_reuses_them) {
    MakePage();
    Command({1, 0, 0}, {14, 0, 0});
    std::vector<IQMRCtrlBase*> built = page->SlotCtrls(0);
    ASSERT_EQ(kValueTipIds, IdsOf(built));
    // Only the show flag changes; the kind stays 14, so hiding alone must take the controls out of
    // the host.
    Command({0, 0, 0}, {14, 0, 0});
    EXPECT_TRUE(page->SlotCtrls(0).empty());
    EXPECT_TRUE(IsRectEmpty(&page->SlotRect(0)));
    for (IQMRCtrlBase* c : built) {
        EXPECT_FALSE(host.Holds(c));
        EXPECT_EQ(c, page->GetCtrl(static_cast<int>(c->GetCtrlID()))); // not deleted
    }
    // Slot 0 still names kind 14 but is hidden, while slot 2 asks for kind 1. The tip therefore
    // appears at slot 2's origin, 413, with the number shown instead of the line label.
    Command({0, 0, 1}, {14, 0, 1});
    EXPECT_EQ(built, page->SlotCtrls(2));
    EXPECT_TRUE(SameRect(Rect(170, 413, 631, 480), State(4887).rect));
    for (IQMRCtrlBase* c : built)
        EXPECT_TRUE(host.Holds(c));
    EXPECT_TRUE(State(4880).visible);
    EXPECT_FALSE(State(4891).visible);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

// An answer of 0 means the tip took the touch, 1 that it was left alone. A press inside keeps
// later moves and the release even when they leave the tip, and a press outside is taken over once
// the finger moves in.
TEST_F(TipSlots, touches_inside_a_tip_belong_to_it_until_the_next_press) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0}); // slot 0 at 170, 0, 631, 67
    const POINT inside = {200, 30}, outside = {100, 300};
    struct Case {
        const char* what;
        POINT down;
        POINT later;
        LRESULT downAnswer, moveAnswer, upAnswer;
    } cases[] = {
        {"inside then outside", inside, outside, 0, 0, 0},
        {"outside then inside", outside, inside, 1, 0, 0},
        {"outside only", outside, outside, 1, 1, 1},
    };
    // The cases share one page on purpose: the first ends with the touch owned by the tip, and the
    // second expects its outside press to answer 1 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.downAnswer, page->OnLButtonDown(0, c.down));
        EXPECT_EQ(c.moveAnswer, page->OnMouseMove(0, c.later));
        EXPECT_EQ(c.upAnswer, page->OnLButtonUp(0, c.later));
    }
}

TEST_F(TipSlots, a_kind_that_builds_nothing_leaves_no_hit_rectangle_behind) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0});
    Command({1, 0, 0}, {3, 0, 0}); // kind 3 has no rect group and no builder
    EXPECT_TRUE(page->SlotCtrls(0).empty());
    // This point lay inside the volume tip just replaced, so a rectangle left over from it would
    // answer 0.
    EXPECT_EQ(1, page->OnLButtonDown(0, POINT{200, 30}));
    EXPECT_EQ(nullptr, page->GetCtrl(4887)); // the old tip was deleted, not leaked into the host
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

TEST_F(TipSlots, after_a_skin_colour_report_the_same_command_rebuilds_every_slot) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0});
    // A marker that only a newly made control loses: it survives the repeated command and is gone
    // after the rebuild.
    page->GetCtrl(4891)->SetText(L"old");
    Command({1, 0, 0}, {1, 0, 0});
    EXPECT_EQ(L"old", State(4891).text); // a repeat builds nothing
    // From here the page no longer treats the same command as a repeat, so the one below builds
    // the tip anew and asks for its audio record again.
    page->WindowProc(WM_COMM_INFO, WPARAM_COMM_SKINCOLOR, 3);
    SimUnit::Instance().ClearCalls();
    Command({1, 0, 0}, {1, 0, 0});
    EXPECT_EQ(L"", State(4891).text); // made again
    EXPECT_EQ(kValueTipIds, IdsOf(page->SlotCtrls(0)));
    EXPECT_EQ(1, page->SlotKind(0));
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 14 0"}), CallsTo(Server::Audio));
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

TEST_F(TipSlots, keys_go_to_the_common_parser_when_bound_so_else_to_the_bluetooth_parser) {
    MakePage();
    // The last argument false binds the key to the Bluetooth parser; 4902 keeps the binding made
    // by the page, which goes to the common parser.
    page->SetPageCtrlKeyID(4903, 160, false);
    // The answer is 0 when the action was taken and 1 when it was not. Holding a Bluetooth key is
    // taken without any call, whereas the common parser gets a KeyHold. An unknown action such as
    // 7, or a control with no key, answers 1 and sends nothing.
    struct Case {
        UINT id;
        LPARAM action;
        LRESULT answer;
        std::vector<std::string> comm, bluetooth;
    } cases[] = {
        {4902, PAGEKEY_PRESS, 0, {"KeyDown 14"}, {}},
        {4902, PAGEKEY_HOLD, 0, {"KeyHold 14"}, {}},
        {4902, PAGEKEY_RELEASE, 0, {"KeyUp 14"}, {}},
        {4903, PAGEKEY_PRESS, 0, {}, {"KeyDown 160"}},
        {4903, PAGEKEY_HOLD, 0, {}, {}},
        {4903, PAGEKEY_RELEASE, 0, {}, {"KeyUp 160"}},
        {4903, 7, 1, {}, {}},
        {4901, PAGEKEY_PRESS, 1, {}, {}}, // not bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " action " + std::to_string(c.action));
        SimUnit::Instance().ClearCalls();
        EXPECT_EQ(c.answer, page->DefWindowProcW(WM_PAGE_KEY, c.id, c.action));
        EXPECT_EQ(c.comm, CallsTo(Server::Comm));
        EXPECT_EQ(c.bluetooth, CallsTo(Server::Bluetooth));
    }
}

TEST_F(TipSlots, the_volume_slider_sends_its_value_and_nothing_without_one) {
    MakePage();
    // The low word is the scroll code and the high word the control id, which is how the page
    // tells the volume slider from other sources.
    const WPARAM scroll = MAKEWPARAM(SB_THUMBTRACK, 4888);
    SimUnit::Instance().ClearCalls();
    EXPECT_EQ(1, page->DefWindowProcW(WM_HSCROLL, scroll, 0)); // no slider yet: value stays -1
    EXPECT_TRUE(CallsTo(Server::Audio).empty());

    Command({1, 0, 0}, {1, 0, 0});
    page->GetCtrl(4888)->SendCtrlCmd(SLIDERCMD_SETPOS, 7, 0);
    SimUnit::Instance().ClearCalls();
    EXPECT_EQ(1, page->DefWindowProcW(WM_HSCROLL, scroll, 7));
    EXPECT_EQ((std::vector<std::string>{"SetAudioValue 14 0 7"}), CallsTo(Server::Audio));

    // A slider whose range reaches below 0 reads a negative value: not sent.
    IQMRCtrlBase* slider = page->GetCtrl(4888);
    // The range is widened before the position is set, and the ASSERT below confirms that -3 was
    // really stored; the case would prove nothing if it had been changed to 0. Negative numbers
    // travel through the unsigned WPARAM by cast.
    slider->SendCtrlCmd(SLIDERCMD_SETRANGE, static_cast<WPARAM>(-10), 40);
    slider->SendCtrlCmd(SLIDERCMD_SETPOS, static_cast<WPARAM>(-3), 0);
    ASSERT_EQ(-3, State(4888).Of<stSliderState>().value);
    SimUnit::Instance().ClearCalls();
    // The message carries 0 while the slider holds -3, so sending nothing shows that the slider's
    // own value decides.
    EXPECT_EQ(1, page->DefWindowProcW(WM_HSCROLL, scroll, 0));
    EXPECT_TRUE(CallsTo(Server::Audio).empty());
    // Other scroll sources are not the volume.
    EXPECT_EQ(1, page->DefWindowProcW(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4887), 0));
    EXPECT_TRUE(CallsTo(Server::Audio).empty());
}

TEST_F(TipSlots, a_command_without_wparam_rebuilds_only_the_slot_of_the_last_command_where_it_was) {
    MakePage();
    Command({0, 0, 1}, {0, 0, 1}); // slot 2 built last, at 170, 413
    ASSERT_EQ(6u, page->SlotCtrls(2).size());
    // All three slots are asked for kind 14, but with wParam 0 only the slot built last, slot 2,
    // changes. It keeps its origin at 413.
    Command({1, 1, 1}, {14, 14, 14}, /*wParam=*/0);
    EXPECT_TRUE(page->SlotCtrls(0).empty());
    EXPECT_TRUE(page->SlotCtrls(1).empty());
    EXPECT_EQ(6u, page->SlotCtrls(2).size());
    EXPECT_EQ(14, page->SlotKind(2));
    EXPECT_TRUE(tiptest::SameRect(Rect(170, 413, 631, 480), State(4887).rect));
    EXPECT_FALSE(State(4888).visible); // now the text-line tip
    // The requested state was not stored: the earlier command still counts as a repeat.
    Command({0, 0, 1}, {0, 0, 1});
    // Had the wParam 0 command been remembered, the one above would count as new and bring kind 1
    // back.
    EXPECT_EQ(14, page->SlotKind(2));
}

TEST_F(TipSlots, uuid_texts_post_a_redraw_only_while_a_uuid_tip_is_named_by_a_slot) {
    MakePage();
    // Kind 37 has a single identifier line, so the second identifier causes no redraw there, while
    // kind 36 redraws for both.
    struct Case {
        int kind;
        WPARAM code;
        int posted;
    } cases[] = {
        {1, WPARAM_COMM_UUID, 0},   {36, WPARAM_COMM_UUID, 1},   {37, WPARAM_COMM_UUID, 1},
        {1, WPARAM_COMM_UUIDEX, 0}, {36, WPARAM_COMM_UUIDEX, 1}, {37, WPARAM_COMM_UUIDEX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " code " + std::to_string(c.code));
        Command({1, 0, 0}, {c.kind, 0, 0});
        // Building the tip can leave redraws in the queue; they are dispatched before the reset so
        // that they are not counted for the report.
        window.Pump();
        tiptest::RefreshWindow::Reset();
        page->WindowProc(WM_COMM_INFO, c.code, reinterpret_cast<LPARAM>(L"ABC-123"));
        EXPECT_EQ(0, tiptest::RefreshWindow::Count()); // posted, not sent
        window.Pump();
        EXPECT_EQ(c.posted, tiptest::RefreshWindow::Count());
    }
}

TEST_F(TipSlots, a_keyboard_text_asks_a_redraw_only_while_a_slot_asks_for_the_keyboard) {
    MakePage();
    // The third case still names kind 12 in slot 1 but does not show it, so naming the keyboard is
    // not enough.
    struct Case {
        std::vector<int> show, kind;
        int sent;
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 0}, {{1, 1, 0}, {1, 12, 0}, 1}, {{1, 0, 0}, {1, 12, 0}, 0}, // hidden again
    };
    for (const Case& c : cases) {
        Command(c.show, c.kind);
        tiptest::RefreshWindow::Reset();
        page->WindowProc(WM_COMM_INFO, WPARAM_COMM_KEYBOARDTEXT, reinterpret_cast<LPARAM>(L"abc"));
        page->WindowProc(WM_COMM_INFO, WPARAM_COMM_KEYBOARDTEXT, 0);
        // Nothing is pumped before this count, so the redraw must have been sent directly, not
        // posted. The two reports together give one redraw, although the second carries a null
        // text.
        EXPECT_EQ(c.sent, tiptest::RefreshWindow::Count()) << c.kind[1];
    }
}
