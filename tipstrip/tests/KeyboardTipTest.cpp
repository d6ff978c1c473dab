// The on-screen keyboard tip: both layouts, the keys' bindings, the typed text and moves between slots.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>

using qmr::unit::Server;
using qmr::unit::SimUnit;
using tiptest::RefreshWindow;

namespace {

// Shows the keyboard in one slot or another with Command, whose first triple says which slots are
// shown and whose second gives their kinds, and checks what the controls become. Kinds 12 and 19
// share one set of controls with fixed ids, so showing the keyboard in a new slot takes them out
// of the old one and gives them new places and images. Controls that the new layout lacks are
// hidden but kept, and come back when their layout does. Key presses are followed to the unit,
// while typed text is handed to the page directly.
class KeyboardTip : public tiptest::TipFixture {
protected:
    // A key's images are its normal face, then its pressed one.
    void ExpectAt(UINT id, RECT rect, std::vector<int> images) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(tiptest::SameRect(rect, State(id).rect))
            << State(id).rect.left << "," << State(id).rect.top << " " << State(id).rect.right << ","
            << State(id).rect.bottom;
        EXPECT_EQ(images, State(id).images);
    }
    // Keeps the slot's own order, so a test can check the order of the controls as well as which
    // ones are there.
    std::vector<UINT> SlotIds(int s) const {
        std::vector<UINT> ids;
        for (IQMRCtrlBase* c : page->SlotCtrls(s))
            ids.push_back(c->GetCtrlID());
        return ids;
    }
    void TypedText(const WCHAR* text) {
        page->WindowProc(WM_COMM_INFO, WPARAM_COMM_KEYBOARDTEXT, reinterpret_cast<LPARAM>(text));
    }
};

} // namespace

TEST_F(KeyboardTip, kind_12_lays_out_the_text_box_layout_at_the_slot_origin) {
    MakePage();
    // Taken before the build, so the later check counts the controls this tip added and not those
    // the page already had.
    const size_t before = host.ctrls.size();
    SimUnit::Instance().ClearCalls();
    Command({0, 1, 0}, {0, 12, 0});
    // Slot 1's origin is (0, 52).
    ExpectAt(4865, tiptest::Rect(0, 52, 355, 416), {26});
    ExpectAt(4867, tiptest::Rect(14, 65, 258, 118), {});
    ExpectAt(4866, tiptest::Rect(265, 64, 344, 123), {57, 58});
    // Keys are 106 by 65, with columns 115 apart and rows 70 apart: 4876, in the third column and
    // third row, is at 10 + 2 * 115 = 240 and 132 + 2 * 70 = 272.
    ExpectAt(4868, tiptest::Rect(10, 132, 116, 197), {2, 3});
    ExpectAt(4870, tiptest::Rect(240, 132, 346, 197), {8, 9});
    ExpectAt(4871, tiptest::Rect(10, 202, 116, 267), {10, 11});
    ExpectAt(4876, tiptest::Rect(240, 272, 346, 337), {20, 21});
    ExpectAt(4878, tiptest::Rect(10, 342, 116, 407), {0, 1});
    ExpectAt(4879, tiptest::Rect(125, 342, 341, 407), {37, 38});
    EXPECT_EQ(nullptr, page->GetCtrl(4877));
    EXPECT_EQ((std::vector<UINT>{4865, 4867, 4866, 4868, 4869, 4870, 4871, 4872, 4873, 4874, 4875, 4876, 4878,
                                 4879}),
              SlotIds(1));
    // The slot is 374 wide although the background is 355, so its width does not come from the
    // background.
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(0, 52, 374, 416), page->SlotRect(1)));
    const stCtrlState& box = State(4867);
    EXPECT_EQ(38u, box.textFormat);
    EXPECT_EQ(30, box.font.lfHeight);
    EXPECT_EQ(400, box.font.lfWeight);
    EXPECT_EQ(std::wstring(L"Tahoma"), box.font.lfFaceName);
    // A COLORREF holds red in its low byte: red 0x10, green 0x11, blue 0x12.
    EXPECT_EQ(std::vector<COLORREF>{0x121110}, box.colors);
    EXPECT_EQ(before + 14, host.ctrls.size());
    EXPECT_TRUE(host.faults.empty());
    // The keyboard asks nothing of the unit.
    EXPECT_TRUE(CallsTo(Server::Comm).empty());
}

TEST_F(KeyboardTip, kind_19_lowers_the_background_and_has_two_bottom_keys) {
    MakePage();
    Command({1, 0, 0}, {19, 0, 0});
    // Slot 0's origin is (348, 52).
    ExpectAt(4865, tiptest::Rect(348, 88, 703, 385), {27});
    ExpectAt(4868, tiptest::Rect(358, 103, 464, 168), {2, 3});
    ExpectAt(4878, tiptest::Rect(358, 313, 464, 378), {0, 1});
    ExpectAt(4877, tiptest::Rect(473, 313, 579, 378), {4, 5});
    // Here 4879 is one key wide, 106 instead of the 216 it has in kind 12, which leaves the middle
    // of the row to 4877.
    ExpectAt(4879, tiptest::Rect(588, 313, 694, 378), {35, 36});
    EXPECT_EQ(nullptr, page->GetCtrl(4867));
    EXPECT_EQ(nullptr, page->GetCtrl(4866));
    // The 14 controls of kind 12 without 4867 and 4866, plus 4877.
    EXPECT_EQ(13u, page->SlotCtrls(0).size());
}

