// The settings main menu with the real framework and the simulated unit's common parser and feature block.
#include "MainMenuTestSupport.h"
#include <QMRCtrlState.h>

#include "CQMRSetMainPage.h"
#include "CreateParserObject.h"
#include "SettingTestSupport.h"

#include "qmr/debuglog.h"
#include "qmr/frame/QSkinFile.h"
#include "qmr/unit/SimUnit.h"
#include "qmr/testing/CtrlCentre.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

using menutest::MenuDevice;
using menutest::Rect;
using menutest::SameRect;
using menutest::StateOf;
using menutest::TestCtrlHost;
using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;

namespace {

// Runs the settings menu page against a simulated unit and checks which buttons it makes, where
// they stand, how it pages and what a press sends. MenuRig's constructor makes the device, the
// parser and the menu; Start then hands over the interfaces and runs InitPage, and the menu asks
// for the feature block on the way. A test must therefore set the unit's answer between the two.
// The simulated unit and the debug log are shared by the tests, so they are cleared where a check
// depends on them. The last test takes the same path through the container.
const WCHAR kFailLine[] = L"[RX]--->Create public ctrls fail!";

// In slot order, which is not number order, five to a screen: 1548 begins screen 1 and 1545 begins
// screen 2. The key table further down is matched to this array by index.
const UINT kAllButtons[] = {1537, 1538, 1539, 1540, 1541, 1548, 1543, 1544,
                            1901, 1902, 1545, 1546, 1547, 1551, 1891};

class TestMenu : public CQMRSetMainPage {
public:
    // Ids of controls made before the menu's own, so that the menu cannot make those buttons.
    std::vector<UINT> taken;

    using CQMRSetMainPage::m_bFuncFlagsReceived;
    using CQMRSetMainPage::m_nCurScreen;
    using CQMRSetMainPage::m_stFuncFlags;

protected:
    void CreateCtrls() override {
        // The labels go in before the menu's controls because the framework refuses a second
        // control with an id in use. They are not buttons, so MenuRig::Buttons passes over them.
        for (UINT id : taken) {
            RECT r = Rect(600, 0, 10, 10);
            IQMRCtrlBase* ctrl = nullptr;
            CreateCtrl(m_nPageId, 99, nullptr, nullptr, m_hPageWnd, &ctrl, CTRLTYPE_LABEL, id, &r, L"", {});
        }
        CQMRSetMainPage::CreateCtrls();
    }
};

// What the host and the container do for the menu: a common parser whose reports reach the menu, the
// control host, the hand-ins in the container's order and InitPage.
class MenuRig {
public:
    // The device is the first member, so its files are in place before the body restarts the unit
    // and makes the parser.
    explicit MenuRig(const std::string& unitIni = "", std::vector<UINT> taken = {}) : device(unitIni) {
        SimUnit::Instance().Restart();
        SimUnit::Instance().ClearAnswers();
        void* object = nullptr;
        // EXPECT, because an ASSERT cannot return from a constructor. After a failure comm may be
        // null, which is why the destructor tests it.
        EXPECT_EQ(1, CreateParserObject(&object, QMR_COMMPARSER_SERVER, nullptr, &CLSID_QMRCommParser,
                                        &IID_IQMRCommParser));
        comm = static_cast<IQMRCommParser*>(object);
        menu = std::make_unique<TestMenu>();
        menu->taken = std::move(taken);
    }
    // The order matters: the page is closed, the parser stops reporting to it, the menu goes, and
    // the parser is released last. Deleting the menu sooner would leave the parser registered with
    // a page that is gone.
    ~MenuRig() {
        if (menu) {
            menu->ClosePage();
            SetRegistration(false);
            menu.reset();
        }
        if (comm)
            comm->Release();
    }
    // The host registers its page with the common parser, so the feature block reaches it.
    void SetRegistration(bool on) { settingtest::SetReportRegistration(comm, menu.get(), on); }
    void Start(bool withCommParser = true) {
        qmr::debuglog::Clear();
        // Comes before InitPage, or the answer to the menu's request would have no receiver.
        SetRegistration(true);
        menu->m_nSubPageId = 1;
        menu->AddInterfacePointer(&host, QMR_IFKIND_IMAGELOADER);
        menu->AddInterfacePointer(withCommParser ? comm : nullptr, QMR_IFKIND_COMMPARSER);
        menu->InitPage();
    }
    // The menu's sub-page buttons in drawing order (the paging buttons left out).
    std::vector<IQMRCtrlBase*> Buttons() const {
        std::vector<IQMRCtrlBase*> out;
        // The list also holds pictures and the labels from taken. With those and the paging
        // buttons dropped, an index in the result is a slot number.
        for (IQMRCtrlBase* c : menu->GetCtrls()) {
            const stCtrlState& s = StateOf(c);
            if (IsEqualGUID(s.type, CTRLTYPE_BUTTON) && s.id != 1542 && s.id != 1549)
                out.push_back(c);
        }
        return out;
    }
    std::vector<UINT> ButtonIds() const {
        std::vector<UINT> ids;
        for (IQMRCtrlBase* c : Buttons())
            ids.push_back(c->GetCtrlID());
        return ids;
    }
    std::vector<UINT> VisibleButtonIds() const {
        std::vector<UINT> ids;
        for (IQMRCtrlBase* c : Buttons())
            if (c->IsCtrlVisible())
                ids.push_back(c->GetCtrlID());
        return ids;
    }
    // nullptr means that no such control was made, which several tests check. Others use the
    // result at once, so they may ask just for ids their feature block yields.
    IQMRCtrlBase* Ctrl(UINT id) const {
        for (IQMRCtrlBase* c : menu->GetCtrls())
            if (c->GetCtrlID() == id)
                return c;
        return nullptr;
    }
    // A tap in the middle of a control, routed as the host routes touches.
    void Tap(UINT id) {
        IQMRCtrlBase* ctrl = Ctrl(id);
        ASSERT_NE(nullptr, ctrl);
        const POINT pt = qmr::testing::CtrlCentre(ctrl);
        // The screens share the same five places, so the host must be asked which control it finds
        // at the point.
        IQMRCtrlBase* hit = host.At(pt);
        ASSERT_EQ(ctrl, hit) << "control " << id << " is not the one under the touch";
        hit->OnTouchDown(pt);
        hit->OnTouchUp(pt);
    }

