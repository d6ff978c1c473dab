// RenderImage: Cairo-backed images handed out as IQMRImage.
#include "qmr/render/RenderImage.h"

#include "PixelRuns.h"

#include <cairo.h>

#include <cstring>
#include <string>

namespace qmr::render {

namespace {
// Turns PNG and BMP bytes into Cairo image surfaces, wraps them as reference-counted COM images,
// and scales one image into another. Bytes are checked for format and size before a surface is
// allocated, and a null result means they were refused or Cairo failed. Several images may hold
// one surface: Share adds a Cairo reference, and DrawImage calls Unshare on its target before
// writing so that the other holders keep their pixels. Runs builds the PixelRuns form of a sealed
// image at first use and keeps it.
struct PngReader {
    std::string_view bytes;
    size_t at = 0;
};

// Cairo calls this repeatedly while decoding, and the position in the closure carries over from
// call to call. It never passes the end, so the subtraction cannot wrap. A request for more than
// is left fails as a whole, which makes a truncated PNG a decoding error.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<PngReader*>(closure);
    if (in->bytes.size() - in->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, in->bytes.data() + in->at, length);
    in->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// An image with no transparent pixel is kept without alpha, so drawing it copies instead of blending.
cairo_surface_t* WithoutAlphaIfOpaque(cairo_surface_t* surface) {
    // The function owns the surface passed in: it returns either that surface or a replacement,
    // having destroyed the first. Callers must go on with the result only.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return surface;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        // Pixels are native-endian 32-bit words with alpha in the top byte, so 0x80402010 has
        // alpha 0x80 and ends the search with the surface unchanged.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xFF)
                return surface;
    }
    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // One memcpy of the whole block is right only if both surfaces have rows of the same length.
    // If not, or if the allocation failed, the ARGB surface still shows the same image, so it is
    // returned instead of an error.
    if (cairo_surface_status(opaque) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_stride(opaque) != stride) {
        cairo_surface_destroy(opaque);
        return surface;
    }
    cairo_surface_flush(opaque);
    std::memcpy(cairo_image_surface_get_data(opaque), data, static_cast<size_t>(stride) * height);
    // Cairo has to be told that pixels were written behind its back, or it may use stale cached
    // contents.
    cairo_surface_mark_dirty(opaque);
    cairo_surface_destroy(surface);
    return opaque;
}

} // namespace

RenderImage* RenderImage::Create(int width, int height) {
    return Create(width, height, CAIRO_FORMAT_ARGB32);
}

