// RenderImage: Cairo-backed images handed out as IQMRImage.
#include "qmr/render/RenderImage.h"

#include <cairo.h>

#include <cstring>
#include <string>

namespace qmr::render {

namespace {
struct PngReader {
    std::string_view bytes;
    size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<PngReader*>(closure);
    if (in->bytes.size() - in->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, in->bytes.data() + in->at, length);
    in->at += length;
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

RenderImage* RenderImage::Create(int width, int height) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return new RenderImage(surface);
}

RenderImage* RenderImage::FromPng(std::string_view bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || bytes.substr(0, 8) != std::string_view(kSignature, 8))
        return nullptr;
    PngReader in{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &in);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return new RenderImage(surface);
}

RenderImage* RenderImage::Of(IQMRImage* image) {
    if (image == nullptr)
        return nullptr;
    void* object = nullptr;
    if (FAILED(image->QueryInterface(IID_IQMRRenderImage, &object)) || object == nullptr)
        return nullptr;
    auto* found = static_cast<RenderImage*>(object);
    found->Release(); // the image stays owned by whoever holds it
    return found;
}

RenderImage::~RenderImage() {
    cairo_surface_destroy(m_surface);
}

int RenderImage::Width() const {
    return cairo_image_surface_get_width(m_surface);
}

int RenderImage::Height() const {
    return cairo_image_surface_get_height(m_surface);
}

STDMETHODIMP RenderImage::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IQMRImage) ||
        IsEqualGUID(iid, IID_IQMRRenderImage)) {
        *object = this;
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) RenderImage::AddRef() {
    return ++m_refs;
}

STDMETHODIMP_(ULONG) RenderImage::Release() {
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP RenderImage::GetImageSize(RECT* size) {
    if (size == nullptr)
        return E_POINTER;
    SetRect(size, 0, 0, Width(), Height());
    return S_OK;
}

STDMETHODIMP RenderImage::DrawImage(int dstX, int dstY, int dstWidth, int dstHeight, IQMRImage* dstBitmap,
                                    int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop, DWORD,
                                    DWORD) {
    RenderImage* target = Of(dstBitmap);
    if (target == nullptr || rop != SRCCOPY)
        return E_INVALIDARG;
    if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return E_INVALIDARG;
    cairo_t* cr = cairo_create(target->m_surface);
    cairo_rectangle(cr, dstX, dstY, dstWidth, dstHeight);
    cairo_clip(cr);
    cairo_translate(cr, dstX, dstY);
    cairo_scale(cr, static_cast<double>(dstWidth) / srcWidth, static_cast<double>(dstHeight) / srcHeight);
    cairo_set_source_surface(cr, m_surface, -srcX, -srcY);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target->m_surface);
    return S_OK;
}

} // namespace qmr::render
