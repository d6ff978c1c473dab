// stMediaFileItem: one entry of the media file index (a file, a sub-folder or a block marker).
#pragma once

#include <afx.h>

struct stMediaFileItem {
    CString path;    // full path; a marker is its folder's path with "_QMR_begin" / "_QMR_end" after it
    BOOL folder = 0; // 1 for sub-folder entries and markers
    int index = -1;  // file: running number from 0 (-1 until numbered); sub-folder -2; marker -3

    stMediaFileItem() = default;
    stMediaFileItem(const CString& itemPath, BOOL isFolder, int itemIndex)
        : path(itemPath), folder(isFolder), index(itemIndex) {}

    // Folder entries come before files; otherwise by path, ignoring case.
    bool operator<(const stMediaFileItem& other) const {
        if (folder != other.folder)
            return folder != 0;
        return path.CompareNoCase(other.path) < 0;
    }
};

// Index values of entries that are not files.
const int MEDIAITEM_SUBFOLDER = -2;
const int MEDIAITEM_MARKER = -3;
