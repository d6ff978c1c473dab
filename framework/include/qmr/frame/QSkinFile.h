// QSkinFile: a ".QSkin" file, an ordered set of named images (PNG or BMP bytes) addressed by index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qmr::frame {

class QSkinFile {
public:
    enum Format : uint32_t { kPng = 1, kBmp = 2 };
    struct Image {
        std::string name; // UTF-8
        uint32_t format = kPng;
        uint32_t width = 0;
        uint32_t height = 0;
        uint64_t offset = 0; // into the file's bytes
        uint32_t size = 0;
    };
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kMaxImages = 9999; // index 10000 means no image
    static constexpr size_t kMaxNameBytes = 255;

    // Checks every header and entry; false with a reason, leaving the object empty.
    bool Parse(std::string bytes, std::string& why);
    size_t Count() const { return m_images.size(); }
    const Image& At(size_t index) const { return m_images[index]; }
    // -1 when no image has the name (the first image of the name wins).
    int IndexOf(std::string_view name) const;
    std::string_view Data(size_t index) const;

    // Builds a file; false with a reason for a name or image the format cannot hold.
    static bool Pack(const std::vector<std::pair<std::string, std::string>>& namedImages, std::string& out,
                     std::string& why);
    // Width and height from a PNG or BMP header; false for other bytes.
    static bool ProbeImage(const std::string& bytes, uint32_t& format, uint32_t& width, uint32_t& height);

private:
    std::string m_bytes;
    std::vector<Image> m_images;
};

} // namespace qmr::frame
