// The shortcut key page through the real framework and the simulated unit's common parser.
#include "CQMRShotCupSetPage.h"
#include <QMRCtrlState.h>
#include "SettingPageFactory.h"
#include "PagesSystemTestSupport.h"
#include "SettingTestSupport.h"
#include "qmr/testing/CtrlStateOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace settingtest;
using qmr::unit::Server;
using qmr::unit::SimUnit;

// Drives the shortcut key page with feature blocks, key tables and touches, and checks what it
// shows, stores and sends. The fixture opens the page over a simulated unit, hands reports in
// through WindowProc, and replays a drag as button down, move and up. A feature block decides
// which icons stand on the grid, and a key table decides how the bar at the bottom is cut into
// slots. A drag from an icon to a slot joins the two, so most drag tests report both first.
// Results are read back from control states, from the page's own key table and from the recorded
// unit calls.
constexpr UINT kDragIcon = 1939;
constexpr UINT kGridBack = 1936;
constexpr UINT kFirstSlot = 1981;

// Every function: icon id, key code, the feature bit that offers it, offered before any feature block.
struct Func {
    UINT id;
    BYTE key;
    // byte and bit index byFlags in the feature block, with bit 0 the lowest: {7, 4} is the mask
    // 0x10 in byFlags[7].
    int byte;
    int bit;
    bool atStart;
};
// The order of the records is part of what is tested: the grid fills in this order, not by id or
// key. Tests that walk the table take the n-th offered record as the n-th grid place, so moving a
// record changes the expected positions.
const Func kFuncs[] = {
    {1940, 15, 1, 4, true},   {1942, 14, 1, 5, true},   {1943, 3, 0, 7, true},    {1945, 5, 0, 6, true},
    {1946, 7, 0, 5, true},    {1947, 6, 0, 4, true},    {1977, 142, 6, 0, false}, {1978, 143, 6, 1, false},
    {1959, 20, 2, 5, true},   {1961, 13, 1, 3, false},  {1948, 10, 0, 1, true},   {1949, 9, 1, 2, true},
    {1944, 11, 0, 3, true},   {1952, 8, 1, 0, true},    {1955, 12, 1, 1, true},   {1967, 63, 1, 6, false},
    {1962, 16, 2, 0, false},  {1966, 90, 2, 1, true},   {1963, 18, 2, 2, false},  {1965, 17, 2, 3, true},
    {1964, 19, 2, 4, true},   {1960, 21, 0, 0, true},   {1950, 4, 0, 2, true},    {1972, 104, 6, 3, false},
    {1968, 169, 6, 2, false}, {1973, 111, 6, 6, false}, {1971, 166, 5, 5, false}, {1970, 165, 5, 0, false},
    {1969, 159, 5, 7, false}, {1974, 112, 6, 7, false}, {1975, 113, 7, 0, false}, {1976, 150, 7, 1, false},
    {1979, 118, 7, 3, false}, {1980, 119, 7, 4, false},
};

// Gives left,top and then width x height, so RECT{202, 72, 270, 140} reads "202,72 68x68" and a
// failed comparison prints both rectangles in plain form. An empty RECT gives "0,0 0x0", which
// stands for a slot that is not laid out.
std::string Show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           "x" + std::to_string(r.bottom - r.top);
}
std::string Show(int x, int y, int w, int h) {
    return Show(RECT{x, y, x + w, y + h});
}

// Bits not listed stay 0, so a valid block made here also withdraws every function it does not
// name. Pass valid as 0 for a block whose bits the page must ignore.
stMcuFuncFlags Flags(std::vector<std::pair<int, int>> bits, BYTE valid = 1) {
    stMcuFuncFlags f{};
    for (auto [byte, bit] : bits)
        f.byFlags[byte] |= static_cast<BYTE>(1u << bit);
    f.byValid = valid;
    return f;
}

// The count is given apart from the keys so that the two can disagree, as with a count of 200 over
// 30 keys. The keys must fit in byKeys; entries after them stay 0.
stShotCupKeys Table(BYTE count, std::vector<BYTE> keys) {
    stShotCupKeys t{};
    t.byCount = count;
    std::copy(keys.begin(), keys.end(), t.byKeys);
    return t;
}

