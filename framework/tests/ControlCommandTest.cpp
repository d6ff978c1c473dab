// Each control type's commands as pages send them, read back through the control's state.
#include "FrameTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/CheckBoxState.h>
#include <qmr/frame/ctrl/LabelState.h>
#include <qmr/frame/ctrl/ListState.h>
#include <qmr/frame/ctrl/MarkButtonState.h>
#include <qmr/frame/ctrl/PictureState.h>
#include <qmr/frame/ctrl/PointGridState.h>
#include <qmr/frame/ctrl/SliderState.h>
#include <qmr/frame/ctrl/SpinListState.h>
#include <qmr/frame/ctrl/TextBoxState.h>

#include "qmr/debuglog.h"

#include <gtest/gtest.h>

using namespace frametest;

namespace {
// Drives controls through SendCtrlCmd as a page would and compares the answers and the stored
// state. Each test builds its own TestPage, makes its controls on it and sends commands in an
// order that matters, since later checks rest on the state earlier ones left. The helpers pack
// arguments into WPARAM and LPARAM: outputs and records travel as addresses, and record commands
// also take a size. A result of 0 means accepted and -1 refused; several tests also check that a
// refusal changed nothing.
LRESULT Cmd(IQMRCtrlBase* c, UINT cmd, WPARAM w = 0, LPARAM l = 0) {
    return c->SendCtrlCmd(cmd, w, l);
}
template <class T> WPARAM Addr(T* p) {
    return reinterpret_cast<WPARAM>(p);
}

// Puts a row into the list through a record that only borrows the text; item -1 appends, as the
// scrolling tests use it. The command's result is not checked here, so a refused insert shows up
// only in later checks.
void Insert(IQMRCtrlBase* list, int item, int column, const wchar_t* text, int data = -1) {
    stListItemData row;
    row.nItem = item;
    row.nSubItem = column;
    row.pszText = const_cast<WCHAR*>(text); // lent for the call
    row.nData = data;
    list->SendCtrlCmd(LISTCMD_INSERTITEM, Addr(&row), 16);
    // Cleared before the record is destroyed, because a record frees the text it holds and this
    // one belongs to the caller.
    row.pszText = nullptr;
}

// Reads a cell back as text; the two marker strings keep a refused read and a null text apart from
// an empty cell.
std::wstring Cell(IQMRCtrlBase* list, int row, int column) {
    stListItemData item(row, column, nullptr);
    if (list->SendCtrlCmd(LISTCMD_GETITEM, Addr(&item), sizeof item) != 0)
        return L"<refused>";
    return item.pszText ? item.pszText : L"<null>"; // the record frees the copy
}

// Starts from an unlikely value, so that a command that fails to write its output can't pass for
// one that answered 0 or -1. The command's own result is ignored.
int Get(IQMRCtrlBase* c, UINT cmd) {
    int v = 0x0deadbee;
    c->SendCtrlCmd(cmd, Addr(&v), 0);
    return v;
}
} // namespace

