// The media file index's notice to its owner window.
#pragma once

#include <windows.h>

// Posted with lParam 0; wParam MEDIALIST_SEARCH_ENDED (the index is ready) or MEDIALIST_SEARCH_REFUSED.
#define WM_MEDIALIST_NOTIFY 0xBDA

#define MEDIALIST_SEARCH_ENDED 0
#define MEDIALIST_SEARCH_REFUSED 1