RenderImage* RenderImage::Create(int width, int height, int format) {
    // The bounds keep both sides within 1 to 4096, so a 32-bit image takes at most 64 MiB.
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(static_cast<cairo_format_t>(format), width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status is what
    // has to be tested.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // The image takes over this reference, and its destructor gives it back.
    return new RenderImage(surface);
}

RenderImage* RenderImage::FromPng(std::string_view bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The length is given explicitly so that the terminating zero of the literal is left out of
    // the comparison.
    if (bytes.size() < 8 || bytes.substr(0, 8) != std::string_view(kSignature, 8))
        return nullptr;
    // The header's size is checked before anything is decoded: a file may claim any size, and the decoder
    // would allocate it. IHDR is the first chunk: length, type, then width and height, big-endian.
    auto be32 = [&bytes](size_t at) {
        uint32_t v = 0;
        // The cast to unsigned char stops a byte of 0x80 or more from being sign-extended over the
        // higher bits. The bytes 00 00 01 40 give 320.
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    // 24 bytes cover the signature (8), chunk length (4), type (4), width (4) and height (4), so
    // both be32 reads below stay inside the data.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR")
        return nullptr;
    const uint32_t width = be32(16), height = be32(20);
    if (width < 1 || width > 4096 || height < 1 || height > 4096)
        return nullptr;
    // Reading starts again at byte 0, because Cairo's decoder expects the signature too.
    PngReader in{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &in);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return new RenderImage(WithoutAlphaIfOpaque(surface));
}

namespace {
// Little-endian reads, as BMP stores its numbers; the caller must have checked that the bytes are
// there.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                         << 8);
}
// A 16-bit pixel as 0xRRGGBB, each channel widened by repeating its top bits.
uint32_t Rgb16(uint16_t v, bool green6) {
    // Repeating the top bits makes the full range reachable: 31 becomes 248 | 7 = 255, and 16
    // becomes 128 | 4 = 132. A plain shift would leave white at 248.
    const uint32_t r5 = green6 ? v >> 11 & 0x1F : v >> 10 & 0x1F;
    const uint32_t b5 = v & 0x1F;
    const uint32_t g = green6 ? ((v >> 5 & 0x3F) << 2 | (v >> 5 & 0x3F) >> 4)
                              : ((v >> 5 & 0x1F) << 3 | (v >> 5 & 0x1F) >> 2);
    return (r5 << 3 | r5 >> 2) << 16 | g << 8 | (b5 << 3 | b5 >> 2);
}
} // namespace

RenderImage* RenderImage::FromBmp(std::string_view b) {
    // 54 bytes are the 14-byte file header and a 40-byte info header, which covers the fixed
    // fields read next.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return nullptr;
    uint32_t offset = U32(b, 10);
    uint32_t header = U32(b, 14);
    int32_t width = static_cast<int32_t>(U32(b, 18));
    int32_t height = static_cast<int32_t>(U32(b, 22));
    uint16_t bpp = U16(b, 28);
    uint32_t compression = U32(b, 30);
    if (header < 40)
        return nullptr;
    // 16-bit pixels: 5-5-5 without bit fields, else the masks that follow a 40-byte header (or lie inside
    // a longer one) must be 5-6-5 or 5-5-5.
    bool green6 = false;
    if (bpp == 16 && compression == 3) {
        // The three masks lie at 54, 58 and 62, so 66 bytes are needed. Blue is 0x001F in both
        // accepted layouts; red and green tell them apart.
        if (b.size() < 66 || U32(b, 62) != 0x001F)
            return nullptr;
        if (U32(b, 54) == 0xF800 && U32(b, 58) == 0x07E0)
            green6 = true;
        else if (U32(b, 54) != 0x7C00 || U32(b, 58) != 0x03E0)
            return nullptr;
    } else if ((bpp != 16 && bpp != 24 && bpp != 32) || compression != 0) {
        return nullptr;
    }
    bool topDown = height < 0;
    // A negative height marks rows stored top to bottom. It is widened before negation because the
    // lowest 32-bit value has no positive counterpart.
    int64_t rows = topDown ? -static_cast<int64_t>(height) : height;
    if (width < 1 || width > 4096 || rows < 1 || rows > 4096)
        return nullptr;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, so 12 bytes.
    uint64_t stride = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4;
    // The offset is tested first so that the subtraction cannot wrap. The second test then
    // guarantees that every row read below lies inside the data.
    if (offset > b.size() || stride * static_cast<uint64_t>(rows) > b.size() - offset)
        return nullptr;
    RenderImage* image = Create(width, static_cast<int>(rows), CAIRO_FORMAT_RGB24); // BMP pixels are opaque
    if (image == nullptr)
        return nullptr;
    cairo_surface_flush(image->m_surface);
    unsigned char* data = cairo_image_surface_get_data(image->m_surface);
    int outStride = cairo_image_surface_get_stride(image->m_surface);
    size_t step = bpp / 8;
    for (int64_t y = 0; y < rows; ++y) {
        // Output rows run top to bottom, so a bottom-up file is read from its last row: with 10
        // rows, output row 0 comes from file row 9.
        int64_t src = topDown ? y : rows - 1 - y;
        const char* row = b.data() + offset + static_cast<size_t>(src) * stride;
        auto* out = reinterpret_cast<uint32_t*>(data + y * outStride);
        for (int32_t x = 0; x < width; ++x) {
            // Bytes lie in the order blue, green, red. The fourth byte of a 32-bit pixel is
            // skipped and the top output byte is set to 0xFF.
            const auto* px = reinterpret_cast<const unsigned char*>(row + static_cast<size_t>(x) * step);
            if (bpp == 16)
                out[x] = 0xFF000000u | Rgb16(static_cast<uint16_t>(px[0] | px[1] << 8), green6);
            else
                out[x] = 0xFF000000u | static_cast<uint32_t>(px[2]) << 16 |
                         static_cast<uint32_t>(px[1]) << 8 | px[0];
        }
    }
    cairo_surface_mark_dirty(image->m_surface);
    return image;
}

RenderImage* RenderImage::FromImageBytes(std::string_view bytes) {
    // The first two bytes decide the decoder, and a BMP that is refused is not tried as PNG.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return FromBmp(bytes);
    return FromPng(bytes);
}

cairo_surface_t* RenderImage::CopySurface() const {
    cairo_surface_t* copy =
        cairo_image_surface_create(cairo_image_surface_get_format(m_surface), Width(), Height());
    const int stride = cairo_image_surface_get_stride(m_surface);
    // As the block is copied in one piece, differing strides count as failure, as does a failed
    // allocation.
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_stride(copy) != stride) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_surface_flush(m_surface);
    cairo_surface_flush(copy);
    std::memcpy(cairo_image_surface_get_data(copy), cairo_image_surface_get_data(m_surface),
                static_cast<size_t>(stride) * Height());
    cairo_surface_mark_dirty(copy);
    return copy;
}