// Follows one list from filling to emptying; selection and marks must stay with their rows while
// the row numbers shift under them.
TEST(ListControl, rows_are_inserted_read_back_and_deleted_with_selection_kept_on_its_row) {
    TestPage page;
    // The height decides the scrolling checked below: 98 / 49 = 2 rows.
    IQMRCtrlBase* list = page.Make(CTRLTYPE_LIST, 6162, 0, 0, 200, 98); // two rows of 49 fit
    stListColumnData col0{0, 250, 4}, col1{1, 80, 4};
    EXPECT_EQ(Cmd(list, LISTCMD_INSERTCOLUMN, Addr(&col0), 12), 0);
    EXPECT_EQ(Cmd(list, LISTCMD_INSERTCOLUMN, Addr(&col1), 12), 0);
    EXPECT_EQ(Cmd(list, LISTCMD_SETITEMHEIGHT, 49, 0), 0);
    for (int i = 0; i < 5; ++i)
        Insert(list, i, 0, (L"net" + std::to_wstring(i)).c_str(), 100 + i);
    // Item -1 with column 1 fills the row inserted last.
    stListItemData second(-1, 1, L"-70dB");
    EXPECT_EQ(Cmd(list, LISTCMD_SETITEMTEXT, Addr(&second), 16), 0);
    EXPECT_EQ(Get(list, LISTCMD_GETCOUNT), 5);
    EXPECT_EQ(Cell(list, 2, 0), L"net2");
    EXPECT_EQ(Cell(list, 4, 1), L"-70dB");
    // A column that was never filled reads as an empty text, while a row past the end is refused.
    EXPECT_EQ(Cell(list, 0, 1), L"");
    EXPECT_EQ(Cell(list, 9, 0), L"<refused>");
    int data = 0;
    EXPECT_EQ(Cmd(list, LISTCMD_GETITEMDATA, 3, reinterpret_cast<LPARAM>(&data)), 0);
    EXPECT_EQ(data, 103);

    EXPECT_EQ(Get(list, LISTCMD_GETSELITEM), -1);
    EXPECT_EQ(Cmd(list, LISTCMD_SELECTITEM, 3, 0), 0);
    EXPECT_EQ(Get(list, LISTCMD_GETSELITEM), 3);
    // With two rows in view, showing row 3 at the bottom needs row 3 - 2 + 1 = 2 at the top.
    EXPECT_EQ(Get(list, LISTCMD_GETTOPITEM), 2); // the selected row is brought into view
    EXPECT_EQ(Cmd(list, LISTCMD_MARKITEM, 1, 1), 0);
    EXPECT_TRUE(list->GetCtrlState()->Of<stListState>().rows[1].marked);

    // Deleting a row above the selection keeps the selection on the same row.
    EXPECT_EQ(Cmd(list, LISTCMD_DELETEITEM, 0, 0), 0);
    EXPECT_EQ(Get(list, LISTCMD_GETSELITEM), 2);
    EXPECT_EQ(Cell(list, 2, 0), L"net3");
    // The mark set on row 1 is now on row 0, as it moved up with its row.
    EXPECT_TRUE(list->GetCtrlState()->Of<stListState>().rows[0].marked);
    // Inserting before it moves it down again; deleting it clears it.
    Insert(list, 0, 0, L"first");
    EXPECT_EQ(Get(list, LISTCMD_GETSELITEM), 3);
    EXPECT_EQ(Cmd(list, LISTCMD_DELETEITEM, 3, 0), 0);
    EXPECT_EQ(Get(list, LISTCMD_GETSELITEM), -1);

    // Row -1 addresses all rows, for marking here and for deleting below.
    EXPECT_EQ(Cmd(list, LISTCMD_MARKITEM, static_cast<WPARAM>(-1), 0), 0);
    for (const auto& row : list->GetCtrlState()->Of<stListState>().rows)
        EXPECT_FALSE(row.marked);
    EXPECT_EQ(Cmd(list, LISTCMD_DELETEITEM, static_cast<WPARAM>(-1), 0), 0);
    EXPECT_EQ(Get(list, LISTCMD_GETCOUNT), 0);
    EXPECT_EQ(Get(list, LISTCMD_GETTOPITEM), 0);
}

