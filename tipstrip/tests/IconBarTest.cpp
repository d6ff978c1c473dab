// The status icon bar: layout from the status flags, switching on and off, status records.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/CheckBoxState.h>

using qmr::unit::Server;
using qmr::unit::SimUnit;
using tiptest::Rect;
using tiptest::SameRect;

namespace {

// Drives a page's icon bar through its window messages and reads back the rectangles and states of
// its controls. SwitchOnWith switches the bar on and then sends a status record, in which byte 0
// places 4901 and byte 4 places 4905. Icons with a set flag fill the places from the right edge,
// and one with a clear flag gets an empty rectangle. The bar has to be on before the record comes,
// because a record that meets a switched-off bar moves no icon.
class IconBar : public tiptest::TipFixture {
protected:
    // Stores the flags in the unit, so the switch-on request answers them.
    void SwitchOnWith(const std::vector<BYTE>& flags) {
        page->WindowProc(WM_ICONBAR_SWITCH, 0, 0);
        std::vector<BYTE> record(flags);
        // Pads with zero bytes, so {1} sets one flag and {} sets none.
        record.resize(16);
        SimUnit::Instance().Inject(Server::Comm,
                                   qmr::unit::Report::Record(WM_COMM_INFO, WPARAM_COMM_STATUS, record));
    }
};

// Set icons take their places in this order, right to left, which is not the order of the flag
// bytes: with bytes 0 and 4 set, 4905 gets 642 and 4901 gets 599.
const UINT kIconOrder[] = {4902, 4904, 4907, 4905, 4906, 4903, 4901};

} // namespace

TEST_F(IconBar, switching_on_lays_out_the_icons_of_the_set_flags_from_the_right) {
    MakePage();
    struct Case {
        const char* what;
        std::vector<BYTE> flags;
        std::vector<std::pair<UINT, int>> placed; // id, x; every other icon is moved to (0, 0, 0, 0)
    } cases[] = {
        {"all seven",
         {1, 1, 1, 1, 1, 1, 1},
         {{4902, 642}, {4904, 599}, {4907, 556}, {4905, 513}, {4906, 470}, {4903, 427}, {4901, 384}}},
        {"bytes 0 and 4", {1, 0, 0, 0, 1, 0, 0}, {{4905, 642}, {4901, 599}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one page, so the last one also proves that icons placed earlier are
        // moved away again.
        SwitchOnWith(c.flags);
        EXPECT_TRUE(SameRect(Rect(409, 0, 680, 62), State(4900).rect));
        EXPECT_TRUE(State(4900).visible);
        for (UINT id : kIconOrder) {
            auto it = std::find_if(c.placed.begin(), c.placed.end(), [id](auto& p) { return p.first == id; });
            if (it == c.placed.end()) {
                EXPECT_TRUE(SameRect(Rect(0, 0, 0, 0), State(id).rect)) << id;
                continue;
            }
            // An icon is 38 wide and the places are 43 apart: 680 - 38 = 642, then 599, 556 and so
            // on.
            EXPECT_TRUE(SameRect(Rect(it->second, -10, it->second + 38, 52), State(id).rect)) << id;
            EXPECT_TRUE(State(id).visible) << id;
        }
    }
}

TEST_F(IconBar, switching_on_asks_for_the_status_record_and_switching_off_hides_every_icon) {
    MakePage();
    SimUnit::Instance().ClearCalls();
    tiptest::RefreshWindow::Reset();
    SwitchOnWith({1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 4 0"}), CallsTo(Server::Comm));
    // Only a lower bound, as both the switch and the record may ask for a redraw.
    EXPECT_GE(tiptest::RefreshWindow::Count(), 1);

    tiptest::RefreshWindow::Reset();
    page->WindowProc(WM_ICONBAR_SWITCH, 0, 1);
    EXPECT_EQ(1, tiptest::RefreshWindow::Count());
    EXPECT_FALSE(State(4900).visible);
    for (UINT id : kIconOrder)
        EXPECT_FALSE(State(id).visible) << id;
    // The icon button is bound to key 14 through the common parser and disabled.
    bool viaCommon = false;
    EXPECT_EQ(14u, page->GetPageCtrlKeyID(4902, viaCommon));
    EXPECT_TRUE(viaCommon);
    EXPECT_FALSE(State(4902).enabled);
}

TEST_F(IconBar, a_status_record_while_the_bar_is_off_moves_no_icon_but_sets_the_check_box_and_asks_a_redraw) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0}); // the value tip holds the check box 4889
    tiptest::RefreshWindow::Reset();
    BYTE flags[16] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(1, page->WindowProc(WM_COMM_INFO, WPARAM_COMM_STATUS, reinterpret_cast<LPARAM>(flags)));
    EXPECT_EQ(1, State(4889).Of<stCheckBoxState>().checked);
    EXPECT_EQ(1, tiptest::RefreshWindow::Count());
    for (UINT id : kIconOrder)
        EXPECT_TRUE(SameRect(Rect(0, 0, 0, 0), State(id).rect)) << id;
    // A null record does nothing.
    EXPECT_EQ(1, page->WindowProc(WM_COMM_INFO, WPARAM_COMM_STATUS, 0));
    // Still the one redraw of the first record, since the count was not reset in between.
    EXPECT_EQ(1, tiptest::RefreshWindow::Count());
}

TEST_F(IconBar, a_bar_made_from_the_layout_file_is_hidden_by_switching_off_as_well) {
    // The file must be there before MakePage, which takes the bar's controls from it.
    device.writeFile("Windows/HintStrip.Xml",
                     "<Layout>\n"
                     "  <Ctrl id=\"4900\" type=\"spinlist\" rect=\"0,0,0,0\"/>\n"
                     "  <Ctrl id=\"4901\" type=\"picture\" images=\"23\" rect=\"0,0,0,0\"/>\n"
                     "</Layout>\n");
    MakePage();
    ASSERT_NE(nullptr, page->GetCtrl(4901));
    EXPECT_EQ(nullptr, page->GetCtrl(4902)); // the layout replaces the bar made in code
    SwitchOnWith({1});
    EXPECT_TRUE(State(4901).visible);
    // The icon's empty rectangle from the file is replaced by the first place from the right.
    EXPECT_TRUE(tiptest::SameRect(Rect(642, -10, 680, 52), State(4901).rect));
    page->WindowProc(WM_ICONBAR_SWITCH, 0, 1);
    EXPECT_FALSE(State(4900).visible);
    EXPECT_FALSE(State(4901).visible);
}
