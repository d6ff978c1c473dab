// The call-centre service tips: layout in any slot, texts, keys, the centre text and the redraw.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>

using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using tiptest::Rect;
using tiptest::RefreshWindow;
using tiptest::SameRect;

namespace {

// Shows tip kinds 30, 31, 32 and 38 by sending commands to the page, then compares control state,
// the calls logged by the simulated unit and the redraws counted by the test window. Texts come
// from language files on the temporary device, which a test writes before it makes the page. One
// test rewrites them afterwards to see which kinds read them again. The redraw counter is static
// and shared, so the test that measures it resets it first.
class ServiceTip : public tiptest::TipFixture {
protected:
    void WriteTexts(const std::wstring& body) {
        device.makeDir("Windows");
        device.writeFile("Windows/VelOnline.lng", tiptest::Utf16LeFile(L"[English]\r\n" + body));
    }
    // Dispatches what is queued, then returns the running total since the last Reset, not the
    // number of new redraws.
    int Posted() {
        window.Pump();
        return RefreshWindow::Count();
    }
};

} // namespace

TEST_F(ServiceTip, each_kind_has_the_same_absolute_layout_in_every_slot) {
    WriteTexts(L"4=Cancel\r\n5=OK\r\n9=Connect the phone\r\n10=Start navigation\r\n11=No navigation\r\n");
    struct Expect {
        UINT id;
        RECT rect;
        std::vector<int> images;
        const wchar_t* text;
    };
    struct Case {
        int kind;
        std::vector<Expect> ctrls;
    } cases[] = {
        {30,
         {{5007, Rect(176, 126, 621, 366), {6}, L""},
          {5008, Rect(186, 136, 591, 294), {}, L"Connect the phone"},
          {5009, Rect(183, 294, 399, 359), {1, 0}, L"OK"},
          {5010, Rect(399, 294, 615, 359), {3, 2}, L"Cancel"}}},
        {31,
         {{5011, Rect(176, 126, 621, 366), {6}, L""},
          {5012, Rect(186, 136, 591, 294), {}, L"Start navigation"},
          {5013, Rect(183, 294, 399, 359), {1, 0}, L"OK"},
          {5014, Rect(399, 294, 615, 359), {3, 2}, L"Cancel"}}},
        {32,
         {{5015, Rect(176, 126, 621, 366), {6}, L""},
          {5017, Rect(186, 136, 591, 294), {}, L""},
          {5018, Rect(183, 294, 614, 359), {5, 4}, L"OK"}}},
        {38,
         {{5023, Rect(176, 126, 621, 366), {6}, L""},
          {5024, Rect(194, 156, 599, 314), {}, L"No navigation"}}},
    };
    MakePage();
    for (const Case& c : cases) {
        // These rectangles are absolute, so one table serves all slots; the value tip, in
        // contrast, moves with its slot.
        for (int slot = 0; slot < TIP_SLOT_COUNT; ++slot) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " slot " << slot);
            std::vector<int> show = {0, 0, 0}, kind = {0, 0, 0};
            show[slot] = 1;
            kind[slot] = c.kind;
            Command(show, kind);
            // Stops here on a wrong count, because the loop below indexes the slot's controls by
            // the table's position.
            ASSERT_EQ(c.ctrls.size(), page->SlotCtrls(slot).size());
            for (size_t i = 0; i < c.ctrls.size(); ++i) {
                const Expect& e = c.ctrls[i];
                SCOPED_TRACE(e.id);
                EXPECT_EQ(e.id, page->SlotCtrls(slot)[i]->GetCtrlID());
                const stCtrlState& st = State(e.id);
                EXPECT_TRUE(SameRect(e.rect, st.rect));
                EXPECT_EQ(e.images, st.images);
                EXPECT_EQ(e.text, st.text);
                EXPECT_NE(std::wstring::npos, st.skinPath.find(L"OrmaHintStrip.QSkin"));
                // Entry 0 is the background and has no font to check; entry 1 is the label with
                // height 32, and later entries are buttons with height 28.
                if (i > 0) {
                    EXPECT_EQ(37u, st.textFormat);
                    EXPECT_EQ(i == 1 ? 32 : 28, st.font.lfHeight);
                    EXPECT_EQ(500, st.font.lfWeight);
                }
                // Buttons draw their text over their whole rectangle.
                if (i > 1) {
                    EXPECT_TRUE(SameRect(e.rect, st.textRect));
                }
            }
            // The touch area equals the background's rectangle, since the label and buttons lie
            // within it: for kind 30 they span 183 to 615 across and 136 to 359 down.
            EXPECT_TRUE(SameRect(Rect(176, 126, 621, 366), page->SlotRect(slot)));
            Command({0, 0, 0}, {0, 0, 0});
        }
    }
    EXPECT_TRUE(host.faults.empty());
}

