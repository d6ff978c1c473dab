// The row or cell record exchanged with the framework's list control.
#pragma once

#include <windows.h>

// Four words on the unit (16 bytes); here the text pointer has its natural size, so callers pass
// sizeof(stListItemData) where the unit passes 16.
struct stListItemData {
    int32_t nItem;    // row index, -1 in a new record
    int32_t nSubItem; // column index, -1 in a new record
    WCHAR* pszText;   // cell text, owned by the record (freed with delete[])
    int32_t nData;    // data word kept with the row, -1 in a new record

    stListItemData();
    // Copies text (when not null) into an array of exactly its length plus terminator.
    stListItemData(int item, int subItem, const WCHAR* text);
    // Frees whatever text the record holds; a page that lent a buffer of its own clears pszText first.
    ~stListItemData();

    stListItemData(const stListItemData&) = delete;
    stListItemData& operator=(const stListItemData&) = delete;
};
