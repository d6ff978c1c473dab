// stListItemData and stListColumnData: a list row or cell, and a list column, as the list control takes them.
#pragma once

#include <windows.h>

#include <wchar.h>

// One row or cell. Whatever text the record holds when it ends is freed with array delete; a caller that
// lends a buffer of its own clears the pointer first.
struct stListItemData {
    int32_t nItem = -1;    // row, -1 in a new record
    int32_t nSubItem = -1; // column, -1 in a new record
    WCHAR* pszText = nullptr;
    int32_t nData = -1; // data word kept with the row

    stListItemData() = default;
    stListItemData(int item, int subItem, const WCHAR* text) : nItem(item), nSubItem(subItem) {
        if (text) {
            size_t n = wcslen(text);
            pszText = new WCHAR[n + 1];
            wmemcpy(pszText, text, n + 1);
        }
    }
    ~stListItemData() {
        delete[] pszText;
        pszText = nullptr;
    }
    stListItemData(const stListItemData&) = delete;
    stListItemData& operator=(const stListItemData&) = delete;
};

// LISTCMD_INSERTCOLUMN's record: 12 bytes.
struct stListColumnData {
    int32_t nColumn;
    int32_t nWidth;
    int32_t nFormat; // DrawText flags for the column's cells
};
