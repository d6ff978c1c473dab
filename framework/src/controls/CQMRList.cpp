// CQMRList: the list commands, row hit-testing and the bound scroll bar.
#include "CQMRList.h"

#include "CQMRSlider.h"

#include <cstring>

namespace {
constexpr size_t kMaxColumns = 64;
// Pages pass the record size of the unit's 32-bit layout (16) or this build's sizeof.
bool RowRecordSize(LPARAM size) {
    return size == 16 || size == static_cast<LPARAM>(sizeof(stListItemData));
}
WCHAR* CopyText(const std::wstring& text) {
    auto* out = new WCHAR[text.size() + 1];
    wmemcpy(out, text.c_str(), text.size() + 1);
    return out;
}
// Adjusts a row index kept by the list after a row was inserted at or deleted from position.
int AfterInsert(int kept, int position) {
    return kept >= position ? kept + 1 : kept;
}
int AfterDelete(int kept, int position) {
    if (kept == position)
        return -1;
    return kept > position ? kept - 1 : kept;
}
// The row drawn with the selected look: the selection when it lies among the rows drawn from the top row
// down to the list's bottom edge (as the renderer draws them), else -1.
int DrawnSelection(const stCtrlState& s, const stListState& own) {
    const int first = std::max(0, own.top);
    if (own.sel < first || own.sel >= static_cast<int>(own.rows.size()))
        return -1;
    const int rowHeight = std::max(1, own.itemHeight);
    return (own.sel - first) * rowHeight < s.rect.bottom - s.rect.top ? own.sel : -1;
}
} // namespace

CQMRList::~CQMRList() {
    // The slider drops its pointer here, so its own destructor does not call back into a destroyed
    // list.
    if (m_pScrollBar)
        m_pScrollBar->ListGone();
}

void CQMRList::BindScrollBar(CQMRSlider* slider) {
    m_pScrollBar = slider;
    SyncScrollBar();
}

void CQMRList::UnbindScrollBar(CQMRSlider* slider) {
    // The comparison keeps a slider that has since been replaced from cutting off the one now
    // bound.
    if (m_pScrollBar == slider)
        m_pScrollBar = nullptr;
}

int CQMRList::VisibleRows() const {
    int height = State().rect.bottom - State().rect.top;
    int item = std::max(1, Own().itemHeight);
    return std::max(1, height / item);
}

void CQMRList::SyncScrollBar() {
    if (m_pScrollBar)
        m_pScrollBar->SyncFromList(Own().top, MaxTop());
}

void CQMRList::SetTopRow(int top) {
    EditOwn().top = std::max(0, std::min(MaxTop(), top));
    SyncScrollBar();
}

stListRowState* CQMRList::Row(int row) {
    if (row < 0 || row >= Count())
        return nullptr;
    return &EditOwn().rows[row];
}

int CQMRList::RowAt(POINT pt) const {
    if (!Contains(pt))
        return -1;
    int row = Own().top + (pt.y - State().rect.top) / std::max(1, Own().itemHeight);
    return row < Count() ? row : -1;
}

void CQMRList::OnPress(POINT pt) {
    m_nPressedRow = RowAt(pt);
    CQMRCtrl::OnPress(pt);
}

void CQMRList::OnRelease(POINT pt, bool inside) {
    CQMRCtrl::OnRelease(pt, inside);
    if (!inside)
        return;
    int row = RowAt(pt);
    if (row != m_nPressedRow)
        row = -1; // a touch that slid to another row chooses none
    if (row >= 0)
        EditOwn().cur = row;
    Report(CTRLEVT_LIST_SELECT, static_cast<UINT>(row));
}

