// PixelRuns: run-length images composited OVER a frame with pixman's arithmetic.
#include "PixelRuns.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qmr::render {

namespace {

constexpr uint32_t kRedBlue = 0x00FF00FF;
constexpr uint32_t kHalf = 0x00800080;
// Transparent pixels are all-zero ones (OVER leaves the frame unchanged there). A gap of fewer of them
// than kMinGap stays inside a blended run, and fewer opaque pixels than kMinCopy are blended too (blending
// skips and copies whole groups of them): a run's own cost outweighs that.
constexpr int kMinGap = 8;
constexpr int kMinCopy = 32;

// Two 8-bit channels (in bits 0-7 and 16-23) times a, divided by 255 with rounding.
inline uint32_t MulPair(uint32_t pair, uint32_t a) {
    uint32_t t = pair * a + kHalf;
    return ((t + ((t >> 8) & kRedBlue)) >> 8) & kRedBlue;
}

// Two channel pairs added, each channel saturating at 255.
inline uint32_t AddPair(uint32_t x, uint32_t y) {
    uint32_t t = x + y;
    t |= 0x01000100 - ((t >> 8) & kRedBlue);
    return t & kRedBlue;
}

inline uint32_t Alpha(uint32_t pixel) {
    return pixel >> 24;
}

inline uint32_t OverPixel(uint32_t source, uint32_t dest) {
    const uint32_t inverse = Alpha(~source);
    uint32_t rb = AddPair(MulPair(dest & kRedBlue, inverse), source & kRedBlue);
    uint32_t ag = AddPair(MulPair((dest >> 8) & kRedBlue, inverse), (source >> 8) & kRedBlue);
    return rb | ag << 8;
}

inline void BlendPixel(uint32_t s, uint32_t& d) {
    if (Alpha(s) == 0xFF)
        d = s;
    else if (s != 0)
        d = OverPixel(s, d);
}

#ifdef __SSE2__
// Four pixels at once: x * a / 255 per 16-bit lane as pixman rounds it ((x * a + 128) * 257 >> 16).
inline __m128i Mul16(__m128i x, __m128i a) {
    return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80)),
                           _mm_set1_epi16(0x101));
}

// 255 minus each pixel's alpha, in all four 16-bit lanes of the pixel.
inline __m128i InverseAlpha16(__m128i s16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    return _mm_xor_si128(a, _mm_set1_epi16(0xFF));
}
#endif

// OVER of n source pixels on n destination pixels.
void Blend(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = Mul16(_mm_unpacklo_epi8(d, zero), InverseAlpha16(_mm_unpacklo_epi8(s, zero)));
        const __m128i hi = Mul16(_mm_unpackhi_epi8(d, zero), InverseAlpha16(_mm_unpackhi_epi8(s, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(s, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i)
        BlendPixel(src[i], dst[i]);
}

// Each channel times a coverage, divided by 255 with pixman's rounding.
inline uint32_t Scale(uint32_t pixel, uint32_t coverage) {
    return MulPair(pixel & kRedBlue, coverage) | MulPair((pixel >> 8) & kRedBlue, coverage) << 8;
}

} // namespace

PixelRuns::PixelRuns(const unsigned char* data, int width, int height, int stride, bool opaque)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)) {
    std::vector<uint32_t> row(static_cast<size_t>(m_width));
    m_rowStart.push_back(0);
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(row.data(), data + static_cast<size_t>(y) * stride, row.size() * sizeof(uint32_t));
        if (opaque)
            for (uint32_t& px : row)
                px |= 0xFF000000u;
        int x = 0;
        while (x < m_width) {
            while (x < m_width && row[x] == 0)
                ++x;
            if (x == m_width)
                break;
            // A stretch of pixels up to a wide enough transparent gap.
            int end = x;
            int gap = 0;
            for (int i = x; i < m_width && gap < kMinGap; ++i) {
                gap = row[i] == 0 ? gap + 1 : 0;
                if (gap == 0)
                    end = i + 1;
            }
            // Long opaque stretches in it are copied, the rest blended.
            int blendFrom = x;
            for (int i = x; i < end;) {
                int j = i;
                while (j < end && Alpha(row[j]) == 0xFF)
                    ++j;
                if (j - i >= kMinCopy) {
                    if (i > blendFrom)
                        Add(blendFrom, &row[blendFrom], i - blendFrom, false);
                    Add(i, &row[i], j - i, true);
                    blendFrom = j;
                }
                i = std::max(j, i + 1);
            }
            if (end > blendFrom)
                Add(blendFrom, &row[blendFrom], end - blendFrom, false);
            x = end;
        }
        m_rowStart.push_back(m_runs.size());
    }
    m_runs.shrink_to_fit();
    m_pixels.shrink_to_fit();
}

PixelRuns PixelRuns::FromCoverage(const unsigned char* coverage, int width, int height, int stride,
                                  uint32_t rgb) {
    const uint32_t solid = 0xFF000000u | (rgb & 0xFFFFFF);
    std::vector<uint32_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                Scale(solid, coverage[static_cast<size_t>(y) * stride + x]);
    return PixelRuns(reinterpret_cast<const unsigned char*>(pixels.data()), width, height,
                     width * static_cast<int>(sizeof(uint32_t)), false);
}

void PixelRuns::Add(int x, const uint32_t* pixels, int length, bool opaque) {
    m_runs.push_back(Run{x, length, opaque, m_pixels.size()});
    m_pixels.insert(m_pixels.end(), pixels, pixels + length);
}

size_t PixelRuns::Bytes() const {
    return m_pixels.size() * sizeof(uint32_t) + m_runs.size() * sizeof(Run) +
           m_rowStart.size() * sizeof(size_t);
}

void PixelRuns::Draw(const PixelTarget& target, int x, int y) const {
    const RECT& clip = target.clip;
    const int rowFrom = std::max(0, static_cast<int>(clip.top) - y);
    const int rowTo = std::min(m_height, static_cast<int>(clip.bottom) - y);
    const bool inside = x >= clip.left && x + m_width <= clip.right;
    for (int row = rowFrom; row < rowTo; ++row) {
        uint32_t* line = target.pixels + static_cast<ptrdiff_t>(y + row) * target.stride + x;
        for (size_t r = m_rowStart[row]; r < m_rowStart[row + 1]; ++r) {
            const Run& run = m_runs[r];
            int from = run.x;
            int to = run.x + run.length;
            if (!inside) {
                from = std::max(from, static_cast<int>(clip.left) - x);
                to = std::min(to, static_cast<int>(clip.right) - x);
                if (from >= to)
                    continue;
            }
            const uint32_t* src = &m_pixels[run.first + (from - run.x)];
            if (run.opaque)
                std::memcpy(line + from, src, static_cast<size_t>(to - from) * sizeof(uint32_t));
            else
                Blend(src, line + from, to - from);
        }
    }
}

} // namespace qmr::render
