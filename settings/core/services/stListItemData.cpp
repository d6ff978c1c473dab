// The row or cell record exchanged with the framework's list control.
#include "stListItemData.h"

stListItemData::stListItemData() : nItem(-1), nSubItem(-1), pszText(NULL), nData(-1) {}

stListItemData::stListItemData(int item, int subItem, const WCHAR* text)
    : nItem(item), nSubItem(subItem), pszText(NULL), nData(-1) {
    if (text != NULL) {
        const size_t length = wcslen(text);
        pszText = new WCHAR[length + 1];
        wmemcpy(pszText, text, length + 1);
    }
}

stListItemData::~stListItemData() {
    delete[] pszText;
    pszText = NULL;
}
