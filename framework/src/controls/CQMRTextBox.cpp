// CQMRTextBox: TEXTBOXCMD_SETUP1027 sets the limit, TEXTBOXCMD_SETTEXT the text (cut to the limit).
#include "CQMRTextBox.h"

// Applies the limit from both sides: a new limit cuts the text already held, and new text is cut
// to the limit in force, so the two commands may come in either order. A limit of 0 cuts nothing,
// and a null text empties the box.
LRESULT CQMRTextBox::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case TEXTBOXCMD_SETUP1027:
        if (static_cast<INT_PTR>(wParam) < 0)
            return Refuse(command, L"negative limit");
        m_state.boxLimit = static_cast<int>(wParam);
        if (m_state.boxLimit > 0 && m_state.boxText.size() > static_cast<size_t>(m_state.boxLimit))
            m_state.boxText.resize(m_state.boxLimit);
        return 0;
    case TEXTBOXCMD_SETTEXT: {
        const auto* text = reinterpret_cast<const WCHAR*>(wParam);
        m_state.boxText = text ? text : L"";
        if (m_state.boxLimit > 0 && m_state.boxText.size() > static_cast<size_t>(m_state.boxLimit))
            m_state.boxText.resize(m_state.boxLimit);
        return 0;
    }
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}
