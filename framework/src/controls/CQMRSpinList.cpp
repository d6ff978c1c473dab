// CQMRSpinList: entries, the current entry and stepping with wrap-around; the shown text follows it.
#include "CQMRSpinList.h"

// Holds a list of texts and the index of the current one, and turns page commands into changes of
// both. Commands that change them break out of the switch to one closing step that copies the
// current entry into the control's shared text; reads and refusals return earlier. Emptying the
// list sets the index to -1, and the next entry added becomes current. Describe writes the same
// state as JSON.
LRESULT CQMRSpinList::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    auto& items = EditOwn().items;
    const int count = static_cast<int>(items.size());
    // The signed cast lets a page's -1 arrive as -1; for commands whose wParam is a pointer, this
    // number means nothing.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    LRESULT result = 0;
    switch (command) {
    case SPINCMD_GETCUR: {
        auto* out = reinterpret_cast<int*>(wParam);
        if (!out)
            return Refuse(command, L"no output");
        *out = Own().cur;
        return Own().cur >= 0 ? 0 : -1;
    }
    case SPINCMD_SETCUR:
        if (index < 0 || index >= count)
            return Refuse(command, L"no such entry");
        EditOwn().cur = index;
        break;
    case SPINCMD_ADDSTRING: {
        const auto* text = reinterpret_cast<const WCHAR*>(wParam);
        int at = static_cast<int>(lParam);
        if (at < 0 || at > count)
            at = count;
        items.insert(items.begin() + at, text ? text : L"");
        // An entry put at or before the current one pushes it down, so the index moves along:
        // inserting at 0 with index 0 gives 1.
        if (Own().cur < 0)
            EditOwn().cur = 0;
        else if (at <= Own().cur && count > 0)
            ++EditOwn().cur;
        break;
    }
    case SPINCMD_DELETE:
        if (index == -1) {
            items.clear();
            EditOwn().cur = -1;
            break;
        }
        if (index < 0 || index >= count)
            return Refuse(command, L"no such entry");
        items.erase(items.begin() + index);
        // Deleting the current entry makes its successor current, or its predecessor if it was
        // last: index 1 of two entries becomes 0.
        if (items.empty())
            EditOwn().cur = -1;
        else if (index < Own().cur || Own().cur >= static_cast<int>(items.size()))
            --EditOwn().cur;
        break;
    case SPINCMD_STEP:
        if (count == 0)
            return Refuse(command, L"no entries");
        if (wParam > 1)
            return Refuse(command, L"0 back or 1 forward");
        // Adding count before subtracting keeps the sum from going negative: with three entries,
        // back from 0 is (0 + 3 - 1) % 3 = 2.
        EditOwn().cur = wParam == 1 ? (Own().cur + 1) % count : (Own().cur + count - 1) % count;
        break;
    case SPINCMD_GETCOUNT: {
        auto* out = reinterpret_cast<int*>(wParam);
        if (!out)
            return Refuse(command, L"no output");
        *out = count;
        return 0;
    }
    case SPINCMD_GETTEXT: {
        // The index comes in wParam and the output in lParam; the caller receives a pointer into
        // the stored entry, not a copy.
        auto** out = reinterpret_cast<const WCHAR**>(lParam);
        if (!out || index < 0 || index >= count)
            return Refuse(command, L"no such entry or no output");
        *out = items[index].c_str();
        return 0;
    }
    default:
        return CQMRCtrl::Command(command, wParam, lParam);
    }
    Edit().text = Own().cur >= 0 ? items[Own().cur] : L"";
    return result;
}

// Brief puts the index before the texts, Full after them and under another key.
void CQMRSpinList::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stSpinListState& own = s.Of<stSpinListState>();
    if (detail == CtrlDetail::Brief) {
        j.Num("current", own.cur);
    }
    j.Key(detail == CtrlDetail::Full ? "entries" : "items");
    j.TextList(own.items);
    if (detail == CtrlDetail::Full) {
        j.Num("current", own.cur);
    }
}
