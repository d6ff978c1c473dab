// The vehicle information, warning and air system tips: controls without size, registered once.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>

namespace {

// Shows kinds 25, 26 and 11, whose tips give the user nothing to touch: the first two make
// controls with empty rectangles, and the last leaves its slot without controls. The tests follow
// those controls through the host's registry to see that they are added once, reused by another
// slot and left unchanged by reports.
class VehicleTip : public tiptest::TipFixture {
protected:
    // Registered controls of these tips (the icon bar's are registered too).
    std::vector<UINT> TipIdsInHost() const {
        // Keeps the registration order, so a caller can compare sequences. Both ranges are
        // inclusive: 4912 to 4931 gives the 20 controls of kind 25, and 4943 to 4945 the 3 of kind
        // 26.
        std::vector<UINT> ids;
        for (UINT id : host.Ids())
            if ((id >= 4912 && id <= 4931) || (id >= 4943 && id <= 4945))
                ids.push_back(id);
        return ids;
    }
};

} // namespace

TEST_F(VehicleTip, kinds_25_and_26_make_empty_controls_that_take_no_touches) {
    struct Case {
        int kind;
        int slot;
        std::vector<UINT> ids;
        std::vector<UINT> rightAligned; // labels of format 38; the other labels are 37
        std::vector<UINT> pictures;
    } cases[] = {
        {25,
         0,
         {4912, 4913, 4914, 4915, 4916, 4917, 4918, 4919, 4920, 4921,
          4922, 4923, 4924, 4925, 4926, 4927, 4928, 4929, 4930, 4931},
         {4918, 4919, 4923, 4924, 4925, 4929, 4930, 4931},
         {4912, 4913, 4914, 4915}},
        {26, 1, {4943, 4944, 4945}, {4945}, {4943, 4944}},
    };
    MakePage();
    qmr::unit::SimUnit::Instance().ClearCalls();
    Command({1, 1, 0}, {25, 26, 0});
    // Collects the expected ids in slot order, kind 25 before kind 26, for the comparison with the
    // host after the loop.
    std::vector<UINT> all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<UINT> ids;
        for (IQMRCtrlBase* ctrl : page->SlotCtrls(c.slot))
            ids.push_back(ctrl->GetCtrlID());
        EXPECT_EQ(c.ids, ids);
        all.insert(all.end(), c.ids.begin(), c.ids.end());
        for (UINT id : c.ids) {
            SCOPED_TRACE(id);
            const stCtrlState& s = State(id);
            EXPECT_TRUE(IsRectEmpty(&s.rect));
            EXPECT_TRUE(s.images.empty());
            const bool picture = std::count(c.pictures.begin(), c.pictures.end(), id) != 0;
            // Pictures are checked for type, empty rectangle and no images only; the font and
            // alignment checks below apply to labels.
            EXPECT_TRUE(IsEqualGUID(picture ? CTRLTYPE_PICTURE : CTRLTYPE_LABEL, s.type));
            if (picture)
                continue;
            const bool right = std::count(c.rightAligned.begin(), c.rightAligned.end(), id) != 0;
            EXPECT_EQ(right ? 38u : 37u, s.textFormat);
            EXPECT_EQ(32, s.font.lfHeight);
            EXPECT_EQ(500, s.font.lfWeight);
            EXPECT_EQ(std::wstring(L"Tahoma"), s.font.lfFaceName);
        }
        EXPECT_TRUE(IsRectEmpty(&page->SlotRect(c.slot)));
    }
    EXPECT_EQ(all, TipIdsInHost()); // each registered once, in order
    EXPECT_TRUE(host.faults.empty());
    EXPECT_EQ(1, page->OnLButtonDown(0, POINT{1, 1}));
    // The middle of the 800 by 480 window also stays free, because an empty slot rectangle
    // contains no point.
    EXPECT_EQ(1, page->OnLButtonDown(0, POINT{400, 240}));
    for (auto server : {qmr::unit::Server::Comm, qmr::unit::Server::Audio, qmr::unit::Server::Bluetooth})
        EXPECT_TRUE(CallsTo(server).empty());
}

TEST_F(VehicleTip, a_second_slot_reuses_the_same_controls) {
    MakePage();
    Command({1, 0, 0}, {25, 0, 0});
    const std::vector<IQMRCtrlBase*> first = page->SlotCtrls(0);
    ASSERT_EQ(20u, first.size());
    const int added = host.addCalls;
    Command({1, 0, 1}, {25, 0, 25});
    EXPECT_EQ(first, page->SlotCtrls(2));
    // Equal pointers alone would also pass if the controls were removed and added again; the
    // unchanged count rules that out.
    EXPECT_EQ(added, host.addCalls);
    EXPECT_EQ(20u, TipIdsInHost().size());
    EXPECT_TRUE(host.faults.empty());
}

TEST_F(VehicleTip, the_air_system_tip_leaves_its_slot_empty) {
    MakePage();
    // Taken before any tip is shown, so it holds just the controls the page registers itself. The
    // list at the end must match it, order included.
    const std::vector<UINT> before = host.Ids();
    Command({0, 0, 1}, {0, 0, 2});
    // Without a tip in the slot beforehand, the checks for an empty slot would pass trivially.
    ASSERT_FALSE(page->SlotCtrls(2).empty());
    Command({0, 0, 1}, {0, 0, 11});
    EXPECT_TRUE(page->SlotCtrls(2).empty());
    EXPECT_TRUE(IsRectEmpty(&page->SlotRect(2)));
    EXPECT_EQ(nullptr, page->GetCtrl(4892)); // the call tip was deleted with the rebuild
    EXPECT_EQ(before, host.Ids());
    EXPECT_TRUE(host.faults.empty());
}

TEST_F(VehicleTip, reports_leave_the_placeholder_labels_alone) {
    MakePage();
    Command({1, 0, 0}, {25, 0, 0});
    // Kind 25 is now hidden and kind 26 shown, so the reports meet labels in both states.
    Command({0, 1, 0}, {25, 26, 0});
    static const WCHAR text[] = L"report";
    page->WindowProc(WM_BT_INFO, WPARAM_BT_CALLNAME, reinterpret_cast<LPARAM>(text));
    page->WindowProc(WM_BT_INFO, WPARAM_BT_CALLTIME, 65);
    page->WindowProc(WM_COMM_INFO, WPARAM_COMM_KEYBOARDTEXT, reinterpret_cast<LPARAM>(text));
    page->WindowProc(WM_AUDIO_INFO, 0, 5);
    // Starts at 4916 because 4912 to 4915 are pictures. For the same reason only 4945 is read from
    // kind 26.
    for (UINT id = 4916; id <= 4931; ++id)
        EXPECT_EQ(L"", State(id).text) << id;
    EXPECT_EQ(L"", State(4945).text);
}
