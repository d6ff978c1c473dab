// The host's interfaces handed to pages: the image and skin loader (kind 0), its skin index, images.
#pragma once

#include <windows.h>

#include "QMRSlots.h"

struct IQMRCtrlBase;

// Raster operation for IQMRImage::DrawImage: a plain copy.
#ifndef SRCCOPY
#define SRCCOPY 0x00CC0020
#endif

// Kinds for CQMRPage::AddInterfacePointer.
#define QMR_IFKIND_IMAGELOADER 0
#define QMR_IFKIND_COMMPARSER 2
#define QMR_IFKIND_PROCESSOR 255

// {3B1E7A60-0D4C-4F2B-8E15-6C0A9D2F4B11}: IID of IQMRImage (framework-assigned).
DEFINE_GUID(IID_IQMRImage, 0x3B1E7A60, 0x0D4C, 0x4F2B, 0x8E, 0x15, 0x6C, 0x0A, 0x9D, 0x2F, 0x4B, 0x11);
// {7C2D9E41-6A3B-4D8E-B0F2-1E5A7C3D9B22}: IID of IQMRImageLoader (framework-assigned).
DEFINE_GUID(IID_IQMRImageLoader, 0x7C2D9E41, 0x6A3B, 0x4D8E, 0xB0, 0xF2, 0x1E, 0x5A, 0x7C, 0x3D, 0x9B, 0x22);
// {BD509D9C-3A08-4B3D-AE66-A320973AA601}
DEFINE_GUID(IID_IQMRSkinIndex, 0xBD509D9C, 0x3A08, 0x4B3D, 0xAE, 0x66, 0xA3, 0x20, 0x97, 0x3A, 0xA6, 0x01);

// A loaded image or a bitmap made by the loader.
struct IQMRImage : public IUnknown {
    QMR_RESERVED_SLOT(3)
    QMR_RESERVED_SLOT(4)
    QMR_RESERVED_SLOT(5)
    QMR_RESERVED_SLOT(6)
    QMR_RESERVED_SLOT(7)
    QMR_RESERVED_SLOT(8)
    QMR_RESERVED_SLOT(9)
    QMR_RESERVED_SLOT(10)
    STDMETHOD(GetImageSize)(RECT* size) = 0; // 11: 0, 0, width, height
    QMR_RESERVED_SLOT(12)
    QMR_RESERVED_SLOT(13)
    QMR_RESERVED_SLOT(14)
    QMR_RESERVED_SLOT(15)
    QMR_RESERVED_SLOT(16)
    QMR_RESERVED_SLOT(17)
    QMR_RESERVED_SLOT(18)
    QMR_RESERVED_SLOT(19)
    QMR_RESERVED_SLOT(20)
    QMR_RESERVED_SLOT(21)
    QMR_RESERVED_SLOT(22)
    QMR_RESERVED_SLOT(23)
    QMR_RESERVED_SLOT(24)
    QMR_RESERVED_SLOT(25)
    QMR_RESERVED_SLOT(26)
    QMR_RESERVED_SLOT(27)
    QMR_RESERVED_SLOT(28)
    QMR_RESERVED_SLOT(29)
    QMR_RESERVED_SLOT(30)
    QMR_RESERVED_SLOT(31)
    QMR_RESERVED_SLOT(32)
    QMR_RESERVED_SLOT(33)
    QMR_RESERVED_SLOT(34)
    QMR_RESERVED_SLOT(35)
    QMR_RESERVED_SLOT(36)
    QMR_RESERVED_SLOT(37)
    QMR_RESERVED_SLOT(38)
    QMR_RESERVED_SLOT(39)
    QMR_RESERVED_SLOT(40)
    QMR_RESERVED_SLOT(41)
    QMR_RESERVED_SLOT(42)
    QMR_RESERVED_SLOT(43)
    QMR_RESERVED_SLOT(44)
    QMR_RESERVED_SLOT(45)
    QMR_RESERVED_SLOT(46)
    QMR_RESERVED_SLOT(47)
    QMR_RESERVED_SLOT(48)
    QMR_RESERVED_SLOT(49)
    QMR_RESERVED_SLOT(50)
    QMR_RESERVED_SLOT(51)
    QMR_RESERVED_SLOT(52)
    QMR_RESERVED_SLOT(53)
    QMR_RESERVED_SLOT(54)
    QMR_RESERVED_SLOT(55)
    QMR_RESERVED_SLOT(56)
    QMR_RESERVED_SLOT(57)
    QMR_RESERVED_SLOT(58)
    QMR_RESERVED_SLOT(59)
    QMR_RESERVED_SLOT(60)
    QMR_RESERVED_SLOT(61)
    QMR_RESERVED_SLOT(62)
    QMR_RESERVED_SLOT(63)
    // 64: scales the source area of this image into the destination area of a bitmap.
    STDMETHOD(DrawImage)
    (int dstX, int dstY, int dstWidth, int dstHeight, IQMRImage* dstBitmap, int srcX, int srcY, int srcWidth,
     int srcHeight, DWORD rop, DWORD reserved, DWORD rop2) = 0;

protected:
    ~IQMRImage() = default;
};

