// PixelRuns: an image kept as runs of opaque and of translucent pixels per row, drawn OVER a 32-bit frame.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qmr::render {

// Where PixelRuns draw: 32-bit pixels (premultiplied ARGB or xRGB) and the area they may change.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int stride = 0; // in pixels
    RECT clip = {}; // inside the target
};

// Fully transparent pixels are dropped (OVER leaves the frame as it is there), opaque runs are copied and
// the rest blended with the same rounding as pixman's OVER, so the frame gets the pixels Cairo would give.
class PixelRuns {
public:
    // From premultiplied ARGB pixels (stride in bytes); opaque: every pixel counts as alpha 255 (xRGB).
    PixelRuns(const unsigned char* data, int width, int height, int stride, bool opaque);
    // Coverage (one byte a pixel, stride in bytes) in an opaque colour (0xRRGGBB): what a solid source
    // through that mask gives, pixel for pixel.
    static PixelRuns FromCoverage(const unsigned char* coverage, int width, int height, int stride,
                                  uint32_t rgb);

    // Draws with its top-left corner at (x, y), inside the target's clip.
    void Draw(const PixelTarget& target, int x, int y) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Bytes held (the kept pixels and runs).
    size_t Bytes() const;

private:
    void Add(int x, const uint32_t* pixels, int length, bool opaque);

    struct Run {
        int x;
        int length;
        bool opaque;
        size_t first; // index of its first pixel in m_pixels
    };
    int m_width = 0;
    int m_height = 0;
    std::vector<Run> m_runs;        // row by row, left to right
    std::vector<size_t> m_rowStart; // first run of each row; one more entry ends the last row
    std::vector<uint32_t> m_pixels; // the pixels of every run, in run order
};

} // namespace qmr::render