    MenuDevice device;
    TestCtrlHost host;
    IQMRCommParser* comm = nullptr;
    std::unique_ptr<TestMenu> menu;
};

std::vector<UINT> Ids(std::initializer_list<UINT> ids) {
    return std::vector<UINT>(ids);
}

struct SlotPlace {
    int left, top, textLeft;
};
// Slot i of the arc: button rectangle and the text rectangle's left edge.
SlotPlace Slot(size_t i) {
    // Each screen repeats these five places: slot 7 gives 7 % 5 = 2 and stands at 32, 172 like
    // slot 2.
    const SlotPlace first[] = {{2, 53, 42}, {22, 111, 62}, {32, 172, 74}, {32, 232, 72}, {25, 293, 65}};
    SlotPlace p = first[i % 5];
    // The third place differs by screen: its text begins at 74 in slot 2, but at 72 in slots 7 and
    // 12.
    if (i >= 5 && i % 5 == 2)
        p.textLeft = 72;
    return p;
}

} // namespace

// One start of the menu and what must come of it. nullBlock and noAnswer replace the unit's own
// answer. failLine is expected where no block reached the menu.
struct FeatureCase {
    const char* name;
    std::string unitIni;       // empty: the block the case's answer gives
    bool nullBlock;            // the unit answers with no record
    bool noAnswer;             // the unit does not answer
    bool noCommParser;         // the menu is handed no common parser
    std::vector<UINT> buttons; // in slot order
    bool paging;               // 1542 and 1549 exist
    bool failLine;
};

// GoogleTest finds this function by its name and prints the case with it; otherwise a failure
// would show the struct as raw bytes.
void PrintTo(const FeatureCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuFromFeatureBlock : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(MenuFromFeatureBlock, places_exactly_the_enabled_buttons_in_slot_order) {
    const FeatureCase& c = GetParam();
    // The constructor clears the answers, so those below must be set after it and before Start.
    MenuRig rig(c.unitIni);
    // Here a report does arrive, with 0 in place of the record. noAnswer is the other failure: an
    // empty list of reports, so nothing arrives.
    if (c.nullBlock)
        SimUnit::Instance().SetAnswer(Server::Comm, WPARAM_COMM_FUNCFLAGS,
                                      {Report::Value(WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, 0)});
    if (c.noAnswer)
        SimUnit::Instance().SetAnswer(Server::Comm, WPARAM_COMM_FUNCFLAGS, {});
    rig.Start(!c.noCommParser);

    EXPECT_EQ(c.buttons, rig.ButtonIds());
    std::vector<IQMRCtrlBase*> buttons = rig.Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        SlotPlace p = Slot(i);
        EXPECT_TRUE(SameRect(Rect(p.left, p.top, 135, 56), StateOf(buttons[i]).rect)) << "slot " << i;
        EXPECT_TRUE(SameRect(Rect(p.textLeft, p.top, 110, 56), StateOf(buttons[i]).textRect)) << "slot " << i;
    }
    EXPECT_EQ(c.paging, rig.Ctrl(1542) != nullptr);
    EXPECT_EQ(c.paging, rig.Ctrl(1549) != nullptr);
    EXPECT_EQ(c.failLine, qmr::debuglog::Contains(kFailLine));
    // The menu asks once, whatever came back.
    size_t requests = 0;
    // Server, operation and first argument must all match, as the parser gets other calls too. The
    // emptiness test has to stand before args[0].
    for (const auto& call : SimUnit::Instance().Calls())
        if (call.server == Server::Comm && call.operation == L"RequestInfo" && !call.args.empty() &&
            call.args[0] == WPARAM_COMM_FUNCFLAGS)
            ++requests;
    EXPECT_EQ(c.noCommParser ? 0u : 1u, requests);
}

