// The rules a picture file on the card must pass to be offered as a wallpaper or a user logo.
#pragma once

#include <windows.h>

#include <afx.h>

#include <QMRHostInterfaces.h>

// The text after the last "." of the whole path (folders included); empty for an empty path, a path
// without a dot or one that ends in a dot.
CString GetFileExtension(const WCHAR* path);

// TRUE for a readable, whole 800 x 480 picture: a ".bmp" stored bottom-up with 24 bits a pixel or 16
// (5-5-5, or 5-6-5 / 5-5-5 bit fields), uncompressed, every pixel row present; or a ".png" with the PNG
// signature whose chunks are all present and intact up to its end (extensions in any case). A file
// larger than such a picture can be is refused unread, with a debug line.
bool IsWallpaperImage(const WCHAR* path);

// The same rules on a picture's bytes; extension names the format ("bmp" or "png", any case).
bool IsWallpaperPicture(const BYTE* data, DWORD size, const WCHAR* extension);

// The largest file an 800 x 480 picture of the format can be ("bmp" or "png", any case); 0 for any other.
DWORD MaxWallpaperFileSize(const WCHAR* extension);

// TRUE when the loader loads the picture file at path and draws all of it into a width x height bitmap:
// the picture decodes whole. FALSE without a loader.
bool PictureDrawsWhole(IQMRImageLoader* loader, const WCHAR* path, int width, int height);