class ShotCupPageTest : public ::testing::Test {
protected:
    // The language file and the page window are put in place before a test makes its page. The
    // window handle is a static member shared by the setting pages, so TearDown has to set it back
    // to null for the next test.
    void SetUp() override {
        systempagetest::InstallAssembledFiles(m_device, {"ShotCupLang.lng"});
        m_wnd = MakePageWindow();
        CQMRSettingBase::m_shPageWnd = m_wnd;
    }
    void TearDown() override {
        // The page goes first because it was given the parser's pointer, then the test's reference
        // to the parser is released, and the window goes last. A test that never made a page or
        // parser leaves null here, which delete accepts and the check skips.
        delete m_page;
        if (m_comm != nullptr)
            m_comm->Release();
        DestroyWindow(m_wnd);
        CQMRSettingBase::m_shPageWnd = nullptr;
    }

    CQMRShotCupSetPage* Open(bool withCommParser = true) {
        if (withCommParser) {
            m_comm = MakeCommParser();
            EXPECT_NE(m_comm, nullptr);
        }
        m_page = new CQMRShotCupSetPage;
        // Both interfaces are handed over before InitPage, since the page sends its first requests
        // through the parser while it is being set up and shown.
        m_page->AddInterfacePointer(&m_loader, QMR_IFKIND_IMAGELOADER);
        if (m_comm != nullptr)
            m_page->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
        m_page->InitPage();
        m_page->ShowPage(1);
        // Drops the requests made while opening, so a test that counts calls afterwards sees just
        // what its own reports and touches caused.
        SimUnit::Instance().ClearCalls();
        return m_page;
    }

    // Reports as the container hands them on.
    void Report(const stMcuFuncFlags& f) {
        // The report travels as a pointer in LPARAM and WindowProc handles it before returning.
        // Tests pass temporaries that die at the end of the statement, so the page has to keep its
        // own copy of what it needs later.
        EXPECT_EQ(m_page->WindowProc(WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, reinterpret_cast<LPARAM>(&f)), 1);
    }
    void Report(const stShotCupKeys& t) {
        EXPECT_EQ(m_page->WindowProc(WM_COMM_INFO, WPARAM_COMM_SHOTCUPKEYS, reinterpret_cast<LPARAM>(&t)), 1);
    }

    IQMRCtrlBase* Ctrl(UINT id) { return m_page->GetCtrlById(static_cast<int>(id)); }
    const stCtrlState& State(UINT id) {
        return qmr::testing::CtrlStateOf(m_page->GetCtrlById(static_cast<int>(id)), id);
    }
    // Icons on the grid, by id.
    std::vector<UINT> ShownIcons() {
        // The ids come back in kFuncs order whatever their place on screen, so positions need
        // their own checks. A missing control counts as not shown, which lets this run before any
        // feature block has arrived.
        std::vector<UINT> ids;
        for (const Func& f : kFuncs)
            if (IQMRCtrlBase* c = Ctrl(f.id); c != nullptr && c->GetCtrlState()->visible)
                ids.push_back(f.id);
        return ids;
    }
    void Drag(POINT from, POINT to) {
        // The finger jumps straight to the target in one move, and the release is at the same
        // point. Tests that look at the page in the middle of a drag make these calls themselves.
        m_page->OnLButtonDown(0, from);
        m_page->OnMouseMove(0, to);
        m_page->OnLButtonUp(0, to);
    }
    std::vector<qmr::unit::CallRecord> CommCalls(const std::wstring& operation) {
        // Keeps the order in which the calls were made and leaves out other servers, so the result
        // can be compared as a sequence.
        std::vector<qmr::unit::CallRecord> calls;
        for (const auto& call : SimUnit::Instance().Calls())
            if (call.server == Server::Comm && call.operation == operation)
                calls.push_back(call);
        return calls;
    }
    std::vector<BYTE> Keys() {
        const stShotCupKeys& k = m_page->Keys();
        // Takes byCount entries and not the whole array, so leftovers behind the count do not take
        // part in comparisons.
        return std::vector<BYTE>(k.byKeys, k.byKeys + k.byCount);
    }

    SettingDevice m_device;
    TestImageLoader m_loader;
    HWND m_wnd = nullptr;
    IQMRCommParser* m_comm = nullptr;
    CQMRShotCupSetPage* m_page = nullptr;
};

