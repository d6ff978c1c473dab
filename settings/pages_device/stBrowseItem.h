// stBrowseItem: one entry of a folder listing of the storage-card file browser.
#pragma once

#include <afx.h>

// Kinds of an entry; the list row's data word holds the kind.
enum BrowseItemKind : int {
    BROWSE_ITEM_PARENT = 0, // the parent entry "[..]"
    BROWSE_ITEM_FOLDER = 1, // a folder or a storage root
    BROWSE_ITEM_FILE = 2,
};

struct stBrowseItem {
    CString strName;
    int nKind = BROWSE_ITEM_FILE;

    stBrowseItem() = default;
    stBrowseItem(const CString& name, int kind) : strName(name), nKind(kind) {}
    stBrowseItem(const stBrowseItem& other) : strName(other.strName), nKind(other.nKind) {}
    stBrowseItem& operator=(const stBrowseItem& other) {
        if (this != &other) {
            strName = other.strName;
            nKind = other.nKind;
        }
        return *this;
    }
};