RenderImage* RenderImage::Copy() const {
    cairo_surface_t* copy = CopySurface();
    return copy != nullptr ? new RenderImage(copy) : nullptr;
}

RenderImage* RenderImage::Share() const {
    // Both images now hold the same surface, and its Cairo reference count is how Unshare finds
    // out.
    return new RenderImage(cairo_surface_reference(m_surface));
}

bool RenderImage::Unshare() {
    // A count of 1 means this image is the sole holder and may write in place. Otherwise m_surface
    // is replaced, so a surface pointer fetched before the call must not be used for writing after
    // it.
    if (cairo_surface_get_reference_count(m_surface) <= 1)
        return true;
    cairo_surface_t* own = CopySurface();
    if (own == nullptr)
        return false;
    cairo_surface_destroy(m_surface);
    m_surface = own;
    return true;
}

RenderImage* RenderImage::Of(IQMRImage* image) {
    if (image == nullptr)
        return nullptr;
    void* object = nullptr;
    // Asking for the private interface tells a RenderImage from other IQMRImage implementations.
    // QueryInterface stores a RenderImage pointer, which makes the cast back from void* valid.
    if (FAILED(image->QueryInterface(IID_IQMRRenderImage, &object)) || object == nullptr)
        return nullptr;
    auto* found = static_cast<RenderImage*>(object);
    found->Release(); // the image stays owned by whoever holds it
    return found;
}

RenderImage::RenderImage(cairo_surface_t* surface) : m_surface(surface) {}

RenderImage::~RenderImage() {
    cairo_surface_destroy(m_surface);
}

const PixelRuns* RenderImage::Runs() {
    // Runs are a snapshot of the pixels, so an image that is not sealed gets null and the caller
    // needs another way to draw it.
    if (!m_sealed)
        return nullptr;
    if (m_runs == nullptr) {
        cairo_surface_flush(m_surface);
        m_runs =
            std::make_unique<PixelRuns>(cairo_image_surface_get_data(m_surface), Width(), Height(),
                                        cairo_image_surface_get_stride(m_surface),
                                        cairo_image_surface_get_format(m_surface) != CAIRO_FORMAT_ARGB32);
    }
    return m_runs.get();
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
    // The count is kept in a local because the member is gone after delete.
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
    // The target must be a RenderImage too, since drawing goes directly into its surface, and
    // SRCCOPY is the one raster operation accepted.
    RenderImage* target = Of(dstBitmap);
    if (target == nullptr || rop != SRCCOPY)
        return E_INVALIDARG;
    // Comparing with what is left right of srcX avoids overflow in srcX + srcWidth. With width 100
    // and srcX 90, a srcWidth of 20 exceeds 10 and is refused.
    if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 || srcX < 0 || srcY < 0 ||
        srcWidth > Width() - srcX || srcHeight > Height() - srcY)
        return E_INVALIDARG;
    // This must come before cairo_create, as it may replace the target's surface.
    if (!target->Unshare())
        return E_OUTOFMEMORY;
    cairo_t* cr = cairo_create(target->m_surface);
    // The clip is set in target pixels before the translation and scale apply. It is needed
    // because the padded source has no edge of its own and would fill the whole target.
    cairo_rectangle(cr, dstX, dstY, dstWidth, dstHeight);
    cairo_clip(cr);
    cairo_translate(cr, dstX, dstY);
    cairo_scale(cr, static_cast<double>(dstWidth) / srcWidth, static_cast<double>(dstHeight) / srcHeight);
    // Only the source area is sampled, so scaling never blends in pixels from around it.
    cairo_surface_t* area = cairo_surface_create_for_rectangle(m_surface, srcX, srcY, srcWidth, srcHeight);
    cairo_set_source_surface(cr, area, 0, 0);
    // Padding repeats the edge pixels, so filtering at the border does not mix in transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_surface_destroy(area);
    // SOURCE replaces the target's pixels, alpha included, where the default OVER would blend.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target->m_surface);
    return S_OK;
}

} // namespace qmr::render