TEST_F(ServiceTip, only_the_connect_tip_reads_its_texts_again_when_shown_again) {
    WriteTexts(L"4=Cancel\r\n5=OK\r\n9=Connect\r\n10=Navigate\r\n11=None\r\n");
    MakePage();
    // Each kind is built once while the first texts are on the device, so a later showing can tell
    // kept texts from newly read ones.
    for (int kind : {30, 31, 38}) {
        Command({1, 0, 0}, {kind, 0, 0});
        Command({0, 0, 0}, {kind, 0, 0});
    }
    WriteTexts(L"4=Back\r\n5=Yes\r\n9=Pair now\r\n10=Go\r\n11=Nothing\r\n");
    struct Case {
        int kind;
        UINT label, left, right;
        const wchar_t *labelText, *leftText, *rightText;
    } cases[] = {
        {30, 5008, 5009, 5010, L"Pair now", L"Yes", L"Back"},
        {31, 5012, 5013, 5014, L"Navigate", L"OK", L"Cancel"},
        {38, 5024, 0, 0, L"None", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Command({0, 1, 0}, {0, c.kind, 0});
        EXPECT_EQ(c.labelText, State(c.label).text);
        // A zero id marks a tip without buttons, as for kind 38, whose button texts are null and
        // must not be compared.
        if (c.left) {
            EXPECT_EQ(c.leftText, State(c.left).text);
            EXPECT_EQ(c.rightText, State(c.right).text);
        }
        Command({0, 0, 0}, {0, c.kind, 0});
    }
}

TEST_F(ServiceTip, buttons_send_their_keys_through_the_common_parser_only) {
    MakePage();
    // Each command hides the tip before it, so in the loop only kind 32 is showing. The buttons of
    // kinds 30 and 31 must still send their keys while hidden.
    Command({1, 0, 0}, {30, 0, 0});
    Command({0, 1, 0}, {0, 31, 0});
    Command({0, 0, 1}, {0, 0, 32});
    struct Case {
        UINT id;
        UINT key;
    } cases[] = {{5009, 82}, {5010, 115}, {5013, 15}, {5014, 115}, {5018, 114}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SimUnit::Instance().ClearCalls();
        EXPECT_EQ(0, page->DefWindowProcW(WM_PAGE_KEY, c.id, PAGEKEY_PRESS));
        EXPECT_EQ(0, page->DefWindowProcW(WM_PAGE_KEY, c.id, PAGEKEY_RELEASE));
        const std::string k = std::to_string(c.key);
        EXPECT_EQ((std::vector<std::string>{"KeyDown " + k, "KeyUp " + k}), CallsTo(Server::Comm));
        EXPECT_TRUE(CallsTo(Server::Bluetooth).empty());
    }
}

TEST_F(ServiceTip, the_centre_text_waits_for_the_bluetooth_answer_and_only_the_no_navigation_tip_posts) {
    device.makeDir("Windows");
    device.writeFile("Windows/OrMaTipInfo.lng",
                     tiptest::Utf16LeFile(L"[English]\r\n1=Hold on\r\n3=Connected\r\n"));
    MakePage();
    // Set after MakePage because that restarts the simulated unit. The value picks the text by
    // number: 3 gives "Connected", and the 1 injected later gives "Hold on".
    SimUnit::Instance().SetIntSetting("bt.ormatip", 3);
    RefreshWindow::Reset();
    Command({1, 0, 0}, {30, 0, 0});
    Command({0, 1, 0}, {0, 31, 0});
    // The count is read after pumping, so a redraw still waiting in the queue could not be missed.
    EXPECT_EQ(0, Posted());
    SimUnit::Instance().ClearCalls();
    Command({0, 0, 1}, {0, 0, 32});
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 63 0"}), CallsTo(Server::Bluetooth));
    EXPECT_EQ(L"Connected", State(5017).text);
    EXPECT_EQ(1, Posted()); // the answer, while the tip shows

    // Hidden, the label still takes the text and keeps it.
    Command({0, 0, 0}, {0, 0, 0});
    ASSERT_TRUE(
        SimUnit::Instance().Inject(Server::Bluetooth, Report::Value(WM_BT_INFO, WPARAM_BT_ORMATIP, 1)));
    EXPECT_EQ(L"Hold on", State(5017).text);

    // Empties the queue before the reset; otherwise a redraw left by the injected report would be
    // counted for kind 38.
    window.Pump();
    RefreshWindow::Reset();
    Command({1, 0, 0}, {38, 0, 0});
    EXPECT_EQ(1, Posted());
}
