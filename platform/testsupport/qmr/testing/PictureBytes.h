// Picture files of one colour as bytes (BMP in several storage forms, PNG), for test devices and fixtures.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace qmr::testing {

enum class BmpRows { BottomUp, TopDown };

namespace detail {

inline void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutBe(std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline uint32_t Crc32(const std::string& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBe(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutBe(out, Crc32(out, start));
}

// The file and information headers of a bottom-up (or, with a negative height, top-down) BMP whose pixels
// begin at offset.
inline std::string BmpHeaders(int width, int height, int bits, uint32_t compression, uint32_t offset,
                              uint32_t imageSize) {
    std::string out = "BM";
    PutLe(out, offset + imageSize, 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<uint32_t>(width), 4);
    PutLe(out, static_cast<uint32_t>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    PutLe(out, compression, 4);
    PutLe(out, imageSize, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    return out;
}

} // namespace detail

// A BMP of width x height in one colour (0xRRGGBB) with 16 (5-5-5), 24 or 32 bits a pixel; TopDown stores a
// negative height.
inline std::string BmpBytes(int width, int height, uint32_t rgb, int bits = 24,
                            BmpRows rows = BmpRows::BottomUp) {
    using detail::PutLe;
    const int pixelBytes = bits / 8;
    const int row = (width * pixelBytes + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(row * height);
    std::string out =
        detail::BmpHeaders(width, rows == BmpRows::TopDown ? -height : height, bits, 0, 54, imageSize);
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    std::string pixel;
    if (bits == 16)
        PutLe(pixel, (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3), 2);
    else {
        pixel = {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        if (bits == 32)
            pixel.push_back(static_cast<char>(0xFF));
    }
    std::string line;
    for (int x = 0; x < width; ++x)
        line += pixel;
    line.append(static_cast<size_t>(row) - line.size(), '\0');
    for (int y = 0; y < height; ++y)
        out += line;
    return out;
}

enum class BitFields { Rgb565, Rgb555 };

// A bottom-up 16-bit BMP of width x height in one colour (0xRRGGBB) stored with bit fields: the three
// masks after a 40-byte header, then the pixels.
inline std::string BmpBitFieldsBytes(int width, int height, uint32_t rgb, BitFields fields) {
    using detail::PutLe;
    const bool g6 = fields == BitFields::Rgb565;
    const int row = (width * 2 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(row * height);
    std::string out = detail::BmpHeaders(width, height, 16, 3, 66, imageSize);
    PutLe(out, g6 ? 0xF800 : 0x7C00, 4);
    PutLe(out, g6 ? 0x07E0 : 0x03E0, 4);
    PutLe(out, 0x001F, 4);
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    std::string line;
    for (int x = 0; x < width; ++x)
        PutLe(line,
              g6 ? (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3) : (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3), 2);
    line.append(static_cast<size_t>(row) - line.size(), '\0');
    for (int y = 0; y < height; ++y)
        out += line;
    return out;
}

enum class PngSignature { Kept, Missing };

// An 8-bit RGB PNG of width x height in one colour (0xRRGGBB), its image data in stored deflate blocks.
// Missing replaces the eight signature bytes with zeros and keeps every chunk.
inline std::string PngBytes(int width, int height, uint32_t rgb,
                            PngSignature signature = PngSignature::Kept) {
    using detail::PutBe;
    std::string out =
        signature == PngSignature::Kept ? std::string("\x89PNG\r\n\x1a\n", 8) : std::string(8, '\0');
    std::string header;
    PutBe(header, static_cast<uint32_t>(width));
    PutBe(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    detail::PutChunk(out, "IHDR", header);

    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // filter: none
        for (int x = 0; x < width; ++x) {
            raw.push_back(static_cast<char>((rgb >> 16) & 0xFF));
            raw.push_back(static_cast<char>((rgb >> 8) & 0xFF));
            raw.push_back(static_cast<char>(rgb & 0xFF));
        }
    }
    std::string zlib("\x78\x01", 2);
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        zlib.push_back(last ? '\x01' : '\x00');
        detail::PutLe(zlib, static_cast<uint32_t>(n), 2);
        detail::PutLe(zlib, static_cast<uint32_t>(~n & 0xFFFF), 2);
        zlib.append(raw, at, n);
        at += n;
        if (last)
            break;
    }
    uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutBe(zlib, b << 16 | a);
    detail::PutChunk(out, "IDAT", zlib);
    detail::PutChunk(out, "IEND", std::string());
    return out;
}

} // namespace qmr::testing