const std::vector<UINT> kAll(std::begin(kAllButtons), std::end(kAllButtons));

// 1891 needs no bit: it is there even in unused_bits. C0 in byte 2 and 06 in byte 3 enable 1537 to
// 1540, which with 1891 makes five buttons and no paging; 01 in byte 4 adds 1541, the sixth, and
// with it the paging buttons. With the valid byte 0, every button is made in spite of the zero
// bits, but without the log line, as a block did arrive.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFromFeatureBlock,
    ::testing::Values(FeatureCase{"system_only", menutest::FeatureIni("00 00 80 00 00 00 00 00", 1), false,
                                  false, false, Ids({1537, 1891}), false, false},
                      FeatureCase{"valid_byte_zero", menutest::FeatureIni("00 00 00 00 00 00 00 00", 0),
                                  false, false, false, kAll, true, false},
                      FeatureCase{"every_bit", menutest::FeatureIni("FF FF FF FF FF FF FF FF", 1), false,
                                  false, false, kAll, true, false},
                      FeatureCase{"five_buttons", menutest::FeatureIni("00 00 C0 06 00 00 00 00", 1), false,
                                  false, false, Ids({1537, 1538, 1539, 1540, 1891}), false, false},
                      FeatureCase{"six_buttons", menutest::FeatureIni("00 00 C0 06 01 00 00 00", 1), false,
                                  false, false, Ids({1537, 1538, 1539, 1540, 1541, 1891}), true, false},
                      // Bytes 0, 1 and 5 and the wallpaper bit (byte 4, 0x04) make no button.
                      FeatureCase{"unused_bits", menutest::FeatureIni("FF FF 00 00 04 FF 00 00", 1), false,
                                  false, false, Ids({1891}), false, false},
                      FeatureCase{"network_bits", menutest::FeatureIni("00 00 00 00 00 00 20 04", 1), false,
                                  false, false, Ids({1901, 1902, 1891}), false, false},
                      FeatureCase{"null_block", "", true, false, false, kAll, true, true},
                      FeatureCase{"no_answer", "", false, true, false, kAll, true, true},
                      FeatureCase{"no_common_parser", "", false, false, true, kAll, true, true}),
    [](const ::testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

TEST(MainMenu, a_button_carries_its_images_key_font_colours_format_and_text) {
    MenuRig rig;
    rig.Start();
    const stCtrlState& audio = StateOf(rig.Ctrl(1538));
    EXPECT_EQ(std::vector<int>({32, 30, 32, 31}), audio.images);
    EXPECT_EQ(L"Audio", audio.text);
    EXPECT_NE(std::wstring::npos, audio.skinPath.find(L"SettingPublic.QSkin"));
    EXPECT_TRUE(audio.hasFont);
    EXPECT_EQ(std::wstring(L"Tahoma"), audio.font.lfFaceName);
    EXPECT_EQ(22, audio.font.lfHeight);
    EXPECT_EQ(400, audio.font.lfWeight);
    EXPECT_EQ(1, audio.font.lfCharSet);
    EXPECT_EQ(5, audio.font.lfQuality);
    EXPECT_EQ(36u, audio.textFormat);
    EXPECT_EQ(std::vector<COLORREF>({0xCCCBCA, 0xFF8000, 0xCCCBCA, 0xFF8000}), audio.colors);
    EXPECT_EQ(1u, audio.options.count(1278));
    // A button may lack one of its images; the gap is IMAGE_INDEX_NONE, which the skin test
    // further down has to leave out.
    EXPECT_EQ(std::vector<int>({14, 12, IMAGE_INDEX_NONE, 13}), StateOf(rig.Ctrl(1545)).images);
    EXPECT_EQ(std::wstring(L"Settings"), rig.menu->GetTitleText());

    // Every button's key goes through the common parser.
    const UINT keys[] = {69, 66, 67, 70, 73, 74, 79, 76, 110, 116, 96, 77, 72, 91, 172};
    for (size_t i = 0; i < 15; ++i) {
        bool viaCommon = false;
        EXPECT_EQ(keys[i], rig.menu->GetPageCtrlKeyID(kAllButtons[i], viaCommon)) << kAllButtons[i];
        EXPECT_TRUE(viaCommon);
    }
    // The paging buttons have two images, no text and no key.
    const stCtrlState& next = StateOf(rig.Ctrl(1542));
    EXPECT_EQ(std::vector<int>({69, 67}), next.images);
    EXPECT_TRUE(SameRect(Rect(5, 354, 135, 56), next.rect));
    EXPECT_TRUE(next.text.empty());
    EXPECT_EQ(std::vector<int>({53, 51}), StateOf(rig.Ctrl(1549)).images);
    bool viaCommon = true;
    // Key 0 is the answer for a control without a key; a button that could not be made gives the
    // same.
    EXPECT_EQ(0u, rig.menu->GetPageCtrlKeyID(1542, viaCommon));
}

TEST(MainMenu, the_fixed_pictures_come_first_with_their_rectangles_and_images) {
    MenuRig rig(menutest::FeatureIni("00 00 80 00 00 00 00 00", 1));
    rig.Start();
    // Rect takes a width and a height, not right and bottom edges: 1550 begins at y 53 with height
    // 371 and ends at 424.
    struct Pic {
        UINT id;
        RECT rect;
        int image;
    } const pictures[] = {
        {1550, Rect(0, 53, 191, 371), 50}, {1877, Rect(0, 108, 143, 4), 25},
        {1878, Rect(21, 168, 134, 4), 26}, {1879, Rect(23, 228, 136, 4), 27},
        {1880, Rect(11, 289, 149, 4), 28}, {1881, Rect(0, 350, 147, 4), 29},
    };
    std::vector<IQMRCtrlBase*> ctrls = rig.menu->GetCtrls();
    ASSERT_GE(ctrls.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const stCtrlState& s = StateOf(ctrls[i]);
        EXPECT_EQ(pictures[i].id, s.id);
        EXPECT_TRUE(IsEqualGUID(CTRLTYPE_PICTURE, s.type));
        EXPECT_TRUE(SameRect(pictures[i].rect, s.rect)) << s.id;
        EXPECT_EQ(std::vector<int>({pictures[i].image}), s.images);
    }
}

TEST(MainMenu, highlighting_a_third_screen_button_shows_that_screen_and_disables_only_it) {
    MenuRig rig;
    rig.Start();
    // 1547 is at index 12 and 12 / 5 = 2, so the third screen comes up; screens count from 0.
    rig.menu->HighLightOneBtn(1547);
    EXPECT_EQ(2, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1545, 1546, 1547, 1551, 1891}), rig.VisibleButtonIds());
    EXPECT_TRUE(rig.Ctrl(1549)->IsCtrlVisible());
    EXPECT_FALSE(rig.Ctrl(1542)->IsCtrlVisible());
    // Hidden buttons are checked too: 1547 must be the single disabled one. Comparing with FALSE
    // turns BOOL into bool, so a nonzero value other than 1 still counts as enabled.
    for (IQMRCtrlBase* b : rig.Buttons())
        EXPECT_EQ(b->GetCtrlID() != 1547, b->IsCtrlEnabled() != FALSE) << b->GetCtrlID();

    // The next sub-page's button takes the mark over; the first screen shows the next-screen button.
    rig.menu->HighLightOneBtn(1537);
    // Index 0 gives screen 0. 1547 is hidden again but must also be enabled, or it would still be
    // marked when its screen comes back.
    EXPECT_EQ(0, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1537, 1538, 1539, 1540, 1541}), rig.VisibleButtonIds());
    EXPECT_TRUE(rig.Ctrl(1542)->IsCtrlVisible());
    EXPECT_FALSE(rig.Ctrl(1549)->IsCtrlVisible());
    EXPECT_TRUE(rig.Ctrl(1547)->IsCtrlEnabled());
    EXPECT_FALSE(rig.Ctrl(1537)->IsCtrlEnabled());

    // A middle screen keeps the next-screen button.
    rig.menu->ShowOnePage(1901);
    EXPECT_EQ(1, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1548, 1543, 1544, 1901, 1902}), rig.VisibleButtonIds());
    EXPECT_TRUE(rig.Ctrl(1542)->IsCtrlVisible());
    EXPECT_FALSE(rig.Ctrl(1549)->IsCtrlVisible());

    // The wallpaper page's id is no button: every button enabled, the screen kept.
    rig.menu->HighLightOneBtn(1552);
    // No button matches, so there is no screen to go to, but the mark on 1537 must still come off.
    EXPECT_EQ(1, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1548, 1543, 1544, 1901, 1902}), rig.VisibleButtonIds());
    for (IQMRCtrlBase* b : rig.Buttons())
        EXPECT_TRUE(b->IsCtrlEnabled()) << b->GetCtrlID();
}

