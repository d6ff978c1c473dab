// CHostImageLoader: the host's image and skin loader (kind 0) and control host with its display list.
#pragma once

#include <QMRCtrlBase.h>
#include <QMRHostInterfaces.h>

#include <atomic>
#include <vector>

namespace qmr::host {

class CHostImageLoader final : public IQMRImageLoader, public IQMRSkinIndex {
public:
    CHostImageLoader() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP AddCtrl(IQMRCtrlBase* ctrl) override;
    STDMETHODIMP RemoveCtrl(IQMRCtrlBase* ctrl) override;
    STDMETHODIMP LoadQSkinImage(const WCHAR* path, int imageId, IQMRImage** image) override;
    STDMETHODIMP CreateBitmap(IQMRImage** bitmap, int width, int height, int bitsPerPixel, DWORD flags,
                              COLORREF colorKey, DWORD reserved1, int alignBits, DWORD reserved2) override;
    STDMETHODIMP GetQSkinInfo(const WCHAR* skinPath, DWORD info[4]) override;
    STDMETHODIMP_(int)
    GetQSkinImageIndex(const WCHAR* skinPath, const WCHAR* imageName, int reserved) override;

    // Registered controls, bottom first (a reference held on each).
    const std::vector<IQMRCtrlBase*>& DisplayList() const { return m_ctrls; }
    // Gives back every control still registered (controls detached before deletion are never removed).
    void ReleaseControls();

private:
    ~CHostImageLoader();
    std::atomic<ULONG> m_refs{1};
    std::vector<IQMRCtrlBase*> m_ctrls;
};

} // namespace qmr::host
