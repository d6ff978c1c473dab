// QSkinFile: reading and writing ".QSkin" files (layout in framework/README.md).
#include "qmr/frame/QSkinFile.h"

#include <cstring>

namespace qmr::frame {

namespace {
// Turns ".QSkin" bytes into a searchable image table and builds such bytes from named PNG or BMP
// data. Parse checks the header, the entry table and the data ranges on local variables, then
// moves the results into m_bytes and m_images, which IndexOf and Data read. Pack writes the same
// layout and takes format and dimensions from ProbeImage. Container integers are little-endian,
// through Get32 and Put32; Get32Be serves the PNG header.
constexpr char kMagic[4] = {'Q', 'S', 'K', 'N'};
constexpr size_t kHeader = 12;            // magic, version, count
constexpr size_t kEntryFixed = 2 + 4 * 5; // name length, then format, width, height, offset, size

// Does no bounds check: the caller must know that four bytes exist from at. Going through unsigned
// char keeps a byte above 0x7F from spreading its sign into the higher bits. Bytes 01 02 00 00
// give 0x0201, or 513.
uint32_t Get32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint32_t Get32Be(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
} // namespace

bool QSkinFile::ProbeImage(const std::string& b, uint32_t& format, uint32_t& width, uint32_t& height) {
    static const char png[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    // A PNG has an 8-byte signature and a 4-byte chunk length before "IHDR" at 12, then width at
    // 16 and height at 20, hence the 24-byte minimum.
    if (b.size() >= 24 && std::memcmp(b.data(), png, 8) == 0 && b.compare(12, 4, "IHDR") == 0) {
        format = kPng;
        width = Get32Be(b, 16);
        height = Get32Be(b, 20);
        return true;
    }
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        format = kBmp;
        width = Get32(b, 18);
        // A BMP height is negative when rows run top-down, so -480 is reported as 480. Widening to
        // 64 bits before negating keeps the lowest int32 value from overflowing.
        int32_t h = static_cast<int32_t>(Get32(b, 22));
        height = static_cast<uint32_t>(h < 0 ? -static_cast<int64_t>(h) : h);
        return true;
    }
    return false;
}

bool QSkinFile::Parse(std::string bytes, std::string& why) {
    // Cleared before any check, so a failed parse leaves an empty skin and not the previous one.
    m_images.clear();
    m_bytes.clear();
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        why = "not a skin file";
        return false;
    }
    if (Get32(bytes, 4) != kVersion) {
        why = "unknown skin version";
        return false;
    }
    uint32_t count = Get32(bytes, 8);
    if (count > kMaxImages) {
        why = "too many images";
        return false;
    }
    std::vector<Image> images;
    size_t at = kHeader;
    for (uint32_t i = 0; i < count; ++i) {
        // The checks in each pass keep at within bytes.size(), so this unsigned subtraction cannot
        // wrap.
        if (bytes.size() - at < kEntryFixed) {
            why = "entry table cut short";
            return false;
        }
        size_t nameLen = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                     << 8;
        at += 2;
        // The 20 bytes are the five 32-bit fields that follow the name.
        if (nameLen > kMaxNameBytes || bytes.size() - at < nameLen + 20) {
            why = "bad image name";
            return false;
        }
        Image image;
        image.name = bytes.substr(at, nameLen);
        at += nameLen;
        image.format = Get32(bytes, at);
        image.width = Get32(bytes, at + 4);
        image.height = Get32(bytes, at + 8);
        image.offset = Get32(bytes, at + 12);
        image.size = Get32(bytes, at + 16);
        at += 20;
        if (image.format != kPng && image.format != kBmp) {
            why = "unknown image format";
            return false;
        }
        images.push_back(std::move(image));
    }
    // Needs its own pass because at marks the end of the table only after the last entry is read.
    // Comparing the bytes left after offset with size needs no sum that could wrap.
    for (const Image& image : images) {
        // Image bytes lie after the entry table and inside the file.
        if (image.offset < at || image.offset > bytes.size() || bytes.size() - image.offset < image.size) {
            why = "image data outside the file";
            return false;
        }
    }
    m_bytes = std::move(bytes);
    m_images = std::move(images);
    return true;
}

// Exact, case-sensitive scan; with duplicate names the first entry wins.
int QSkinFile::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_images.size(); ++i)
        if (m_images[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The view points into m_bytes, so it must not be used after the next Parse or the object's end. A
// -1 from IndexOf becomes a huge size_t and yields an empty view.
std::string_view QSkinFile::Data(size_t index) const {
    if (index >= m_images.size())
        return {};
    return std::string_view(m_bytes).substr(m_images[index].offset, m_images[index].size);
}

bool QSkinFile::Pack(const std::vector<std::pair<std::string, std::string>>& namedImages, std::string& out,
                     std::string& why) {
    out.clear();
    if (namedImages.size() > kMaxImages) {
        why = "too many images";
        return false;
    }
    // The full table size must be known before the first offset is written. One image named
    // "a.png" gives 12 + 22 + 5 = 39, where its data starts.
    size_t table = kHeader;
    for (const auto& [name, data] : namedImages) {
        if (name.empty() || name.size() > kMaxNameBytes) {
            why = "image name empty or longer than 255 bytes: " + name;
            return false;
        }
        table += kEntryFixed + name.size();
    }
    out.append(kMagic, 4);
    Put32(out, kVersion);
    Put32(out, static_cast<uint32_t>(namedImages.size()));
    uint64_t offset = table;
    for (const auto& [name, data] : namedImages) {
        uint32_t format = 0, width = 0, height = 0;
        if (!ProbeImage(data, format, width, height)) {
            why = "not a PNG or BMP image: " + name;
            out.clear();
            return false;
        }
        // Summed in 64 bits because the file stores offset and size in 32 bits each.
        if (offset + data.size() > 0xFFFFFFFFull) {
            why = "skin larger than 4 GiB";
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(name.size() & 0xFF));
        out.push_back(static_cast<char>(name.size() >> 8));
        out += name;
        Put32(out, format);
        Put32(out, width);
        Put32(out, height);
        Put32(out, static_cast<uint32_t>(offset));
        Put32(out, static_cast<uint32_t>(data.size()));
        offset += data.size();
    }
    // Must follow the order of the table loop, since the offsets were added up in that order with
    // no gaps.
    for (const auto& entry : namedImages)
        out += entry.second;
    return true;
}

} // namespace qmr::frame