TEST(MainMenu, with_five_buttons_or_fewer_show_one_page_changes_nothing_and_highlight_still_disables) {
    MenuRig rig(menutest::FeatureIni("00 00 80 00 00 00 00 00", 1));
    rig.Start();
    // Hidden by hand as a probe: two buttons make one screen, and if ShowOnePage set visibility
    // here, it would bring 1891 back.
    rig.Ctrl(1891)->ShowCtrl(CTRL_HIDE);
    rig.menu->ShowOnePage(1891);
    EXPECT_FALSE(rig.Ctrl(1891)->IsCtrlVisible());
    EXPECT_TRUE(rig.Ctrl(1537)->IsCtrlVisible());
    rig.menu->HighLightOneBtn(1537);
    EXPECT_FALSE(rig.Ctrl(1537)->IsCtrlEnabled());
    EXPECT_TRUE(rig.Ctrl(1891)->IsCtrlEnabled());
    EXPECT_EQ(0, rig.menu->m_nCurScreen);
}

TEST(MainMenu, paging_presses_step_through_the_screens_and_the_first_screen_button_goes_back) {
    MenuRig rig;
    rig.Start();
    rig.menu->ShowOnePage(1537);
    rig.Tap(1542);
    EXPECT_EQ(1, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1548, 1543, 1544, 1901, 1902}), rig.VisibleButtonIds());
    EXPECT_TRUE(rig.Ctrl(1542)->IsCtrlVisible());
    rig.Tap(1542);
    EXPECT_EQ(2, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1545, 1546, 1547, 1551, 1891}), rig.VisibleButtonIds());
    EXPECT_FALSE(rig.Ctrl(1542)->IsCtrlVisible());
    EXPECT_TRUE(rig.Ctrl(1549)->IsCtrlVisible());

    // On the last screen a next-screen press only writes the two lines.
    qmr::debuglog::Clear();
    // 1542 is hidden on this screen, so the press goes in as WM_COMMAND, which carries the control
    // id in the low word of wParam. Fifteen buttons fill screens 0 to 2, so the number must not
    // pass 2.
    rig.menu->DefWindowProcW(WM_COMMAND, 1542, 0);
    EXPECT_EQ(2, rig.menu->m_nCurScreen);
    EXPECT_TRUE(qmr::debuglog::Contains(L"[RX]--->Error!Cur page over all pages!"));
    EXPECT_TRUE(qmr::debuglog::Contains(L"[RX]--->Error!Arrived the last page!"));
    EXPECT_EQ(Ids({1545, 1546, 1547, 1551, 1891}), rig.VisibleButtonIds());

    rig.Tap(1549);
    EXPECT_EQ(0, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1537, 1538, 1539, 1540, 1541}), rig.VisibleButtonIds());
    EXPECT_TRUE(rig.Ctrl(1542)->IsCtrlVisible());
    EXPECT_FALSE(rig.Ctrl(1549)->IsCtrlVisible());
}