TEST_F(ShotCupPageTest,
       the_container_makes_it_and_it_asks_for_the_feature_block_and_key_table_then_the_block_on_every_show) {
    CQMRSettingBase* made = NewShotCupSetPage();
    EXPECT_NE(dynamic_cast<CQMRShotCupSetPage*>(made), nullptr);
    delete made;

    m_comm = MakeCommParser();
    m_page = new CQMRShotCupSetPage;
    m_page->AddInterfacePointer(&m_loader, QMR_IFKIND_IMAGELOADER);
    m_page->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
    // Open clears the call record after showing the page, which would lose the requests wanted
    // here, so this test runs the opening steps itself and clears before InitPage.
    SimUnit::Instance().ClearCalls();
    m_page->InitPage();
    m_page->ShowPage(1);
    std::vector<int64_t> codes;
    for (const auto& call : CommCalls(L"RequestInfo"))
        codes.push_back(call.args.at(0));
    // 160 asks for the feature block and 249 for the key table. InitPage sends both, and ShowPage
    // sends 160 again, so a later show refreshes the offer without asking for the table.
    EXPECT_EQ(codes, (std::vector<int64_t>{160, 249, 160}));
    // Nothing on the grid until a feature block arrives; the default table is the bar's seven keys.
    EXPECT_TRUE(ShownIcons().empty());
    EXPECT_EQ(Ctrl(kDragIcon), nullptr);
    EXPECT_EQ(Keys(), (std::vector<BYTE>{15, 3, 5, 4, 6, 11, 14}));
    EXPECT_EQ(std::wstring(m_page->GetTitleText()), L"");
}

TEST_F(ShotCupPageTest, each_feature_bit_alone_offers_exactly_its_function_at_the_first_grid_place) {
    Open();
    for (const Func& f : kFuncs) {
        // Each valid block replaces the one before, so the previous icon leaves and the new one
        // takes the first place again. That is why the expected rectangle is the same on every
        // pass.
        Report(Flags({{f.byte, f.bit}}));
        ASSERT_EQ(ShownIcons(), std::vector<UINT>{f.id}) << f.id;
        EXPECT_EQ(Show(State(f.id).rect), Show(202, 72, 68, 68)) << f.id;
        EXPECT_EQ(Show(State(f.id).textRect), Show(202, 116, 68, 20)) << f.id;
        // The point lies inside the first place, which covers 202 to 269 across and 72 to 139
        // down.
        m_page->OnLButtonDown(0, POINT{230, 100});
        EXPECT_EQ(m_page->PickedBtnId(), static_cast<int>(f.id));
        EXPECT_EQ(m_page->PickedInfo().byKey, f.key) << f.id;
        // Releasing above the bar ends the drag without writing a key, so the next pass starts
        // with nothing picked.
        m_page->OnLButtonUp(0, POINT{230, 100});
    }
}

TEST_F(ShotCupPageTest, bits_without_a_function_and_the_two_forced_off_records_offer_nothing) {
    Open();
    // These 30 bits are the 64 of the eight bytes less the 34 that kFuncs names. They are set
    // together, so a single one that offered something would already fill the first place.
    Report(Flags({{1, 7}, {2, 6}, {2, 7}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6},
                  {3, 7}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {5, 1},
                  {5, 2}, {5, 3}, {5, 4}, {5, 6}, {6, 4}, {6, 5}, {7, 2}, {7, 5}, {7, 6}, {7, 7}}));
    EXPECT_TRUE(ShownIcons().empty());
    m_page->OnLButtonDown(0, POINT{230, 100});
    EXPECT_FALSE(m_page->IsDragging());
}

