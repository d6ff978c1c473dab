// Messages pages post to their page window for the host shell.
#pragma once

#include <windows.h>

// The wallpaper values in the registry changed: the shell draws the wallpaper they name (wParam 1).
#define WM_WALLPAPER_CHANGED 0xA70F