TEST(ListControl, page_scrolling_moves_by_the_rows_that_fit_and_stops_at_both_ends) {
    TestPage page;
    // 150 / 49 leaves three whole rows; the 3 pixels left over don't count towards a page.
    IQMRCtrlBase* list = page.Make(CTRLTYPE_LIST, 1618, 0, 0, 100, 150); // 3 rows of 49 fit
    Cmd(list, LISTCMD_SETITEMHEIGHT, 49, 0);
    for (int i = 0; i < 8; ++i)
        Insert(list, -1, 0, L"row");
    // Direction 1 goes down and 0 up, three rows at a time. With eight rows the last top row is 8
    // - 3 = 5, so the tops run 0, 3, 5 (not 6), 5, then 2, 0 (not -1), 0.
    const std::pair<WPARAM, int> steps[] = {{1, 3}, {1, 5}, {1, 5}, {0, 2}, {0, 0}, {0, 0}};
    for (const auto& [direction, top] : steps) {
        EXPECT_EQ(Cmd(list, LISTCMD_SCROLLPAGE, direction, 0), 0);
        EXPECT_EQ(Get(list, LISTCMD_GETTOPITEM), top) << "direction " << direction;
    }
    EXPECT_NE(Cmd(list, LISTCMD_SCROLLPAGE, 2, 0), 0);
}

// Covers a null record, a wrong record size, columns out of reach, a null output, a row that
// doesn't exist and an unknown command.
TEST(ListControl, bad_records_and_sizes_are_refused) {
    TestPage page;
    IQMRCtrlBase* list = page.Make(CTRLTYPE_LIST, 1, 0, 0, 100, 100);
    stListItemData row(0, 0, L"x");
    stListColumnData col{5, 10, 0};
    // Emptied first, so that the message looked for below can only come from this test's commands.
    qmr::debuglog::Clear();
    EXPECT_EQ(Cmd(list, LISTCMD_INSERTITEM, 0, 16), -1);
    // The last argument is the record's size, and 8 is refused where 16 is accepted.
    EXPECT_EQ(Cmd(list, LISTCMD_INSERTITEM, Addr(&row), 8), -1);
    EXPECT_EQ(Cmd(list, LISTCMD_INSERTCOLUMN, Addr(&col), 12), -1); // column 5 before 0..4
    stListItemData far(0, 1 << 30, L"x");                           // a column no list has
    EXPECT_EQ(Cmd(list, LISTCMD_INSERTITEM, Addr(&far), 16), -1);
    EXPECT_EQ(Cmd(list, LISTCMD_GETCURITEM, 0, 0), -1);
    EXPECT_EQ(Cmd(list, LISTCMD_SELECTITEM, 0, 0), -1); // no rows yet
    EXPECT_EQ(Cmd(list, 0x7777, 0, 0), -1);
    EXPECT_TRUE(qmr::debuglog::Contains(L"refuses command 0x7777"));
    // None of the refused inserts left a row behind.
    EXPECT_EQ(Get(list, LISTCMD_GETCOUNT), 0);
}

// SETVALUE and SETPOS both change the value GETVALUE reads, and an out-of-range value is accepted
// and clamped, not refused.
TEST(SliderControl, range_value_and_position_are_clamped) {
    TestPage page;
    IQMRCtrlBase* slider = page.Make(CTRLTYPE_SLIDER, 1903, 294, 346, 349, 62);
    EXPECT_EQ(Cmd(slider, SLIDERCMD_SETRANGE, 0, 36), 0);
    struct Case {
        UINT cmd;
        int value;
        int expect;
    };
    // In the range 0..36, 99 ends at 36 and -5 at 0; 7 is the value left for the range change
    // further down.
    for (const Case& c : {Case{SLIDERCMD_SETVALUE, 20, 20}, Case{SLIDERCMD_SETPOS, 99, 36},
                          Case{SLIDERCMD_SETVALUE, -5, 0}, Case{SLIDERCMD_SETPOS, 7, 7}}) {
        EXPECT_EQ(Cmd(slider, c.cmd, static_cast<WPARAM>(c.value), 0), 0);
        EXPECT_EQ(Get(slider, SLIDERCMD_GETVALUE), c.expect) << c.value;
    }
    int lo = -1, hi = -1;
    EXPECT_EQ(Cmd(slider, SLIDERCMD_GETRANGE, Addr(&lo), reinterpret_cast<LPARAM>(&hi)), 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 36);
    // A minimum above the maximum is refused, unlike a value out of range.
    EXPECT_EQ(Cmd(slider, SLIDERCMD_SETRANGE, 5, 1), -1);
    EXPECT_EQ(Cmd(slider, SLIDERCMD_SETRANGE, 10, 20), 0);
    // The value was 7, below the new minimum, so it rises to 10.
    EXPECT_EQ(Get(slider, SLIDERCMD_GETVALUE), 10); // the value follows a narrower range
    EXPECT_EQ(Cmd(slider, SLIDERCMD_SETUP8, 1, 1), 0);
    // The setting's two arguments are kept as a pair under the command's own number.
    EXPECT_EQ(slider->GetCtrlState()->options.at(SLIDERCMD_SETUP8), (std::pair<WPARAM, LPARAM>{1, 1}));
}

