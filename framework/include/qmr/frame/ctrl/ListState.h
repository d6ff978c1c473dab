// stListState: what a list keeps of its own: columns, rows and its position.
#pragma once

#include <QMRCtrlTypes.h>

#include <string>
#include <vector>

struct stListRowState {
    std::vector<std::wstring> cells; // one text per column (at least one)
    int32_t data = -1;
    bool marked = false;
};

struct stListState {
    static const GUID& Type() { return CTRLTYPE_LIST; }
    struct Column {
        int32_t width;
        int32_t format;
    };
    std::vector<Column> columns;
    std::vector<stListRowState> rows;
    int cur = -1; // row last touched
    int sel = -1; // selected row
    int top = 0;  // first visible row
    int itemHeight = 49;
};
