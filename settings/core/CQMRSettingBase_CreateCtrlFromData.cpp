// CQMRSettingBase::CreateCtrlFromData: one layout record into a live control of the page.
#include "CQMRSettingBase.h"

#include "ProgramFolder.h"

namespace {

// Turns one layout record into a configured control. The skin path, the page's window and its
// control host are checked first. Then a control already holding the id is deleted, a new one is
// created with the skin and image numbers, and the optional parts of the record are applied in
// turn. A part that is zero or null is skipped, so the control keeps what it had there; for the
// text rectangle and the font, the all-zero test decides this.
bool IsAllZero(const void* p, size_t size) {
    const BYTE* b = static_cast<const BYTE*>(p);
    for (size_t i = 0; i < size; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

} // namespace

BOOL CQMRSettingBase::CreateCtrlFromData(stCtrlData* record, UINT subPageId) {
    if (record == nullptr)
        return FALSE;

    WCHAR skinPath[MAX_PATH] = {};
    GetProgramFolderPath(skinPath, MAX_PATH, record->pszSkinFile);
    if (m_hPageWnd == nullptr || m_pCtrlHost == nullptr || skinPath[0] == 0)
        return FALSE;

    // The record's counts are not trusted beyond the arrays it can hold.
    std::vector<int> images;
    for (int i = 0; i < record->byImageCount && i < CTRLDATA_MAX_IMAGES; ++i) {
        const WCHAR* text = record->pszImageParams[i];
        // A null entry still adds a 0, so the images after it keep their positions in the list.
        images.push_back(text != nullptr ? static_cast<int>(wcstol(text, nullptr, 10)) : 0);
    }

    const int id = static_cast<int>(record->nCtrlID);
    if (GetCtrl(id) != nullptr)
        DeleteCtrl(record->nCtrlID);

    // Looked up again after the deletion: a control that is still there is reconfigured, not
    // created a second time.
    IQMRCtrlBase* ctrl = GetCtrl(id);
    if (ctrl == nullptr) {
        CreateCtrl(m_nPageId, subPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
                   record->guidType, record->nCtrlID, &record->rcCtrl, skinPath, images);
        if (ctrl == nullptr)
            return FALSE;
    }

    if (record->byIntCount != 0 && record->pIntList != nullptr)
        ctrl->SetCtrlIntList(std::vector<int>(record->pIntList, record->pIntList + record->byIntCount));
    if (record->byTextCount != 0 && record->pTextIds != nullptr && record->pszLangFile != nullptr &&
        record->pszLangFile[0] != 0)
        SetCtrlText(record->pszLangFile, record->nCtrlID, record->pTextIds[0]);
    if (!IsAllZero(&record->rcText, sizeof record->rcText))
        ctrl->SetTextRect(&record->rcText);
    if (!IsAllZero(&record->lfFont, sizeof record->lfFont))
        ctrl->SetCtrlFont(1, &record->lfFont);
    if (record->uTextFormat != 0)
        ctrl->SetTextFormat(record->uTextFormat);
    for (int i = 0; i < record->byCmdCount && record->pCmds != nullptr; ++i) {
        const stCtrlCmdItem& cmd = record->pCmds[i];
        if (cmd.nCmd == CTRLDATA_CMD_NONE)
            continue;
        // This command goes to the page instead of the control, with a nonzero lParam passed on as
        // true.
        if (cmd.nCmd == CTRLDATA_CMD_BINDKEY)
            SetPageCtrlKeyID(record->nCtrlID, static_cast<UINT>(cmd.wParam), cmd.lParam != 0);
        else
            ctrl->SendCtrlCmd(cmd.nCmd, static_cast<WPARAM>(static_cast<INT_PTR>(cmd.wParam)),
                              static_cast<LPARAM>(cmd.lParam));
    }
    return TRUE;
}