// Checks both directions of the binding: list changes reach the bar, and dragging the bar scrolls
// the list.
TEST(SliderControl, a_bound_slider_follows_its_list_and_scrolls_it) {
    TestPage page;
    IQMRCtrlBase* list = page.Make(CTRLTYPE_LIST, 1618, 0, 0, 100, 98); // 2 rows fit
    IQMRCtrlBase* bar = page.Make(CTRLTYPE_SLIDER, 1623, 110, 0, 20, 100);
    Cmd(list, LISTCMD_SETITEMHEIGHT, 49, 0);
    EXPECT_EQ(Cmd(bar, SLIDERCMD_BINDLIST, Addr(list), 0), 0);
    // The refused binding leaves the first one in place, as the checks that follow still see the
    // bar move with the list.
    EXPECT_EQ(Cmd(bar, SLIDERCMD_BINDLIST, Addr(bar), 0), -1); // not a list
    for (int i = 0; i < 6; ++i)
        Insert(list, -1, 0, L"r");
    // The maximum is the highest top row: 6 rows - 2 in view = 4.
    EXPECT_EQ(bar->GetCtrlState()->Of<stSliderState>().max, 4);
    Cmd(list, LISTCMD_SCROLLPAGE, 1, 0);
    // One page down moves the top row from 0 to 2, and the bar takes that as its value.
    EXPECT_EQ(Get(bar, SLIDERCMD_GETVALUE), 2);
    // Dragging the bar to its bottom shows the last rows.
    bar->OnTouchDown(POINT{115, 10});
    bar->OnTouchMove(POINT{115, 99});
    bar->OnTouchUp(POINT{115, 99});
    EXPECT_EQ(Get(list, LISTCMD_GETTOPITEM), 4);
    // The list may go first: the bar holds it until the bar goes too.
    page.DeleteCtrl(1618);
    EXPECT_EQ(bar->GetCtrlState()->Of<stSliderState>().boundListId, 1618u);
    page.DeleteCtrl(1623);
}

