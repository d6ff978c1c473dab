// The rules a picture on the storage card must pass to be offered as a wallpaper or start-up logo.
#pragma once

#include <windows.h>

#include <afx.h>

// The text after the last "." of the whole path (folder names included); empty when there is none.
CString GetFileExtension(const WCHAR* path);

// An 800 x 480 picture: a ".bmp" stored bottom-up with 16 or 24 bits per pixel, or a ".png" whose header
// says so (extensions in any letter case). Only the file's header is read.
bool IsWallpaperImage(const WCHAR* path);
