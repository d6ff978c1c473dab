// RenderImage: an IQMRImage with pixels (a Cairo image surface), for skin images, picture files and bitmaps.
#pragma once

#include <QMRHostInterfaces.h>

#include <atomic>
#include <memory>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace qmr::render {

class PixelRuns;

// {5E8A0C13-77B2-4D1F-A3C6-0B9E2F4D6A81}: reaches the RenderImage behind an IQMRImage.
DEFINE_GUID(IID_IQMRRenderImage, 0x5E8A0C13, 0x77B2, 0x4D1F, 0xA3, 0xC6, 0x0B, 0x9E, 0x2F, 0x4D, 0x6A, 0x81);

class RenderImage final : public IQMRImage {
public:
    // A transparent ARGB bitmap; null for a size outside 1..4096.
    static RenderImage* Create(int width, int height);
    // Decodes PNG bytes (kept without alpha when every pixel is opaque); null when they are not a PNG Cairo
    // can read or its header gives a side outside 1..4096 (checked before anything is decoded).
    static RenderImage* FromPng(std::string_view bytes);
    // Decodes an uncompressed 16-bit (5-5-5, or 5-6-5 / 5-5-5 bit fields), 24- or 32-bit BMP (bottom-up or
    // top-down) as an opaque image; null for anything else or when a pixel row is missing.
    static RenderImage* FromBmp(std::string_view bytes);
    // PNG or BMP by its header.
    static RenderImage* FromImageBytes(std::string_view bytes);
    // A new image with the same pixels; null when out of memory.
    RenderImage* Copy() const;
    // A new image on the same pixels, which stay unchanged while they are shared: drawing into either image
    // first gives it pixels of its own.
    RenderImage* Share() const;
    // The RenderImage behind an image (no reference added), or null for any other image.
    static RenderImage* Of(IQMRImage* image);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetImageSize(RECT* size) override;
    // Scales the source area into the destination bitmap (which must be a RenderImage); SRCCOPY replaces,
    // any other raster operation is refused.
    STDMETHODIMP DrawImage(int dstX, int dstY, int dstWidth, int dstHeight, IQMRImage* dstBitmap, int srcX,
                           int srcY, int srcWidth, int srcHeight, DWORD rop, DWORD reserved,
                           DWORD rop2) override;

    // The pixels, to read (they may be shared; DrawImage is the way to write into an image).
    cairo_surface_t* Surface() const { return m_surface; }
    int Width() const;
    int Height() const;
    // Promises that the pixels never change again (skin images), so drawing may keep them as runs.
    void Seal() { m_sealed = true; }
    // A sealed image's pixels as runs (made on first use); null for an image that is not sealed.
    const PixelRuns* Runs();

private:
    static RenderImage* Create(int width, int height, int format);
    explicit RenderImage(cairo_surface_t* surface);
    // A new surface with the pixels of this one; null when out of memory.
    cairo_surface_t* CopySurface() const;
    // Gives the image pixels of its own when they are shared; false when out of memory.
    bool Unshare();
    ~RenderImage();
    std::atomic<ULONG> m_refs{1};
    cairo_surface_t* m_surface;
    bool m_sealed = false;
    std::unique_ptr<PixelRuns> m_runs;
};

} // namespace qmr::render
