// stCtrlData and stCtrlCmdItem: one control as a layout file describes it.
#pragma once

#include <windows.h>

// One initial control command. CTRLDATA_CMD_NONE is skipped; CTRLDATA_CMD_BINDKEY binds key wParam to
// the control (lParam non-zero: through the common parser).
struct stCtrlCmdItem {
    UINT nCmd;
    int32_t wParam;
    int32_t lParam;
};
#define CTRLDATA_CMD_NONE 0xFFFF
#define CTRLDATA_CMD_BINDKEY 0xFFFE
#define CTRLDATA_MAX_IMAGES 20

// Pointers are owned by the record (array new) and freed by its destructor; counts say how many are used.
struct stCtrlData {
    UINT nCtrlID = 0;
    GUID guidType = {};
    WCHAR* pszLangFile = nullptr;                    // ".lng" file of the control's text, or null
    WCHAR* pszSkinFile = nullptr;                    // skin file name beside the host program
    WCHAR* pszImageParams[CTRLDATA_MAX_IMAGES] = {}; // decimal image indexes
    BYTE byImageCount = 0;
    RECT rcCtrl = {}; // left, top, right, bottom
    RECT rcText = {}; // all zero: none
    int* pIntList = nullptr;
    BYTE byIntCount = 0;
    LOGFONTW lfFont = {};    // all zero: none
    UINT uTextFormat = 0;    // DrawText flags; 0: none
    int* pTextIds = nullptr; // text numbers; the first is the control's text
    BYTE byTextCount = 0;
    stCtrlCmdItem* pCmds = nullptr;
    BYTE byCmdCount = 0;

    stCtrlData() = default;
    ~stCtrlData() { Clear(); }
    stCtrlData(const stCtrlData&) = delete;
    stCtrlData& operator=(const stCtrlData&) = delete;

    // Frees what the record owns and sets every field back to zero.
    void Clear() {
        delete[] pszLangFile;
        delete[] pszSkinFile;
        // Every slot, not only the counted ones, so a wrong count cannot leak a text.
        for (auto* p : pszImageParams)
            delete[] p;
        delete[] pIntList;
        delete[] pTextIds;
        delete[] pCmds;
        nCtrlID = 0;
        guidType = GUID{};
        pszLangFile = pszSkinFile = nullptr;
        for (auto& p : pszImageParams)
            p = nullptr;
        byImageCount = byIntCount = byTextCount = byCmdCount = 0;
        rcCtrl = rcText = RECT{};
        pIntList = pTextIds = nullptr;
        lfFont = LOGFONTW{};
        uTextFormat = 0;
        pCmds = nullptr;
    }
};

// The reader's list of records: a chain of nodes, owned by the reader.
struct stCtrlDataNode {
    stCtrlData* pData;
    stCtrlDataNode* pNext;
};
