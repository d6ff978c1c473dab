// CHostDecodedImages: decoded images kept by file stamp, bounded by their pixel bytes.
#include "CHostDecodedImages.h"

#include <qmr/render/RenderImage.h>

namespace qmr::host {

// Shares decoded pictures between page loads, found by host path and image index and checked
// against the file's stamp. Find moves a hit to the front of the list, while Keep adds at the
// front and drops from the back, so the list stays in order of last use. Both touch the list under
// one mutex, and m_bytes is the sum of the entries' bytes.
CHostDecodedImages& CHostDecodedImages::Instance() {
    static CHostDecodedImages* images = new CHostDecodedImages; // never destroyed: pages may load during exit
    return *images;
}

qmr::render::RenderImage* CHostDecodedImages::Find(const std::wstring& unitPath, int imageId) {
    qmr::frame::FileStamp stamp;
    if (!qmr::frame::StampUnitFile(unitPath, stamp))
        return nullptr;
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->stamp.hostPath != stamp.hostPath || it->imageId != imageId)
            continue;
        // The file changed after it was decoded, so the old pixels go and the caller has to decode
        // again.
        if (it->stamp != stamp) {
            Drop(it);
            return nullptr;
        }
        m_entries.splice(m_entries.begin(), m_entries, it);
        return it->image->Share();
    }
    return nullptr;
}

void CHostDecodedImages::Keep(const std::wstring& unitPath, int imageId,
                              const qmr::render::RenderImage& image) {
    Entry entry;
    if (!qmr::frame::StampUnitFile(unitPath, entry.stamp))
        return;
    entry.imageId = imageId;
    entry.bytes = static_cast<size_t>(image.Width()) * image.Height() * 4;
    // The limit is 4 MiB: 1024 x 1024 pixels just fit, one more column does not.
    if (entry.bytes > kMaxBytes / 4)
        return; // one picture may not push out every other
    // The entry now owns a reference that Drop gives back.
    entry.image = image.Share();
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->stamp.hostPath == entry.stamp.hostPath && it->imageId == imageId) {
            Drop(it);
            break;
        }
    m_bytes += entry.bytes;
    m_entries.push_front(std::move(entry));
    while (m_bytes > kMaxBytes && !m_entries.empty())
        Drop(std::prev(m_entries.end()));
}

void CHostDecodedImages::Clear() {
    std::lock_guard lock(m_mutex);
    while (!m_entries.empty())
        Drop(m_entries.begin());
}

// Call with m_mutex held; the iterator is dead afterwards.
void CHostDecodedImages::Drop(std::list<Entry>::iterator it) {
    m_bytes -= it->bytes;
    it->image->Release();
    m_entries.erase(it);
}

} // namespace qmr::host
