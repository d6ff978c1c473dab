// CHostImage: the size of an image the loader found but could not decode (a skin image or a picture file).
#pragma once

#include <QMRHostInterfaces.h>

#include <atomic>
#include <string>

namespace qmr::host {

class CHostImage final : public IQMRImage {
public:
    CHostImage(UINT width, UINT height, std::string source);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetImageSize(RECT* size) override;
    STDMETHODIMP DrawImage(int dstX, int dstY, int dstWidth, int dstHeight, IQMRImage* dstBitmap, int srcX,
                           int srcY, int srcWidth, int srcHeight, DWORD rop, DWORD reserved,
                           DWORD rop2) override;

    const std::string& Source() const { return m_source; }

private:
    ~CHostImage() = default;
    std::atomic<ULONG> m_refs{1};
    UINT m_width;
    UINT m_height;
    std::string m_source; // what it came from, for debug lines
};

} // namespace qmr::host