TEST(MainMenu, with_six_buttons_the_second_screen_is_the_last) {
    MenuRig rig(menutest::FeatureIni("00 00 C0 06 01 00 00 00", 1));
    rig.Start();
    // Six buttons need two screens: 1891 is at index 5 and 5 / 5 = 1, where it stands alone.
    rig.menu->HighLightOneBtn(1891);
    EXPECT_EQ(1, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1891}), rig.VisibleButtonIds());
    EXPECT_TRUE(rig.Ctrl(1549)->IsCtrlVisible());
    EXPECT_FALSE(rig.Ctrl(1542)->IsCtrlVisible());
    qmr::debuglog::Clear();
    // The limit follows the number of buttons made: here screen 1 is already the last.
    rig.menu->DefWindowProcW(WM_COMMAND, 1542, 0);
    EXPECT_TRUE(qmr::debuglog::Contains(L"[RX]--->Error!Arrived the last page!"));
}

TEST(MainMenu, a_second_feature_block_is_ignored) {
    MenuRig rig(menutest::FeatureIni("00 00 80 00 00 00 00 00", 1));
    rig.Start();
    ASSERT_EQ(1, rig.menu->m_bFuncFlagsReceived);
    // Differs from the first block in both bytes checked below: 3 against 0x80 in byte 2, and 1
    // against 0 in byte 0.
    stMcuFuncFlags other{{1, 2, 3, 4, 5, 6, 7, 8}, 1};
    ASSERT_TRUE(SimUnit::Instance().Inject(Server::Comm, Report::RecordOf(WM_COMM_INFO, 160, other)));
    EXPECT_EQ(0x80, rig.menu->m_stFuncFlags.byFlags[2]);
    EXPECT_EQ(0, rig.menu->m_stFuncFlags.byFlags[0]);
    EXPECT_EQ(Ids({1537, 1891}), rig.ButtonIds());
}

