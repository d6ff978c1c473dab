// CHostImage: size and reference count of a loaded image; pixels arrive with the renderer.
#include "CHostImage.h"

namespace qmr::host {

CHostImage::CHostImage(UINT width, UINT height, std::string source)
    : m_width(width), m_height(height), m_source(std::move(source)) {}

STDMETHODIMP CHostImage::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IQMRImage)) {
        *object = static_cast<IQMRImage*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CHostImage::AddRef() {
    return ++m_refs;
}

STDMETHODIMP_(ULONG) CHostImage::Release() {
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP CHostImage::GetImageSize(RECT* size) {
    if (size == nullptr)
        return E_POINTER;
    SetRect(size, 0, 0, static_cast<int>(m_width), static_cast<int>(m_height));
    return S_OK;
}

STDMETHODIMP CHostImage::DrawImage(int, int, int, int, IQMRImage*, int, int, int, int, DWORD, DWORD, DWORD) {
    // Only an image whose bytes could not be decoded is one of these: it has a size but no pixels, so say so
    // rather than pretend to draw.
    OutputDebugStringW(L"[host] DrawImage refused: an image that could not be decoded has no pixels\r\n");
    return E_NOTIMPL;
}

} // namespace qmr::host
