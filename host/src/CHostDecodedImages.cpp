// CHostDecodedImages: decoded images kept by file stamp, bounded by their pixel bytes.
#include "CHostDecodedImages.h"

#include <qmr/device.h>
#include <qmr/render/RenderImage.h>

#include <sys/stat.h>

namespace qmr::host {

CHostDecodedImages& CHostDecodedImages::Instance() {
    static CHostDecodedImages* images = new CHostDecodedImages; // never destroyed: pages may load during exit
    return *images;
}

bool CHostDecodedImages::Stamp(const std::wstring& unitPath, std::string& hostPath, int64_t& size,
                               int64_t& mtimeNs) {
    DWORD error = 0;
    if (!qmr::ResolveUnitPath(unitPath.c_str(), qmr::PathUse::Existing, hostPath, error))
        return false;
    struct stat st = {};
    if (::stat(hostPath.c_str(), &st) != 0)
        return false;
    size = st.st_size;
    mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

qmr::render::RenderImage* CHostDecodedImages::Find(const std::wstring& unitPath, int imageId) {
    std::string hostPath;
    int64_t size = 0, mtimeNs = 0;
    if (!Stamp(unitPath, hostPath, size, mtimeNs))
        return nullptr;
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->hostPath != hostPath || it->imageId != imageId)
            continue;
        if (it->size != size || it->mtimeNs != mtimeNs) {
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
    if (!Stamp(unitPath, entry.hostPath, entry.size, entry.mtimeNs))
        return;
    entry.imageId = imageId;
    entry.bytes = static_cast<size_t>(image.Width()) * image.Height() * 4;
    if (entry.bytes > kMaxBytes / 4)
        return; // one picture may not push out every other
    entry.image = image.Share();
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->hostPath == entry.hostPath && it->imageId == imageId) {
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

void CHostDecodedImages::Drop(std::list<Entry>::iterator it) {
    m_bytes -= it->bytes;
    it->image->Release();
    m_entries.erase(it);
}

} // namespace qmr::host