TEST_F(ShotCupPageTest, a_block_marked_invalid_keeps_the_offered_functions_in_record_order_seven_to_a_row) {
    Open();
    // Bit {6, 0} belongs to 1977, which is not offered at the start, and most starting functions
    // have no bit here. Had the page used the bits in spite of the 0, the set of icons would
    // differ.
    Report(Flags({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {6, 0}}, 0));
    std::vector<UINT> start;
    for (const Func& f : kFuncs)
        if (f.atStart)
            start.push_back(f.id);
    ASSERT_EQ(start.size(), 17u);
    for (size_t i = 0; i < start.size(); ++i) {
        // Column and row come from the position among the offered functions, not from the record
        // number: i = 9 is column 2 of row 1, at 370,162.
        const int x = 202 + 84 * static_cast<int>(i % 7), y = 72 + 90 * static_cast<int>(i / 7);
        EXPECT_EQ(Show(State(start[i]).rect), Show(x, y, 68, 68)) << i;
        EXPECT_EQ(Show(State(start[i]).textRect), Show(x, y + 44, 68, 20)) << i;
    }
    // The eighth icon (record 10) starts the second row.
    EXPECT_EQ(start[7], 1948u);
    EXPECT_EQ(Show(State(1948).rect), Show(202, 162, 68, 68));
    std::sort(start.begin(), start.end());
    std::vector<UINT> shown = ShownIcons();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, start);

    // A valid block replaces the offer; a later invalid one keeps it, and withdrawn icons leave the grid.
    Report(Flags({{0, 0}, {7, 4}}));
    // This block has no bits at all, so taking it as valid would empty the grid.
    Report(Flags({}, 0));
    shown = ShownIcons();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<UINT>{1960, 1980}));
    EXPECT_EQ(Show(State(1960).rect), Show(202, 72, 68, 68));
    EXPECT_EQ(Show(State(1980).rect), Show(286, 72, 68, 68));
    // The touch test has to follow the current layout: this point was inside the icon at 202,162,
    // and a stale rectangle would still start a drag.
    m_page->OnLButtonDown(0, POINT{210, 170}); // where an earlier icon of the second row was
    EXPECT_FALSE(m_page->IsDragging());
}

// Every function offered: five rows close up so that the last one ends above the bar, none overlapping,
// and the grid behind them reaches down to the bar.
TEST_F(ShotCupPageTest, more_than_three_rows_close_up_above_the_bar_with_the_tall_grid_behind) {
    Open();
    std::vector<std::pair<int, int>> all;
    for (int byte = 0; byte < 8; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            all.emplace_back(byte, bit);
    // All 64 bits are set, including those without a function, and 34 icons result. Seven to a row
    // makes five rows; at the usual pitch of 90 the last would end at 72 + 360 + 68 = 500, below
    // the bar's top at 414.
    Report(Flags(all));
    const std::vector<UINT> shown = ShownIcons();
    ASSERT_EQ(shown.size(), 34u);
    std::vector<RECT> rects;
    for (UINT id : shown) {
        const RECT r = State(id).rect;
        EXPECT_GE(r.top, 61) << id;
        EXPECT_LE(r.bottom, 414) << id; // the bar's top
        EXPECT_EQ(r.bottom - r.top, 68) << id;
        // Compares the icon with those already collected, so every pair is checked once.
        for (const RECT& other : rects) {
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &r, &other)) << id;
        }
        rects.push_back(r);
    }
    EXPECT_EQ(Show(State(1940).rect), Show(202, 66, 68, 68));
    // The tall background ends at 61 + 350 = 411, three above the bar, and has its own image, 52
    // in place of 40. Both must change back when the rows fit again.
    EXPECT_EQ(Show(State(kGridBack).rect), Show(192, 61, 590, 350));
    EXPECT_EQ(State(kGridBack).images, (std::vector<int>{52}));

    // Back to one row: the grid and pitch as before.
    Report(Flags({{0, 0}}));
    EXPECT_EQ(Show(State(1960).rect), Show(202, 72, 68, 68));
    EXPECT_EQ(Show(State(kGridBack).rect), Show(192, 61, 590, 270));
    EXPECT_EQ(State(kGridBack).images, (std::vector<int>{40}));
}

