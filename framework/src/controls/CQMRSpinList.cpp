// CQMRSpinList: entries, the current entry and stepping with wrap-around; the shown text follows it.
#include "CQMRSpinList.h"

// Keeps the entries, the index of the current one and the shown text in step. Commands that change
// entries or index break out of the switch to the end, where the text is copied from the current
// entry; queries and refusals return earlier and leave it alone. The index is -1 while there are
// no entries.
LRESULT CQMRSpinList::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    auto& items = m_state.spinItems;
    const int count = static_cast<int>(items.size());
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    LRESULT result = 0;
    switch (command) {
    case SPINCMD_GETCUR: {
        auto* out = reinterpret_cast<int*>(wParam);
        if (!out)
            return Refuse(command, L"no output");
        *out = m_state.spinCur;
        return m_state.spinCur >= 0 ? 0 : -1;
    }
    case SPINCMD_SETCUR:
        if (index < 0 || index >= count)
            return Refuse(command, L"no such entry");
        m_state.spinCur = index;
        break;
    case SPINCMD_ADDSTRING: {
        const auto* text = reinterpret_cast<const WCHAR*>(wParam);
        int at = static_cast<int>(lParam);
        // An index out of range, such as -1, appends.
        if (at < 0 || at > count)
            at = count;
        items.insert(items.begin() + at, text ? text : L"");
        // The first entry becomes current. Later inserts at or before the current entry move the
        // index up with it.
        if (m_state.spinCur < 0)
            m_state.spinCur = 0;
        else if (at <= m_state.spinCur && count > 0)
            ++m_state.spinCur;
        break;
    }
    case SPINCMD_DELETE:
        if (index == -1) {
            items.clear();
            m_state.spinCur = -1;
            break;
        }
        if (index < 0 || index >= count)
            return Refuse(command, L"no such entry");
        items.erase(items.begin() + index);
        // Deleting entry 0 with 2 current gives 1. Deleting the current entry selects the one
        // after it, or the one before if it was last.
        if (items.empty())
            m_state.spinCur = -1;
        else if (index < m_state.spinCur || m_state.spinCur >= static_cast<int>(items.size()))
            --m_state.spinCur;
        break;
    case SPINCMD_STEP:
        if (count == 0)
            return Refuse(command, L"no entries");
        if (wParam > 1)
            return Refuse(command, L"0 back or 1 forward");
        // Adding count keeps the sum from going negative: back from 0 of 3 is (0 + 2) % 3 = 2.
        m_state.spinCur = wParam == 1 ? (m_state.spinCur + 1) % count : (m_state.spinCur + count - 1) % count;
        break;
    case SPINCMD_GETCOUNT: {
        auto* out = reinterpret_cast<int*>(wParam);
        if (!out)
            return Refuse(command, L"no output");
        *out = count;
        return 0;
    }
    case SPINCMD_GETTEXT: {
        auto** out = reinterpret_cast<const WCHAR**>(lParam);
        if (!out || index < 0 || index >= count)
            return Refuse(command, L"no such entry or no output");
        *out = items[index].c_str();
        // The pointer goes into the stored entry, so it must not be used after the entries change.
        return 0;
    }
    default:
        return CQMRCtrl::Command(command, wParam, lParam);
    }
    m_state.text = m_state.spinCur >= 0 ? items[m_state.spinCur] : L"";
    return result;
}
