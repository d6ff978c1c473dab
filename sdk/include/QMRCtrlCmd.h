// Command numbers for IQMRCtrlBase::SendCtrlCmd, by control type. Every command answers 0 when done
// (LISTCMD_INSERTITEM answers the new row), and -1 when the control refuses it.
#pragma once

// List (rows are stListItemData, columns stListColumnData).
#define LISTCMD_INSERTCOLUMN 257  // (&stListColumnData, sizeof)
#define LISTCMD_INSERTITEM 259    // (&stListItemData, sizeof): item -1 appends; answers the row
#define LISTCMD_SETUP260 260      // (a, b) kept as a list option
#define LISTCMD_SELECTITEM 261    // (row or -1, 0)
#define LISTCMD_GETCURITEM 262    // (&int): the row last touched; -1 and a refusal when none
#define LISTCMD_GETSELITEM 263    // (&int): the selected row, -1 when none
#define LISTCMD_MARKITEM 264      // (row or -1 for every row, 1 mark / 0 unmark)
#define LISTCMD_DELETEITEM 265    // (row, 0); row -1 deletes every row
#define LISTCMD_GETITEMDATA 267   // (row, &int)
#define LISTCMD_SCROLLPAGE 269    // (0 up, 1 down): one page of rows
#define LISTCMD_SETITEMTEXT 272   // (&stListItemData, sizeof): item -1 is the last row
#define LISTCMD_GETITEM 273       // (&stListItemData, sizeof): text allocated with new[], owned by the record
#define LISTCMD_GETCOUNT 274      // (&int)
#define LISTCMD_SETUP275 275      // (a, b) kept as a list option
#define LISTCMD_SETITEMHEIGHT 276 // (height, 0)
#define LISTCMD_GETTOPITEM 279    // (&int): first visible row
#define LISTCMD_SETUP280 280      // (a, b) kept as a list option
#define LISTCMD_SETUP281 281      // (a, b) kept as a list option

// Slider.
#define SLIDERCMD_SETVALUE 0   // (value, 0), clamped to the range
#define SLIDERCMD_GETVALUE 1   // (&int)
#define SLIDERCMD_SETUP4 4     // (a, b) kept as a slider option
#define SLIDERCMD_SETRANGE 6   // (min, max)
#define SLIDERCMD_GETRANGE 7   // (&min, &max)
#define SLIDERCMD_SETUP8 8     // (a, b) kept as a slider option
#define SLIDERCMD_SETUP9 9     // (a, b) kept as a slider option
#define SLIDERCMD_BINDLIST 12  // (list control, 0): the slider becomes the list's scroll bar
#define SLIDERCMD_SETUP170 170 // (a, b) kept as a slider option
#define SLIDERCMD_SETPOS 171   // (position, 0), clamped to the range

// Picture, check box and mark button.
#define CTRLCMD_SETBITMAP 753 // picture: (IQMRImage*, 0), a reference is taken; mark/check: (1 mark, 0 none)
#define CTRLCMD_INITCHECK 768 // (0, 0): back to unchecked
#define CTRLCMD_SETCHECK 769  // (state, 0)
#define CTRLCMD_SETUP772 772  // (a, b) kept as an option

// Label.
#define LABELCMD_SETSTYLE 1024 // (style 0, 1 or 2, 0)

// Spin list.
#define SPINCMD_GETCUR 0x501    // (int* index, text out or 0); the text out is not written by the framework
#define SPINCMD_SETCUR 0x502    // (index, 0)
#define SPINCMD_ADDSTRING 0x503 // (const WCHAR*, -1 to append or a position)
#define SPINCMD_DELETE 0x504    // (index, 0); -1 deletes every entry
#define SPINCMD_STEP 0x505      // (0 back, 1 forward); wraps around
#define SPINCMD_GETCOUNT 0x506  // (&int), framework extension
#define SPINCMD_GETTEXT 0x507   // (index, const WCHAR** out): framework-owned text, framework extension

// Button.
#define BTNCMD_SETUP1278 1278 // (a, b) kept as a button option (the main menu's buttons)

// Text box.
#define TEXTBOXCMD_SETUP1027 0x403 // (limit, 0): longest text kept, in characters
#define TEXTBOXCMD_SETTEXT 0x405   // (const WCHAR*, 0)

// Point grid.
#define GRIDCMD_ADDPOINT 0x1300  // (const POINT*, point size)
#define GRIDCMD_SELECT 0x1302    // (cell index or -1, 0)
#define GRIDCMD_GETSELECT 0x1303 // (&int), framework extension
#define GRIDCMD_CLEAR 0x1304     // (0, 0): removes every point, framework extension
#define GRIDCMD_SETCOLOR 0x1307  // (COLORREF, 0): colour of the selected cell's mark

// Any control.
#define CTRLCMD_DETACH 0xFFFF // (0, 9999): the control leaves its page's host and takes no more touches
#define CTRLCMD_DETACH_MAGIC 9999