TEST(SpinListControl, entries_step_with_wrap_around_and_the_text_shows_the_current_entry) {
    TestPage page;
    IQMRCtrlBase* spin = page.Make(CTRLTYPE_SPINLIST, 1905, 0, 0, 80, 40);
    EXPECT_EQ(Cmd(spin, SPINCMD_STEP, 1, 0), -1); // nothing to step through
    // Position -1 appends, so the first text stays current while the others are added after it.
    for (const wchar_t* text : {L"AM 12", L"AM 1", L"AM 2"})
        EXPECT_EQ(Cmd(spin, SPINCMD_ADDSTRING, Addr(text), -1), 0);
    EXPECT_EQ(spin->GetCtrlState()->Of<stSpinListState>().cur, 0);
    struct Case {
        WPARAM direction;
        int cur;
    };
    // Each case starts where the one before stopped: from 0 back to 2 by wrapping, on to 0 by
    // wrapping again, then 1, 2 and 0.
    for (const Case& c : {Case{0, 2}, Case{1, 0}, Case{1, 1}, Case{1, 2}, Case{1, 0}}) {
        EXPECT_EQ(Cmd(spin, SPINCMD_STEP, c.direction, 0), 0);
        int cur = -1;
        EXPECT_EQ(Cmd(spin, SPINCMD_GETCUR, Addr(&cur), 0), 0);
        EXPECT_EQ(cur, c.cur);
    }
    EXPECT_EQ(Cmd(spin, SPINCMD_SETCUR, 2, 0), 0);
    EXPECT_EQ(spin->GetCtrlState()->text, L"AM 2");
    // Three entries have the indexes 0 to 2, so 3 is refused and entry 2 stays current.
    EXPECT_EQ(Cmd(spin, SPINCMD_SETCUR, 3, 0), -1);
    // Deleting an entry before the current one keeps the same entry current; deleting the last one
    // that is current moves to the one before.
    EXPECT_EQ(Cmd(spin, SPINCMD_DELETE, 0, 0), 0);
    EXPECT_EQ(spin->GetCtrlState()->Of<stSpinListState>().cur, 1);
    EXPECT_EQ(spin->GetCtrlState()->text, L"AM 2");
    EXPECT_EQ(Cmd(spin, SPINCMD_DELETE, 1, 0), 0);
    EXPECT_EQ(spin->GetCtrlState()->text, L"AM 1");
    // The index goes from 0 to 1 while the shown text stays the same.
    EXPECT_EQ(Cmd(spin, SPINCMD_ADDSTRING, Addr(L"AM 0"), 0), 0); // inserted before the current entry
    EXPECT_EQ(spin->GetCtrlState()->text, L"AM 1");
    const WCHAR* first = nullptr;
    EXPECT_EQ(Cmd(spin, SPINCMD_GETTEXT, 0, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_STREQ(first, L"AM 0");
    EXPECT_EQ(Cmd(spin, SPINCMD_DELETE, static_cast<WPARAM>(-1), 0), 0);
    EXPECT_EQ(Get(spin, SPINCMD_GETCOUNT), 0);
    // Starts at 5 to show that GETCUR writes -1 even though it also returns -1 for an empty list.
    int cur = 5;
    EXPECT_EQ(Cmd(spin, SPINCMD_GETCUR, Addr(&cur), 0), -1);
    EXPECT_EQ(cur, -1);
}

TEST(PointGridControl, cells_are_the_points_in_the_order_added) {
    TestPage page;
    IQMRCtrlBase* grid = page.Make(CTRLTYPE_POINTGRID, 4671, 100, 100, 120, 120);
    // Adds the points row by row, so a cell's index is row * 3 + column; the selection and the x
    // check below depend on this order.
    for (int row = 0; row <= 2; ++row)
        for (int col = 0; col <= 2; ++col) {
            POINT p = {100 + col * 40, 100 + row * 40};
            EXPECT_EQ(Cmd(grid, GRIDCMD_ADDPOINT, Addr(&p), 8), 0);
        }
    EXPECT_EQ(Cmd(grid, GRIDCMD_SELECT, 3 * 1 + 2, 0), 0); // row 1, column 2
    EXPECT_EQ(Get(grid, GRIDCMD_GETSELECT), 5);
    // Point 5 is row 1, column 2: x = 100 + 2 * 40 = 180.
    EXPECT_EQ(grid->GetCtrlState()->Of<stPointGridState>().points[5].x, 180);
    // Nine points end at index 8; the refused 9 leaves 5 selected.
    EXPECT_EQ(Cmd(grid, GRIDCMD_SELECT, 9, 0), -1);
    EXPECT_EQ(Get(grid, GRIDCMD_GETSELECT), 5);
    EXPECT_EQ(Cmd(grid, GRIDCMD_SETCOLOR, 0xFF8000, 0), 0);
    EXPECT_EQ(grid->GetCtrlState()->Of<stPointGridState>().color, 0xFF8000u);
    EXPECT_EQ(Cmd(grid, GRIDCMD_ADDPOINT, 0, 8), -1);
}

// Both check commands write the same field of the check box, while a mark button keeps its mark
// and its check value apart.
TEST(CheckAndMarkControls, check_state_and_marks_are_kept) {
    TestPage page;
    IQMRCtrlBase* check = page.Make(CTRLTYPE_CHECKBOX, 1746, 0, 0, 20, 20);
    IQMRCtrlBase* mark = page.Make(CTRLTYPE_MARKBUTTON, 1709, 30, 0, 20, 20);
    EXPECT_EQ(Cmd(check, CTRLCMD_SETCHECK, 1, 0), 0);
    EXPECT_EQ(check->GetCtrlState()->Of<stCheckBoxState>().checked, 1);
    EXPECT_EQ(Cmd(check, CTRLCMD_INITCHECK, 0, 0), 0);
    EXPECT_EQ(check->GetCtrlState()->Of<stCheckBoxState>().checked, 0);
    EXPECT_EQ(Cmd(check, CTRLCMD_SETUP772, 1, 0), 0);
    // For a mark button this command's wParam is the mark itself; for a picture it is an image
    // pointer.
    EXPECT_EQ(Cmd(mark, CTRLCMD_SETBITMAP, 1, 0), 0);
    EXPECT_EQ(mark->GetCtrlState()->Of<stMarkButtonState>().marked, 1);
    EXPECT_EQ(Cmd(mark, CTRLCMD_SETCHECK, 3, 0), 0);
    EXPECT_EQ(mark->GetCtrlState()->Of<stMarkButtonState>().checked, 3);
}

namespace {
// An image that counts its references. It starts at 1 for the test's own hold, and Release never
// deletes, because the objects live on the stack and their counts are read after the picture has
// let go.
class CountedImage final : public IQMRImage {
public:
    ULONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID, void** o) override {
        *o = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetImageSize(RECT* r) override {
        *r = RECT{0, 0, 1, 1};
        return S_OK;
    }
    STDMETHODIMP DrawImage(int, int, int, int, IQMRImage*, int, int, int, int, DWORD, DWORD, DWORD) override {
        return E_NOTIMPL;
    }
};
} // namespace

TEST(PictureControl, a_bitmap_is_held_until_replaced_or_the_picture_goes) {
    // Declared before the page so that they outlive it: locals are destroyed in reverse order, and
    // a page torn down early by a failure can still release them.
    CountedImage a, b;
    TestPage page;
    IQMRCtrlBase* pic = page.Make(CTRLTYPE_PICTURE, 1820, 0, 0, 158, 110);
    EXPECT_EQ(Cmd(pic, CTRLCMD_SETBITMAP, Addr(&a), 0), 0);
    // One reference is the test's and one the picture's.
    EXPECT_EQ(a.refs, 2u);
    EXPECT_EQ(pic->GetCtrlState()->Of<stPictureState>().bitmap, &a);
    EXPECT_EQ(Cmd(pic, CTRLCMD_SETBITMAP, Addr(&b), 0), 0);
    // Replacing the bitmap gives back the old one's reference as well as taking the new one's.
    EXPECT_EQ(a.refs, 1u);
    EXPECT_EQ(b.refs, 2u);
    page.DeleteCtrl(1820);
    EXPECT_EQ(b.refs, 1u);
}

TEST(LabelAndTextBox, style_and_text_limits) {
    TestPage page;
    IQMRCtrlBase* label = page.Make(CTRLTYPE_LABEL, 1907, 0, 0, 10, 10);
    EXPECT_EQ(Cmd(label, LABELCMD_SETSTYLE, 2, 0), 0);
    EXPECT_EQ(label->GetCtrlState()->Of<stLabelState>().style, 2);
    // Style 2 is taken and 3 refused.
    EXPECT_EQ(Cmd(label, LABELCMD_SETSTYLE, 3, 0), -1);
    IQMRCtrlBase* box = page.Make(CTRLTYPE_TEXTBOX, 1743, 0, 0, 10, 10);
    EXPECT_EQ(Cmd(box, TEXTBOXCMD_SETUP1027, 4, 0), 0);
    EXPECT_EQ(Cmd(box, TEXTBOXCMD_SETTEXT, Addr(L"$GPGGA,1"), 0), 0);
    // The limit of 4 set beforehand cuts the eight characters to their first four.
    EXPECT_EQ(box->GetCtrlState()->Of<stTextBoxState>().text, L"$GPG");
    // A null text is accepted and empties the box.
    EXPECT_EQ(Cmd(box, TEXTBOXCMD_SETTEXT, 0, 0), 0);
    EXPECT_EQ(box->GetCtrlState()->Of<stTextBoxState>().text, L"");
}

// Goes through the operations that aren't tied to one type, using a button, and reads them back
// from the shared state.
TEST(AnyControl, shared_operations_keep_their_state) {
    TestPage page;
    IQMRCtrlBase* c = page.Make(CTRLTYPE_BUTTON, 1537, 2, 53, 135, 56);
    LOGFONTW font = {};
    font.lfHeight = 22;
    font.lfWeight = 400;
    wcscpy(font.lfFaceName, L"Tahoma");
    EXPECT_TRUE(c->SetCtrlFont(1, &font));
    // Slot 0 is refused for the same font that slot 1 accepts.
    EXPECT_FALSE(c->SetCtrlFont(0, &font));
    // The leading 4 is how many colours follow; the image call below gives its count, 2, in the
    // same way.
    EXPECT_TRUE(c->SetCtrlColors(4, 0xCCCBCA, 0xFF8000, 0xCCCBCA, 0xFF8000));
    EXPECT_TRUE(c->SetTextFormat(36));
    EXPECT_TRUE(c->MoveTextRect(42, 53, 110, 56));
    EXPECT_TRUE(c->SetCtrlImage(L"SettingPublic.QSkin", 2, 77, IMAGE_INDEX_NONE));
    EXPECT_TRUE(c->MoveCtrlTo(5, 6, 10, 20));
    EXPECT_FALSE(c->ShowCtrl(3));
    EXPECT_TRUE(c->ShowCtrl(0));
    EXPECT_FALSE(c->IsCtrlVisible());
    EXPECT_TRUE(c->ShowCtrl(1));
    EXPECT_TRUE(c->IsCtrlVisible());
    // A reference to the live state, not a copy, so the detach at the end shows through it.
    const stCtrlState& s = *c->GetCtrlState();
    EXPECT_EQ(s.font.lfHeight, 22);
    EXPECT_STREQ(s.font.lfFaceName, L"Tahoma");
    EXPECT_EQ(s.colors, (std::vector<COLORREF>{0xCCCBCA, 0xFF8000, 0xCCCBCA, 0xFF8000}));
    // The third argument is a width: 42 + 110 = 152.
    EXPECT_EQ(s.textRect.right, 152);
    EXPECT_EQ(s.images, (std::vector<int>{77, IMAGE_INDEX_NONE}));
    RECT now{}, layout{};
    c->GetCtrlRect(&now);
    c->GetCtrlLayoutRect(&layout);
    // Moving the control changes only its present rectangle: 6 + 20 = 26, while the layout one
    // keeps 53 + 56 = 109.
    EXPECT_EQ(now.bottom, 26);
    EXPECT_EQ(layout.bottom, 109); // as created
    EXPECT_EQ(c->Reserved12(), E_NOTIMPL);
    // The detach command takes only (0, 9999).
    EXPECT_EQ(Cmd(c, CTRLCMD_DETACH, 0, 1), -1);
    EXPECT_TRUE(s.attached);
    EXPECT_EQ(Cmd(c, CTRLCMD_DETACH, 0, CTRLCMD_DETACH_MAGIC), 0);
    EXPECT_FALSE(s.attached);
    // The point lies inside the moved rectangle, so the miss comes from the detached state.
    EXPECT_FALSE(c->HitTest(POINT{6, 7}));
}
