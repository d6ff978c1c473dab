// Fuzz target: the picture file loader (BMP and PNG) on arbitrary bytes; every pixel of what it gives is
// read.
#include "qmr/render/RenderImage.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

// Bytes the loader refuses end the run normally; an accepted image must have both sides within
// 1..4096, or the run aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qmr::render::RenderImage;
    RenderImage* image =
        RenderImage::FromImageBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (image == nullptr)
        return 0;
    if (image->Width() < 1 || image->Width() > 4096 || image->Height() < 1 || image->Height() > 4096)
        std::abort();
    cairo_surface_t* surface = image->Surface();
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned sum = 0;
    // Four bytes a pixel: a row 3 wide reads bytes 0 to 11 from its stride offset.
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width() * 4; ++x)
            sum += pixels[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
    // The volatile store keeps the compiler from dropping the sum and its reads.
    volatile unsigned sink = sum;
    (void)sink;
    image->Release();
    return 0;
}