LRESULT CQMRList::InsertItem(stListItemData* item) {
    int row = item->nItem < 0 || item->nItem > Count() ? Count() : item->nItem;
    stListRowState state;
    state.cells.assign(std::max<size_t>(1, Own().columns.size()), std::wstring());
    size_t column = item->nSubItem < 0 ? 0 : static_cast<size_t>(item->nSubItem);
    if (column >= kMaxColumns)
        return Refuse(LISTCMD_INSERTITEM, L"no such column");
    if (column >= state.cells.size())
        state.cells.resize(column + 1);
    state.cells[column] = item->pszText ? item->pszText : L"";
    state.data = item->nData;
    EditOwn().rows.insert(Own().rows.begin() + row, std::move(state));
    EditOwn().cur = row < Count() - 1 ? AfterInsert(Own().cur, row) : Own().cur;
    EditOwn().sel = row < Count() - 1 ? AfterInsert(Own().sel, row) : Own().sel;
    SyncScrollBar();
    return row;
}

LRESULT CQMRList::SetItemText(stListItemData* item) {
    int row = item->nItem < 0 ? Count() - 1 : item->nItem; // -1: the row inserted last
    // On an empty list -1 becomes Count() - 1 = -1, which Row turns into null, so the command is
    // refused.
    stListRowState* state = Row(row);
    if (!state)
        return Refuse(LISTCMD_SETITEMTEXT, L"no such row");
    size_t column = item->nSubItem < 0 ? 0 : static_cast<size_t>(item->nSubItem);
    if (column >= kMaxColumns)
        return Refuse(LISTCMD_SETITEMTEXT, L"no such column");
    if (column >= state->cells.size())
        state->cells.resize(column + 1);
    state->cells[column] = item->pszText ? item->pszText : L"";
    return 0;
}

LRESULT CQMRList::GetItem(stListItemData* item) {
    int row = item->nItem < 0 ? Count() - 1 : item->nItem;
    stListRowState* state = Row(row);
    if (!state)
        return Refuse(LISTCMD_GETITEM, L"no such row");
    size_t column = item->nSubItem < 0 ? 0 : static_cast<size_t>(item->nSubItem);
    static const std::wstring empty;
    // A row may hold fewer cells than there are columns, since cells grow on demand; a missing one
    // reads as empty text.
    const std::wstring& text = column < state->cells.size() ? state->cells[column] : empty;
    // The record owns the copy; whatever it held before is the caller's (it may be a lent buffer).
    item->pszText = CopyText(text);
    item->nData = state->data;
    return 0;
}

LRESULT CQMRList::DeleteItem(int row) {
    if (row == -1) {
        EditOwn().rows.clear();
        EditOwn().cur = EditOwn().sel = -1;
        SetTopRow(0);
        return 0;
    }
    if (!Row(row))
        return Refuse(LISTCMD_DELETEITEM, L"no such row");
    EditOwn().rows.erase(Own().rows.begin() + row);
    EditOwn().cur = AfterDelete(Own().cur, row);
    EditOwn().sel = AfterDelete(Own().sel, row);
    SetTopRow(Own().top);
    return 0;
}