TEST(MainMenu, a_null_feature_block_leaves_it_missing_and_a_late_block_is_kept_but_changes_no_button) {
    MenuRig late;
    SimUnit::Instance().SetAnswer(Server::Comm, WPARAM_COMM_FUNCFLAGS,
                                  {Report::Value(WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, 0)});
    late.Start();
    EXPECT_EQ(0, late.menu->m_bFuncFlagsReceived);
    // A null block is answered with 1 as well, so 1 does not mean that a block was stored. The
    // flag stays 0 and leaves room for a later one.
    EXPECT_EQ(1, late.menu->WindowProc(WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, 0));
    EXPECT_EQ(0, late.menu->m_bFuncFlagsReceived);
    // In time, this block would have given 1537 and 1891 alone. The buttons were already made
    // during Start, so all fifteen stay.
    stMcuFuncFlags only{{0, 0, 0x80, 0, 0, 0, 0, 0}, 1};
    EXPECT_EQ(1, late.menu->WindowProc(WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, reinterpret_cast<LPARAM>(&only)));
    EXPECT_EQ(1, late.menu->m_bFuncFlagsReceived);
    EXPECT_EQ(kAll, late.ButtonIds());
    // Another info code is not a feature block.
    stMcuFuncFlags other{{1, 2, 3, 4, 5, 6, 7, 8}, 1};
    // A record of the same layout under another code: byte 2 must stay 0x80 and not become 3.
    EXPECT_EQ(1, late.menu->WindowProc(WM_COMM_INFO, WPARAM_COMM_STATUS, reinterpret_cast<LPARAM>(&other)));
    EXPECT_EQ(0x80, late.menu->m_stFuncFlags.byFlags[2]);
}

TEST(MainMenu, a_button_press_sends_its_key_through_the_common_parser_and_the_unit_names_the_sub_page) {
    MenuRig rig;
    rig.Start();
    rig.menu->ShowOnePage(1538);
    std::vector<UINT> switches;
    // The lambda holds switches by reference, so the subscription has to end before the vector
    // goes out of scope.
    int token =
        SimUnit::Instance().SubscribeMenuKeys([&](UINT, UINT subPage) { switches.push_back(subPage); });
    // Leaves out what Start sent, such as the request for the feature block, so that the list
    // below holds just the press.
    SimUnit::Instance().ClearCalls();
    rig.Tap(1538);
    SimUnit::Instance().UnsubscribeMenuKeys(token);
    std::vector<std::wstring> keys;
    for (const auto& call : SimUnit::Instance().Calls())
        if (call.server == Server::Comm && !call.args.empty())
            keys.push_back(call.operation + L" " + std::to_wstring(call.args[0]));
    EXPECT_EQ(std::vector<std::wstring>({L"KeyDown 66", L"KeyUp 66"}), keys);
    EXPECT_EQ(std::vector<UINT>({15}), switches);
    // Sub-page 15 highlights the button back.
    EXPECT_EQ(1538u, rig.menu->Subpage2Btnid(15));
}

TEST(MainMenu, sub_page_numbers_map_to_their_buttons) {
    TestMenu menu;
    // Sub-pages can share a button, as 1 and 2 do, and ~0u means no button. 13 gives 1552, which
    // the menu has no button for, so highlighting it marks none.
    const std::pair<UINT, UINT> table[] = {
        {1, 1537}, {2, 1537},  {3, 1540},  {4, 1539},  {5, 1547},  {6, 1541},  {7, 1548},  {8, 1543},
        {9, 1544}, {10, 1546}, {12, 1551}, {13, 1552}, {14, 1545}, {15, 1538}, {18, 1901}, {20, 1902},
        {0, ~0u},  {11, ~0u},  {16, ~0u},  {17, ~0u},  {19, ~0u},  {21, ~0u},  {255, ~0u}, {~0u, ~0u},
    };
    for (const auto& [subPage, id] : table)
        EXPECT_EQ(id, menu.Subpage2Btnid(subPage)) << subPage;
}

TEST(MainMenu, a_button_whose_control_cannot_be_made_leaves_its_slot_to_the_next_button) {
    // 1539's id is taken, so the framework refuses the button.
    MenuRig rig("", {1539});
    rig.Start();
    std::vector<UINT> expected = kAll;
    // 1539 stood at index 2. The later ids move down one slot, so 1540 is expected at top 172 and
    // not at 232.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(expected, rig.ButtonIds());
    EXPECT_TRUE(SameRect(Rect(32, 172, 135, 56), StateOf(rig.Ctrl(1540)).rect));
    bool viaCommon = false;
    EXPECT_EQ(0u, rig.menu->GetPageCtrlKeyID(1539, viaCommon));
    // Fourteen buttons are left: 1891 is at index 13, 13 / 5 = 2, and indexes 10 to 13 make up its
    // screen.
    rig.menu->HighLightOneBtn(1891);
    EXPECT_EQ(2, rig.menu->m_nCurScreen);
    EXPECT_EQ(Ids({1546, 1547, 1551, 1891}), rig.VisibleButtonIds());
}

