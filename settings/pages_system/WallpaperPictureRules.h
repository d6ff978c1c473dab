// The rules a picture file on the card must pass to be offered as a wallpaper or a user logo.
#pragma once

#include <windows.h>

#include <afx.h>

// The text after the last "." of the whole path (folders included); empty for an empty path, a path
// without a dot or one that ends in a dot.
CString GetFileExtension(const WCHAR* path);

// TRUE for a readable 800 x 480 picture: a ".bmp" stored bottom-up with 24 or 16 bits a pixel, or a
// ".png" with the PNG signature (extensions in any case). Only the headers are read.
bool IsWallpaperImage(const WCHAR* path);
