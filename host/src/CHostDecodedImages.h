// CHostDecodedImages: the skin and picture images pages loaded lately, decoded, by file, stamp and index.
#pragma once

#include <windows.h>

#include <qmr/frame/UnitFiles.h>

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

namespace qmr::render {
class RenderImage;
}

namespace qmr::host {

// Pages load the same thumbnails and pictures on every visit: sharing the decoded pixels is much cheaper
// than reading and decoding the file again. A file changed on the device (size or time) is decoded anew.
class CHostDecodedImages {
public:
    static CHostDecodedImages& Instance();
    // The image decoded from the file (unit path) lately, its pixels shared, or null when none is kept.
    qmr::render::RenderImage* Find(const std::wstring& unitPath, int imageId);
    // Keeps the image decoded from the file, sharing its pixels; the oldest go past kMaxBytes.
    void Keep(const std::wstring& unitPath, int imageId, const qmr::render::RenderImage& image);
    void Clear();
    static constexpr size_t kMaxBytes = 16u << 20;

private:
    struct Entry {
        qmr::frame::FileStamp stamp;
        int imageId = 0;
        qmr::render::RenderImage* image = nullptr;
        size_t bytes = 0;
    };
    void Drop(std::list<Entry>::iterator it);

    std::mutex m_mutex;
    std::list<Entry> m_entries; // most recent first
    size_t m_bytes = 0;
};

} // namespace qmr::host