TEST_F(KeyboardTip, every_key_sends_its_code_through_the_common_parser) {
    MakePage();
    Command({1, 0, 0}, {12, 0, 0});
    // Both layouts must have been built, as 4866 comes with kind 12 and 4877 with kind 19.
    Command({0, 0, 1}, {0, 0, 19}); // adds 4877
    const std::pair<UINT, int> keys[] = {{4868, 24}, {4869, 25}, {4870, 26}, {4871, 27}, {4872, 28},
                                         {4873, 29}, {4874, 30}, {4875, 31}, {4876, 32}, {4878, 23},
                                         {4877, 33}, {4879, 36}, {4866, 34}};
    for (const auto& [id, code] : keys) {
        SCOPED_TRACE(id);
        SimUnit::Instance().ClearCalls();
        for (LPARAM action : {PAGEKEY_PRESS, PAGEKEY_HOLD, PAGEKEY_RELEASE})
            EXPECT_EQ(0, page->DefWindowProcW(WM_PAGE_KEY, id, action));
        const std::string c = std::to_string(code);
        EXPECT_EQ((std::vector<std::string>{"KeyDown " + c, "KeyHold " + c, "KeyUp " + c}),
                  CallsTo(Server::Comm));
        EXPECT_TRUE(CallsTo(Server::Bluetooth).empty());
    }
}

TEST_F(KeyboardTip, typed_text_fills_the_box_only_while_kind_12_is_asked_for) {
    MakePage();
    Command({1, 0, 0}, {12, 0, 0});
    Command({0, 0, 0}, {12, 0, 0});
    // Kind 12 is now gone from the kinds too, but the box made earlier still exists, so
    // State(4867) can show that the text was refused.
    Command({0, 0, 1}, {0, 0, 19});
    RefreshWindow::Reset();
    TypedText(L"dropped");
    EXPECT_EQ(L"", State(4867).text);
    EXPECT_EQ(0, RefreshWindow::Count());

    Command({0, 1, 0}, {0, 12, 19});
    TypedText(L"Main St");
    EXPECT_EQ(L"Main St", State(4867).text);
    EXPECT_EQ(1, RefreshWindow::Count());
    TypedText(nullptr);
    EXPECT_EQ(L"Main St", State(4867).text);

    // Hiding the keyboard's slot empties the box.
    Command({0, 0, 1}, {0, 12, 19});
    EXPECT_EQ(L"", State(4867).text);
}

TEST_F(KeyboardTip, moving_between_layouts_sets_aside_the_keys_the_other_layout_lacks) {
    MakePage();
    Command({1, 0, 0}, {19, 0, 0});
    // Kept to prove later that the same control was set aside, not deleted and made anew.
    IQMRCtrlBase* extra = page->GetCtrl(4877);
    ASSERT_NE(nullptr, extra);

    // Kind 12 in slot 1 takes the keys over; 4877 is hidden and left in no slot.
    Command({1, 1, 0}, {19, 12, 0});
    EXPECT_FALSE(State(4877).visible);
    EXPECT_EQ(extra, page->GetCtrl(4877));
    for (int s = 0; s < TIP_SLOT_COUNT; ++s) {
        const auto& list = page->SlotCtrls(s);
        EXPECT_EQ(list.end(), std::find(list.begin(), list.end(), extra)) << s;
    }
    // Slot 0 is still asked to show kind 19, yet loses its controls and its rectangle because the
    // later slot took the keys.
    EXPECT_TRUE(page->SlotCtrls(0).empty());
    EXPECT_TRUE(IsRectEmpty(&page->SlotRect(0)));
    ExpectAt(4868, tiptest::Rect(10, 132, 116, 197), {2, 3});
    ExpectAt(4879, tiptest::Rect(125, 342, 341, 407), {37, 38});
    EXPECT_TRUE(State(4867).visible);

    // Kind 19 again in slot 2 shows 4877 and its images again; the box row is set aside in turn.
    Command({1, 1, 1}, {19, 12, 19});
    EXPECT_TRUE(State(4877).visible);
    ExpectAt(4877, tiptest::Rect(473, 313, 579, 378), {4, 5});
    ExpectAt(4879, tiptest::Rect(588, 313, 694, 378), {35, 36});
    // Slot 2 has the same origin as slot 0, so the rectangles equal those of kind 19 there.
    ExpectAt(4865, tiptest::Rect(348, 88, 703, 385), {27});
    EXPECT_FALSE(State(4867).visible);
    EXPECT_FALSE(State(4866).visible);
    EXPECT_TRUE(page->SlotCtrls(1).empty());
    EXPECT_TRUE(IsRectEmpty(&page->SlotRect(1)));
    EXPECT_EQ(13u, page->SlotCtrls(2).size());
    EXPECT_TRUE(host.faults.empty());
}
