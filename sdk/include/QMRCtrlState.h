// stCtrlState: everything a control keeps, read by the host's renderer and the control-tree dump.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

struct IQMRImage;

struct stListRowState {
    std::vector<std::wstring> cells; // one text per column (at least one)
    int32_t data = -1;
    bool marked = false;
};

struct stCtrlState {
    // Every control.
    UINT id = 0;
    // Bumped by every change to the state: a control whose revision is unchanged looks the same.
    uint32_t revision = 0;
    GUID type = {};
    UINT pageId = 0;
    UINT subPageId = 0;
    RECT rect = {};
    RECT layoutRect = {}; // the rectangle the control was made with
    RECT textRect = {};
    bool visible = true;
    bool enabled = true;
    bool pressed = false;   // shows its pressed look
    bool attached = true;   // false after the detach command: no touches, no host
    bool pageShown = false; // its page is shown (CQMRPage::ShowPage): draw when this and visible hold
    std::wstring text;
    bool hasFont = false;
    LOGFONTW font = {};
    UINT textFormat = 0;
    std::vector<COLORREF> colors;
    std::wstring skinPath;
    std::vector<int> images; // per state, as the control type uses them
    std::vector<int> intList;
    // Commands whose meaning is the renderer's (command -> last wParam, lParam).
    std::map<UINT, std::pair<WPARAM, LPARAM>> options;

    // Label.
    int labelStyle = 0;
    // Check box and mark button.
    int checked = 0;
    int marked = 0;
    // Picture: the bitmap it shows (a reference held), or null.
    IQMRImage* bitmap = nullptr;
    // Slider.
    int sliderMin = 0;
    int sliderMax = 100;
    int sliderValue = 0;
    bool sliderVertical = false;
    UINT boundListId = 0; // 0: none
    // Spin list.
    std::vector<std::wstring> spinItems;
    int spinCur = -1;
    // List.
    struct Column {
        int32_t width;
        int32_t format;
    };
    std::vector<Column> listColumns;
    std::vector<stListRowState> listRows;
    int listCur = -1; // row last touched
    int listSel = -1; // selected row
    int listTop = 0;  // first visible row
    int listItemHeight = 49;
    // Point grid.
    std::vector<POINT> gridPoints;
    int gridPointSize = 0;
    int gridSel = -1;
    COLORREF gridColor = 0;
    // Text box.
    std::wstring boxText;
    int boxLimit = 0; // 0: no limit
};