// While a function is dragged, the bar's slots show, the one under the finger marked; they go with the drop.
TEST_F(ShotCupPageTest, the_slots_show_while_dragging_and_mark_the_one_under_the_finger) {
    Open();
    Report(Flags({{0, 0}}));
    Report(Table(4, {1, 2, 3, 4})); // slots 200 wide
    m_page->OnLButtonDown(0, POINT{230, 100});
    m_page->OnMouseMove(0, POINT{650, 440});
    for (UINT j = 0; j < 7; ++j) {
        // The slot pictures are disabled controls, and visibility alone tells which slots the
        // table has: four here, with the other three hidden.
        const stCtrlState& slot = State(kFirstSlot + j);
        EXPECT_EQ(slot.visible, j < 4) << j;
        EXPECT_FALSE(slot.enabled) << j;
        if (j < 4) {
            // The 106 x 60 picture is centred in its slot of 200 x 66, leaving 47 on either side
            // and 3 above and below. The finger at x = 650 is in slot 650 / 200 = 3, which gets
            // image 57.
            EXPECT_EQ(Show(slot.rect), Show(200 * static_cast<int>(j) + 47, 417, 106, 60)) << j;
            EXPECT_EQ(slot.images, (std::vector<int>{j == 3 ? 57 : 56})) << j;
        }
    }
    m_page->OnLButtonUp(0, POINT{650, 450});
    for (UINT j = 0; j < 7; ++j)
        EXPECT_FALSE(State(kFirstSlot + j).visible) << j;
}

TEST_F(ShotCupPageTest, the_key_table_lays_out_up_to_seven_slots_of_800_by_count_along_the_bottom) {
    Open();
    struct Case {
        BYTE count;
        int width;
        int slots;
        int kept;
    };
    // The width is 800 divided by the count, rounded down: 7 gives 114 and 10 gives 80, of which
    // seven are laid out though all ten keys are kept. A count of 200 is cut to 30 before the
    // division, hence 26 and not 4. Count 0 lays out nothing, and the 7 after it shows that the
    // layout recovers.
    const Case cases[] = {{7, 114, 7, 7}, {4, 200, 4, 4}, {10, 80, 7, 10}, {1, 800, 1, 1},
                          {0, 0, 0, 0},   {7, 114, 7, 7}, {200, 26, 7, 30}};
    for (const Case& c : cases) {
        std::vector<BYTE> keys(30);
        for (int i = 0; i < 30; ++i)
            keys[i] = static_cast<BYTE>(i + 1);
        Report(Table(c.count, keys));
        EXPECT_EQ(m_page->Keys().byCount, c.kept) << int(c.count);
        EXPECT_EQ(Keys(), std::vector<BYTE>(keys.begin(), keys.begin() + c.kept)) << int(c.count);
        for (int j = 0; j < 7; ++j) {
            const std::string want = j < c.slots ? Show(j * c.width, 414, c.width, 66) : Show(RECT{});
            EXPECT_EQ(Show(m_page->SlotRect(j)), want) << int(c.count) << " slot " << j;
        }
    }
}

TEST_F(ShotCupPageTest, dragging_an_icon_onto_a_slot_writes_its_key_there_and_sends_the_whole_table) {
    Open();
    Report(Flags({{0, 0}}));        // 1960, key 21, images 1, 0, text 10
    Report(Table(4, {1, 2, 3, 4})); // slots 200 wide
    EXPECT_EQ(State(1960).text, L"Browser");
    EXPECT_EQ(State(1960).images, (std::vector<int>{1, 0}));

    m_page->OnLButtonDown(0, POINT{230, 100});
    EXPECT_TRUE(m_page->IsDragging());
    EXPECT_FALSE(State(kDragIcon).visible); // shown only once the finger moves
    m_page->OnMouseMove(0, POINT{650, 440});
    const stCtrlState& drag = State(kDragIcon);
    EXPECT_TRUE(drag.visible);
    EXPECT_FALSE(drag.enabled);
    // The dragged picture is 67 square and centred on the finger: 650 - 33 = 617 and 440 - 33 =
    // 407. Its text starts 42 below its top.
    EXPECT_EQ(Show(drag.rect), Show(617, 407, 67, 67));
    EXPECT_EQ(Show(drag.textRect), Show(617, 449, 67, 20));
    EXPECT_EQ(drag.images, (std::vector<int>{0, 0}));
    EXPECT_EQ(drag.text, L"Browser");

    m_page->OnLButtonUp(0, POINT{650, 450});
    EXPECT_FALSE(State(kDragIcon).visible);
    EXPECT_FALSE(m_page->IsDragging());
    EXPECT_EQ(m_page->PickedBtnId(), 0);
    EXPECT_EQ(Keys(), (std::vector<BYTE>{1, 2, 3, 21}));
    const auto sent = CommCalls(L"SendCommand");
    // One drop sends one command with the whole structure, not just the changed slot or the used
    // part. The count comes first and the keys follow, so the first five bytes are 4, 1, 2, 3, 21.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args.at(0), COMM_CMD_SHOTCUPKEYS);
    ASSERT_EQ(sent[0].bytes.size(), sizeof(stShotCupKeys));
    EXPECT_EQ(std::vector<BYTE>(sent[0].bytes.begin(), sent[0].bytes.begin() + 5),
              (std::vector<BYTE>{4, 1, 2, 3, 21}));
    EXPECT_TRUE(qmr::debuglog::Contains(L"OnSetShotCupState-----3 Key[21]"));

    // The same key may stand in several slots.
    Drag(POINT{230, 100}, POINT{0, 414});
    // The drop at 0,414 is the top left corner of slot 0, so the left and top edges belong to the
    // slot.
    EXPECT_EQ(Keys(), (std::vector<BYTE>{21, 2, 3, 21}));
}