// The host's image and skin loader, and the control host the framework registers controls with.
struct IQMRImageLoader : public IUnknown {
    QMR_RESERVED_SLOT(3)
    QMR_RESERVED_SLOT(4)
    QMR_RESERVED_SLOT(5)
    QMR_RESERVED_SLOT(6)
    STDMETHOD(AddCtrl)(IQMRCtrlBase* ctrl) = 0; // 7: a new control to hit-test and draw
    QMR_RESERVED_SLOT(8)
    STDMETHOD(RemoveCtrl)(IQMRCtrlBase* ctrl) = 0; // 9
    QMR_RESERVED_SLOT(10)
    QMR_RESERVED_SLOT(11)
    QMR_RESERVED_SLOT(12)
    QMR_RESERVED_SLOT(13)
    QMR_RESERVED_SLOT(14)
    QMR_RESERVED_SLOT(15)
    QMR_RESERVED_SLOT(16)
    QMR_RESERVED_SLOT(17)
    QMR_RESERVED_SLOT(18)
    QMR_RESERVED_SLOT(19)
    QMR_RESERVED_SLOT(20)
    QMR_RESERVED_SLOT(21)
    QMR_RESERVED_SLOT(22)
    QMR_RESERVED_SLOT(23)
    QMR_RESERVED_SLOT(24)
    // 25: image imageId of a skin file, or the picture file itself (imageId 0); 0 on success.
    STDMETHOD(LoadQSkinImage)(const WCHAR* path, int imageId, IQMRImage** image) = 0;
    // 26: an empty bitmap (the callers pass 16 bits, 0, key 0xFF00FF, 0, 32, 0).
    STDMETHOD(CreateBitmap)
    (IQMRImage** bitmap, int width, int height, int bitsPerPixel, DWORD flags, COLORREF colorKey,
     DWORD reserved1, int alignBits, DWORD reserved2) = 0;
    QMR_RESERVED_SLOT(27)
    QMR_RESERVED_SLOT(28)
    // 29: four 32-bit words; word 0 the number of images in the skin.
    STDMETHOD(GetQSkinInfo)(const WCHAR* skinPath, DWORD info[4]) = 0;

protected:
    ~IQMRImageLoader() = default;
};

// Reached from IQMRImageLoader by QueryInterface.
struct IQMRSkinIndex : public IUnknown {
    // 3: the index of a named image, -1 when the skin has none of that name.
    STDMETHOD_(int, GetQSkinImageIndex)(const WCHAR* skinPath, const WCHAR* imageName, int reserved) = 0;

protected:
    ~IQMRSkinIndex() = default;
};