TEST(MainMenu, paging_counts_only_the_buttons_that_were_made) {
    // Six in the block but five made: one screen, no paging buttons.
    MenuRig six(menutest::FeatureIni("00 00 C0 06 01 00 00 00", 1), {1541});
    six.Start();
    EXPECT_EQ(Ids({1537, 1538, 1539, 1540, 1891}), six.ButtonIds());
    // With one screen there is nothing to page to, although the block itself enables six buttons.
    EXPECT_EQ(nullptr, six.Ctrl(1542));
    EXPECT_EQ(nullptr, six.Ctrl(1549));
}

TEST(MainMenu, the_control_tree_dump_shows_the_menu_as_the_host_draws_it) {
    MenuRig rig(menutest::FeatureIni("00 00 C0 06 01 00 00 00", 1));
    rig.Start();
    rig.menu->ShowPage(1);
    rig.menu->HighLightOneBtn(1537);
    const std::string json = rig.menu->DumpCtrlTree();
    // Rectangles are dumped as left, top, right, bottom: slot 0 ends at 2 + 135 = 137 and 53 + 56
    // = 109. 1891 is in slot 5, the first place of the second screen, and has the same numbers.
    // The text rectangle is that of slot 2, 74 + 110 = 184.
    const char* pieces[] = {
        "\"pageId\":17,\"subPage\":1,\"shown\":true,\"title\":\"Settings\"",
        "{\"id\":1537,\"type\":\"button\",\"subPage\":1,\"rect\":[2,53,137,109]",
        "\"textRect\":[74,172,184,228]",
        "\"text\":\"System\",\"key\":69,\"keyViaCommon\":true",
        "{\"id\":1891,\"type\":\"button\",\"subPage\":1,\"rect\":[2,53,137,109]",
    };
    for (const char* piece : pieces)
        EXPECT_NE(std::string::npos, json.find(piece)) << piece << "\n in " << json;
    // Buttons in slot order, then the paging buttons.
    const char* order[] = {"\"id\":1550,", "\"id\":1537,", "\"id\":1538,", "\"id\":1539,", "\"id\":1540,",
                           "\"id\":1541,", "\"id\":1891,", "\"id\":1542,", "\"id\":1549,"};
    // Each search begins at the last hit, so the order is tested and not just the presence. The
    // comma in the pieces keeps an id from matching the start of a longer one.
    size_t at = 0;
    for (const char* id : order) {
        size_t next = json.find(id, at);
        ASSERT_NE(std::string::npos, next) << id;
        at = next;
    }
}

TEST(MainMenu, closing_the_menu_hides_it_and_answers_zero) {
    MenuRig rig;
    rig.Start();
    rig.menu->ShowPage(1);
    // The menu answers 0, while the container in the last test answers 1. The rig's destructor
    // closes the page once more, so ClosePage has to bear a second call.
    EXPECT_EQ(0, rig.menu->ClosePage());
    EXPECT_FALSE(rig.menu->IsPageShown());
}