TEST_F(ShotCupPageTest, drops_off_the_laid_out_slots_and_touches_off_the_icons_change_and_send_nothing) {
    Open();
    Report(Flags({{0, 0}}));
    struct Case {
        BYTE count;
        POINT from;
        POINT to;
    };
    // The points sit right at the edges. The bar covers y from 414 to 479, so 413 and 480 both
    // miss. With ten slots of 80, x = 600 falls in index 7, which has a key in the table but no
    // slot on the bar.
    const Case cases[] = {
        {4, {230, 100}, {650, 413}},  // above the bar
        {4, {230, 100}, {650, 480}},  // below it
        {10, {230, 100}, {600, 450}}, // beyond the seventh slot of ten
        {0, {230, 100}, {10, 450}},   // no slots
        {4, {270, 100}, {650, 450}},  // started beside the icon (202..269)
        {4, {230, 140}, {650, 450}},  // started below it (72..139)
    };
    for (const Case& c : cases) {
        const stShotCupKeys table = Table(c.count, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        Report(table);
        // Cleared after the report, so that the check below covers the drag alone.
        SimUnit::Instance().ClearCalls();
        Drag(c.from, c.to);
        EXPECT_EQ(Keys(), std::vector<BYTE>(table.byKeys, table.byKeys + c.count)) << c.to.x << "," << c.to.y;
        EXPECT_TRUE(CommCalls(L"SendCommand").empty()) << c.to.x << "," << c.to.y;
    }
}

TEST_F(ShotCupPageTest, hiding_the_page_ends_a_drag) {
    Open();
    Report(Flags({{0, 0}}));
    m_page->OnLButtonDown(0, POINT{230, 100});
    m_page->OnMouseMove(0, POINT{300, 300});
    ASSERT_TRUE(State(kDragIcon).visible);
    EXPECT_EQ(m_page->ClosePage(), 0);
    EXPECT_FALSE(m_page->IsDragging());
    EXPECT_FALSE(State(kDragIcon).visible);
    // The rest of the gesture may still arrive after the page has closed. It must neither bring
    // the picture back nor write into the slot under 300,440, so the default keys stay.
    m_page->OnMouseMove(0, POINT{300, 440});
    m_page->OnLButtonUp(0, POINT{300, 440});
    EXPECT_FALSE(State(kDragIcon).visible);
    EXPECT_EQ(Keys(), (std::vector<BYTE>{15, 3, 5, 4, 6, 11, 14}));
    EXPECT_TRUE(CommCalls(L"SendCommand").empty());
}

TEST_F(ShotCupPageTest, without_a_common_parser_nothing_is_asked_for_and_a_drop_sends_nothing) {
    SimUnit::Instance().ClearCalls();
    Open(false);
    EXPECT_TRUE(SimUnit::Instance().Calls().empty());
    EXPECT_TRUE(ShownIcons().empty());
    // Reports handed on by the container still lay the page out; the drop stays on the page.
    Report(Flags({{0, 0}}));
    Report(Table(7, {1, 2, 3, 4, 5, 6, 7}));
    Drag(POINT{230, 100}, POINT{120, 450});
    // Seven slots are 114 wide, so x = 120 falls in slot 1, and key 21 replaces the 2 there. The
    // page's own table changes even though there is no parser to send it.
    EXPECT_EQ(Keys(), (std::vector<BYTE>{1, 21, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(SimUnit::Instance().Calls().empty());
}

} // namespace