LRESULT CQMRList::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    auto* outInt = reinterpret_cast<int*>(wParam);
    auto* record = reinterpret_cast<stListItemData*>(wParam);
    const int row = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (command) {
    case LISTCMD_INSERTCOLUMN: {
        auto* column = reinterpret_cast<const stListColumnData*>(wParam);
        if (!column || lParam != static_cast<LPARAM>(sizeof(stListColumnData)))
            return Refuse(command, L"bad column record");
        if (column->nColumn < 0 || column->nColumn > static_cast<int>(Own().columns.size()) ||
            Own().columns.size() >= kMaxColumns)
            return Refuse(command, L"column out of order");
        EditOwn().columns.insert(Own().columns.begin() + column->nColumn, {column->nWidth, column->nFormat});
        return 0;
    }
    case LISTCMD_INSERTITEM:
    case LISTCMD_SETITEMTEXT:
    case LISTCMD_GETITEM:
        if (!record || !RowRecordSize(lParam))
            return Refuse(command, L"bad row record");
        return command == LISTCMD_INSERTITEM    ? InsertItem(record)
               : command == LISTCMD_SETITEMTEXT ? SetItemText(record)
                                                : GetItem(record);
    case LISTCMD_SELECTITEM:
        if (row != -1 && !Row(row))
            return Refuse(command, L"no such row");
        EditOwn().sel = row;
        if (row >= 0 && row < Own().top)
            SetTopRow(row);
        else if (row >= Own().top + VisibleRows())
            SetTopRow(row - VisibleRows() + 1);
        return 0;
    case LISTCMD_GETCURITEM:
    case LISTCMD_GETSELITEM:
    case LISTCMD_GETCOUNT:
    case LISTCMD_GETTOPITEM: {
        if (!outInt)
            return Refuse(command, L"no output");
        int value = command == LISTCMD_GETCURITEM   ? Own().cur
                    : command == LISTCMD_GETSELITEM ? Own().sel
                    : command == LISTCMD_GETCOUNT   ? Count()
                                                    : Own().top;
        *outInt = value;
        // No row touched yet is not an answer a caller can act on.
        return command == LISTCMD_GETCURITEM && value < 0 ? -1 : 0;
    }
    case LISTCMD_MARKITEM:
        if (row == -1) {
            for (auto& r : EditOwn().rows)
                r.marked = lParam != 0;
            return 0;
        }
        if (!Row(row))
            return Refuse(command, L"no such row");
        Row(row)->marked = lParam != 0;
        return 0;
    case LISTCMD_DELETEITEM:
        return DeleteItem(row);
    case LISTCMD_GETITEMDATA: {
        auto* out = reinterpret_cast<int*>(lParam);
        if (!out || !Row(row))
            return Refuse(command, L"no such row or no output");
        *out = Row(row)->data;
        return 0;
    }
    case LISTCMD_SCROLLPAGE:
        if (wParam > 1)
            return Refuse(command, L"0 up or 1 down");
        SetTopRow(Own().top + (wParam == 0 ? -VisibleRows() : VisibleRows()));
        return 0;
    case LISTCMD_SETITEMHEIGHT:
        if (row <= 0)
            return Refuse(command, L"height must be positive");
        EditOwn().itemHeight = row;
        SetTopRow(Own().top);
        return 0;
    case LISTCMD_SETUP260:
    case LISTCMD_SETUP275:
    case LISTCMD_SETUP280:
    case LISTCMD_SETUP281:
        Edit().options[command] = {wParam, lParam};
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

void CQMRList::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stListState& own = s.Of<stListState>();
    if (detail == CtrlDetail::Brief) {
        // Host dump: the position, the row drawn selected, each row's first cell, every row's cells, and
        // each row's mark.
        j.Num("current", own.cur);
        j.Num("selected", own.sel);
        j.Num("drawnSelection", DrawnSelection(s, own));
        j.Num("top", own.top);
        j.Key("rows");
        j.Open('[');
        for (const auto& row : own.rows)
            j.Text(row.cells.empty() ? std::wstring() : row.cells[0]);
        j.Close(']');
        j.Key("cells");
        j.Open('[');
        for (const auto& row : own.rows) {
            j.TextList(row.cells);
        }
        j.Close(']');
        j.Key("marks");
        j.Open('[');
        for (const auto& row : own.rows)
            j.Bool(row.marked);
        j.Close(']');
        return;
    }
    j.Key("columns");
    j.Open('[');
    for (const auto& c : own.columns) {
        j.Open('[');
        j.Num(c.width);
        j.Num(c.format);
        j.Close(']');
    }
    j.Close(']');
    j.Key("rows");
    j.Open('[');
    for (const auto& row : own.rows) {
        j.Open('{');
        j.Key("cells");
        j.TextList(row.cells);
        j.Num("data", row.data);
        j.Bool("marked", row.marked);
        j.Close('}');
    }
    j.Close(']');
    j.Num("current", own.cur);
    j.Num("selected", own.sel);
    j.Num("top", own.top);
    j.Num("itemHeight", own.itemHeight);
}