TEST(MainMenu, the_default_device_skin_holds_every_image_the_menu_names) {
    MenuRig rig;
    rig.Start();
    std::ifstream in(std::string(QMR_ASSEMBLED_DEVICE_DIR) + "/fs/Windows/SettingPublic.QSkin",
                     std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qmr::frame::QSkinFile skin;
    std::string why;
    ASSERT_TRUE(skin.Parse(bytes, why)) << why;
    // A set, since images repeat: 1538 alone names 32 twice.
    std::set<int> named;
    for (IQMRCtrlBase* c : rig.menu->GetCtrls())
        for (int image : StateOf(c).images)
            if (image != IMAGE_INDEX_NONE)
                named.insert(image);
    EXPECT_EQ(52u, named.size()); // 14 buttons of three images (3G and Wi-Fi share), 4 paging, 6 pictures
    for (int image : named) {
        // The next line reads the image by this index, so the test has to stop here if it is out
        // of range.
        ASSERT_LT(static_cast<size_t>(image), skin.Count()) << image;
        uint32_t format = 0, width = 0, height = 0;
        EXPECT_TRUE(qmr::frame::QSkinFile::ProbeImage(std::string(skin.Data(image)), format, width, height))
            << image;
    }
}

// Declared here with C linkage, as the page library's entry point has it. The page comes back
// through the first argument, with 0 for success.
extern "C" int CreatePage(CQMRPage** page, int value);

namespace {
// The host's control callback: every control event goes to the page the host holds.
void HostCtrlCallBack(IQMRCtrlBase* ctrl, GUID, UINT event, void* context, UINT value) {
    // The context is the page given to SetCallBackFunAndHWnd as a CQMRPage pointer. The cast back
    // from void must name that same type, as a derived type could have another address.
    static_cast<CQMRPage*>(context)->OnCtrlEvent(ctrl, event, value);
}
} // namespace

TEST(MainMenuInContainer, the_first_switch_makes_the_menu_and_a_button_press_comes_back_as_a_switch) {
    MenuDevice device(menutest::FeatureIni("00 00 C0 06 01 00 00 00", 1));
    SimUnit::Instance().Restart();
    void* object = nullptr;
    ASSERT_EQ(1, CreateParserObject(&object, QMR_COMMPARSER_SERVER, nullptr, &CLSID_QMRCommParser,
                                    &IID_IQMRCommParser));
    IQMRCommParser* comm = static_cast<IQMRCommParser*>(object);
    HWND wnd = menutest::MakePageWindow();
    TestCtrlHost host;

    // The host's start: the container, its callback and window, its interfaces, its report registration.
    CQMRPage* page = nullptr;
    ASSERT_EQ(0, CreatePage(&page, 0));
    page->SetCallBackFunAndHWnd(HostCtrlCallBack, page, wnd);
    page->AddInterfacePointer(&host, QMR_IFKIND_IMAGELOADER);
    page->AddInterfacePointer(comm, QMR_IFKIND_COMMPARSER);
    settingtest::SetReportRegistration(comm, page, true);
    page->InitPage();
    // InitPage alone makes no menu; the first SwitchSubPage does.
    EXPECT_EQ(nullptr, CQMRSettingBase::m_spMainPage);

    page->SwitchSubPage(15);
    auto* menu = dynamic_cast<CQMRSetMainPage*>(CQMRSettingBase::m_spMainPage);
    ASSERT_NE(nullptr, menu);
    std::vector<UINT> ids;
    for (IQMRCtrlBase* c : menu->GetCtrls())
        if (IsEqualGUID(StateOf(c).type, CTRLTYPE_BUTTON))
            ids.push_back(c->GetCtrlID());
    // Unlike MenuRig::Buttons, this list keeps the paging buttons, which come after the sub-page
    // buttons.
    EXPECT_EQ(Ids({1537, 1538, 1539, 1540, 1541, 1891, 1542, 1549}), ids);

    // A sub-page highlights its button through the base, which goes on to the menu.
    static_cast<CQMRSettingBase*>(page)->HighLightOneBtn(1538);
    EXPECT_FALSE(menu->GetCtrlById(1538)->IsCtrlEnabled());

    // The host routes a touch to the control under it; the unit answers the key with a sub-page number,
    // which the host hands back to the container on its next turn.
    std::vector<UINT> switches;
    int token =
        SimUnit::Instance().SubscribeMenuKeys([&](UINT, UINT subPage) { switches.push_back(subPage); });
    IQMRCtrlBase* audio = menu->GetCtrlById(1538);
    // The highlight above has disabled 1538, which must be undone before the button is pressed.
    menu->GetCtrlById(1538)->EnableCtrl(TRUE);
    const POINT pt = qmr::testing::CtrlCentre(audio);
    ASSERT_EQ(audio, host.At(pt));
    SimUnit::Instance().ClearCalls();
    audio->OnTouchDown(pt);
    audio->OnTouchUp(pt);
    SimUnit::Instance().UnsubscribeMenuKeys(token);
    // Stops the test on a mismatch, because switches[0] is used further down.
    ASSERT_EQ(std::vector<UINT>({15}), switches);
    size_t keyCalls = 0;
    for (const auto& call : SimUnit::Instance().Calls())
        if (call.operation == L"KeyDown" || call.operation == L"KeyUp")
            ++keyCalls;
    EXPECT_EQ(2u, keyCalls); // once each, from the menu's binding only
    page->SwitchSubPage(switches[0]);
    EXPECT_EQ(menu, CQMRSettingBase::m_spMainPage); // made once per container

    // The parser must stop reporting to the page before it closes. page and menu are not used
    // after ClosePage, which also clears both statics, and the parser and the window go last
    // because the page was given them.
    settingtest::SetReportRegistration(comm, page, false);
    EXPECT_EQ(1, page->ClosePage());
    EXPECT_EQ(nullptr, CQMRSettingBase::m_spMainPage);
    EXPECT_EQ(nullptr, CQMRSettingBase::m_spContainer);
    comm->Release();
    DestroyWindow(wnd);
}
